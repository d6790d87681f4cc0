// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/EntryState.h"

#include <QList>
#include <cstring>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Takes the state of an entry from stat, writes it as one word of text, reads it back, and judges
// whether an entry is still the same. Each letter stands at the index of its Kind (f at 1, as File
// is 1), and text() and fromText() both rely on that, so the order must match the enum.
constexpr char kKinds[] = "-fdlo";

} // namespace

// The mode is not compared, so a chmod alone leaves an entry the same. Two states of kind None are
// the same too.
bool EntryState::sameAs(const EntryState& now) const {
    if (kind != now.kind || mtimeSec != now.mtimeSec || mtimeNsec != now.mtimeNsec)
        return false;
    // An inode of 0 on either side means not known, and the identity is then left out.
    if (ino != 0 && now.ino != 0 && (ino != now.ino || dev != now.dev))
        return false;
    if (kind == Link)
        return linkText == now.linkText;
    return kind == Folder || size == now.size;
}

QByteArray EntryState::text() const {
    if (kind == None)
        return QByteArrayLiteral("-");
    // kind,size,seconds.nanoseconds,device,inode,mode[,link text]
    QByteArray out;
    out += kKinds[kind];
    out += ',' + QByteArray::number(size) + ',' + QByteArray::number(mtimeSec) + '.' +
           QByteArray::number(mtimeNsec).rightJustified(9, '0') + ',' + QByteArray::number(dev) +
           ',' + QByteArray::number(ino) + ',' + QByteArray::number(mode, 8);
    // The encoding turns a comma into %2C, so a link to a,b stays one field when fromText() splits
    // at commas.
    if (kind == Link)
        out += ',' + linkText.toPercentEncoding("/");
    return out;
}

std::optional<EntryState> EntryState::fromText(const QByteArray& text) {
    if (text == "-")
        return EntryState();
    const QList<QByteArray> f = text.split(',');
    if (f.size() < 6 || f[0].size() != 1)
        return std::nullopt;
    EntryState s;
    const char* at = std::strchr(kKinds, f[0][0]);
    // strchr() also finds the closing zero byte, which is no kind; a "-" followed by fields is
    // refused, since None is written as the bare word.
    if (!at || at == kKinds || *at == 0)
        return std::nullopt;
    s.kind = Kind(at - kKinds);
    bool ok[6] = {};
    s.size = f[1].toLongLong(&ok[0]);
    const qsizetype dot = f[2].indexOf('.');
    s.mtimeSec = f[2].left(dot).toLongLong(&ok[1]);
    s.mtimeNsec = dot < 0 ? 0 : f[2].mid(dot + 1).toInt(&ok[2]);
    ok[2] = ok[2] || dot < 0;
    s.dev = f[3].toULongLong(&ok[3]);
    s.ino = f[4].toULongLong(&ok[4]);
    s.mode = f[5].toUInt(&ok[5], 8);
    for (const bool b : ok)
        if (!b)
            return std::nullopt;
    if (s.kind == Link) {
        if (f.size() < 7)
            return std::nullopt;
        s.linkText = QByteArray::fromPercentEncoding(f[6]);
    }
    return s;
}

#ifndef Q_OS_WIN

EntryState EntryState::of(const struct stat& st) {
    EntryState s;
    s.kind = S_ISREG(st.st_mode)   ? File
             : S_ISDIR(st.st_mode) ? Folder
             : S_ISLNK(st.st_mode) ? Link
                                   : Other;
    s.dev = quint64(st.st_dev);
    s.ino = quint64(st.st_ino);
    // A folder's size depends on its file system and its entries, so it is recorded as 0.
    s.size = s.kind == Folder ? 0 : qint64(st.st_size);
    s.mtimeSec = qint64(st.st_mtim.tv_sec);
    s.mtimeNsec = qint32(st.st_mtim.tv_nsec);
    s.mode = quint32(st.st_mode & 07777);
    return s;
}

EntryState EntryState::at(int dirFd, const QByteArray& name) {
    struct stat st;
    if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryState();
    EntryState s = of(st);
    if (s.kind == Link) {
        // Some file systems report a link's size as 0, so the buffer holds at least two bytes.
        // readlinkat() adds no zero byte; its count sets the length.
        QByteArray text(qMax<qsizetype>(qsizetype(st.st_size), 1) + 1, Qt::Uninitialized);
        const ssize_t n = ::readlinkat(dirFd, name.constData(), text.data(), size_t(text.size()));
        if (n >= 0)
            text.truncate(n);
        else
            text.clear();
        s.linkText = text;
    }
    return s;
}

#endif

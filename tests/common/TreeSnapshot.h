// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QMap>
#include <QStringList>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

// Every entry below a root with what a backup keeps of it: its kind and
// permission bits, its modification time to the nanosecond (a folder's
// too), a file's content and a link's text. Two snapshots are equal when
// the tree is byte for byte and time for time the same.
namespace treesnapshot {

using Snapshot = QMap<QByteArray, QByteArray>;

inline QByteArray contentOf(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return QByteArray("<unreadable>");
    QCryptographicHash hash(QCryptographicHash::Sha1);
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        hash.addData(QByteArrayView(buf, n));
    ::close(fd);
    return hash.result().toHex();
}

inline Snapshot of(const QByteArray& root) {
    Snapshot out;
    std::function<void(const QByteArray&)> walk = [&](const QByteArray& rel) {
        const QByteArray path = rel.isEmpty() ? root : root + '/' + rel;
        struct stat st;
        if (::lstat(path.constData(), &st) != 0)
            return;
        QByteArray what = QByteArray::number(st.st_mode, 8) + ' ' +
                          QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
                          QByteArray::number(qint64(st.st_mtim.tv_nsec));
        if (S_ISREG(st.st_mode))
            what += ' ' + contentOf(path);
        if (S_ISLNK(st.st_mode)) {
            char text[4096];
            const ssize_t n = ::readlink(path.constData(), text, sizeof text);
            what += " -> " + QByteArray(text, qMax<ssize_t>(n, 0));
        }
        out.insert(rel.isEmpty() ? QByteArrayLiteral(".") : rel, what);
        if (!S_ISDIR(st.st_mode))
            return;
        DIR* dir = ::opendir(path.constData());
        if (!dir)
            return;
        QByteArrayList names;
        while (const dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names << QByteArray(e->d_name);
        ::closedir(dir);
        for (const QByteArray& n : names)
            walk(rel.isEmpty() ? n : rel + '/' + n);
    };
    walk(QByteArray());
    return out;
}

// What differs, one line per entry, for a failure message.
inline QString differences(const Snapshot& expected, const Snapshot& actual) {
    QStringList out;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (actual.value(it.key()) != it.value())
            out << QString::fromUtf8(it.key() + ": " + it.value() + " -> " +
                                     actual.value(it.key(), "<missing>"));
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        if (!expected.contains(it.key()))
            out << QString::fromUtf8(it.key() + ": <missing> -> " + it.value());
    return out.join(u'\n');
}

} // namespace treesnapshot

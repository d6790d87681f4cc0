// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/RegularFileRead.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A read that ended without the file's content.
RegularFileRead ending(RegularFileRead::Outcome what, const QString& reason = {}) {
    RegularFileRead r;
    r.outcome = what;
    r.reason = reason;
    return r;
}

} // namespace

#ifdef Q_OS_WIN

RegularFileRead RegularFileRead::of(const QString& path, qint64 limit) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return ending(Missing, file.errorString());
    }
    if (!info.isFile())
        return ending(NotRegular);
    if (info.size() > limit)
        return ending(TooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ending(Failed, file.errorString());
    RegularFileRead r;
    r.bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return ending(Failed, file.errorString());
    r.outcome = r.bytes.size() > limit ? TooLarge : Read;
    if (r.outcome == TooLarge)
        r.bytes.clear();
    return r;
}

#else

RegularFileRead RegularFileRead::of(const QString& path, qint64 limit) {
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a named pipe returns at once instead of waiting
    // for a writer; for a regular file it changes nothing.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat st;
        const QString reason = QString::fromLocal8Bit(std::strerror(error));
        // Nothing at all there (also below a file that is no folder); a link
        // that leads nowhere is there, though unreadable.
        if (::lstat(name.constData(), &st) != 0)
            return ending(Missing, reason);
        return ending(Failed, reason);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return ending(Failed, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return ending(NotRegular);
    if (st.st_size > limit)
        return ending(TooLarge);
    RegularFileRead r;
    // One byte more than allowed tells a file that grew while it was read.
    r.bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype done = 0;
    while (done < r.bytes.size()) {
        const ssize_t n = ::read(fd, r.bytes.data() + done, size_t(r.bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ending(Failed, QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0)
            break;
        done += n;
        if (done == r.bytes.size() && done <= limit)
            r.bytes.resize(std::min<qsizetype>(limit + 1, done * 2));
    }
    if (done > limit)
        return ending(TooLarge);
    r.bytes.resize(done);
    r.outcome = Read;
    return r;
}

#endif

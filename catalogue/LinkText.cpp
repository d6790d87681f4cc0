// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/LinkText.h"

#include <cerrno>
#include <utility>

#ifndef Q_OS_WIN
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#endif

int readLinkText(int dirFd, const QByteArray& name, qint64 size, QByteArray* text) {
#ifdef Q_OS_WIN
    Q_UNUSED(dirFd);
    Q_UNUSED(name);
    Q_UNUSED(size);
    Q_UNUSED(text);
    return ENOSYS;
#else
    // Room for the longest text and a byte more, so that a text cut short
    // is noticed.
    QByteArray buffer(qMax<qint64>(size, PATH_MAX) + 1, Qt::Uninitialized);
    const ssize_t n = ::readlinkat(dirFd, name.constData(), buffer.data(), size_t(buffer.size()));
    if (n < 0)
        return errno;
    if (n == buffer.size())
        return ENAMETOOLONG;
    buffer.truncate(n);
    *text = std::move(buffer);
    return 0;
#endif
}

QByteArray linkTextOf(const QByteArray& path, FileSystem& fileSystem) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    Q_UNUSED(fileSystem);
    return {};
#else
    return fileSystem.readLink(path).valueOr({});
#endif
}

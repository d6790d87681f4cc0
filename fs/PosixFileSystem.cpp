// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/PosixFileSystem.h"

#ifndef Q_OS_WIN

#include "fs/OpenDirectory.h"
#include "fs/PosixFolder.h"
#include "fs/PosixStatus.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Answers requests by path on the local disk: it opens a folder as a PosixFolder, or reads an
// entry's status or a link's text, and puts the path into the error when that fails. One instance,
// made at the first call of local(), serves the whole process; callers get a reference and must
// not delete it.
FileSystem& FileSystem::local() {
    static PosixFileSystem disk;
    return disk;
}

Result<std::unique_ptr<FolderHandle>> PosixFileSystem::openFolder(const QByteArray& path,
                                                                  FolderUse use) {
    const int fd =
        openDirectory(path, use == FolderUse::Walk ? DirectoryUse::Walk : DirectoryUse::List);
    if (fd < 0)
        return Error::fromCode(errno, path);
    return std::unique_ptr<FolderHandle>(std::make_unique<PosixFolder>(fd));
}

Result<EntryStatus> PosixFileSystem::statusOf(const QByteArray& path, bool followLink) {
    struct stat st;
    if ((followLink ? ::stat(path.constData(), &st)
                    : ::fstatat(AT_FDCWD, path.constData(), &st, AT_SYMLINK_NOFOLLOW)) != 0)
        return Error::fromCode(errno, path);
    return posixStatus(st);
}

Result<QByteArray> PosixFileSystem::readLink(const QByteArray& path) {
    QByteArray buffer(PATH_MAX + 1, Qt::Uninitialized);
    const ssize_t n =
        ::readlinkat(AT_FDCWD, path.constData(), buffer.data(), size_t(buffer.size()));
    if (n < 0)
        return Error::fromCode(errno, path);
    // A full buffer may hold a text cut short. It has one byte more than PATH_MAX, so a text of
    // exactly PATH_MAX bytes still passes.
    if (n == buffer.size())
        return Error::fromCode(ENAMETOOLONG, path);
    buffer.truncate(n);
    return buffer;
}

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/OldVersions.h"

#ifndef Q_OS_WIN

#include "fileops/CopyReason.h"
#include "fileops/VersionsFolder.h"
#include "fileops/XdgTrash.h"
#include "fs/PlainCopy.h"

#include <QList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder relative below fd, made for the owner alone where missing,
// never through a link. -1 with errno set.
int makeBelow(int fd, const QByteArray& relative) {
    // Works on a duplicate, as the loop closes each folder it leaves and fd stays the caller's. An
    // empty relative gives just the duplicate; the caller closes the result.
    int at = ::dup(fd);
    for (const QByteArray& name : relative.split('/')) {
        if (name.isEmpty() || at < 0)
            continue;
        // An entry that exists is accepted here whatever its kind: the openat below refuses it
        // when it is a link or no folder.
        if (::mkdirat(at, name.constData(), 0700) != 0 && errno != EEXIST) {
            const int err = errno;
            ::close(at);
            errno = err;
            return -1;
        }
        const int next =
            ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // close() may overwrite errno, which the caller reads when this returns -1.
        const int err = errno;
        ::close(at);
        errno = err;
        at = next;
    }
    return at;
}

} // namespace

OldVersions::OldVersions(VersionRules rules, VersionsFolder* folder)
    : m_rules(std::move(rules)), m_folder(folder) {}

OldVersions::~OldVersions() = default;

QString OldVersions::keep(int dirFd, const QByteArray& folder, const QByteArray& relative,
                          const QByteArray& name, FailureCode* code, int* error, KeptPlace* kept) {
    *error = 0;
    // Drop returns success with code and kept untouched: the old version is simply replaced.
    switch (m_rules.keep) {
    case VersionRules::Drop:
        return QString();
    case VersionRules::Folder:
        *code = FailureCode::OldVersionNotKept;
        return keepInFolder(dirFd, relative, name, error, kept);
    case VersionRules::Trash:
        break;
    }
    *code = FailureCode::NoTrashForOldVersion;
    return keepInTrash(dirFd, folder, relative, name, error, kept);
}

QString OldVersions::keepInTrash(int dirFd, const QByteArray& folder, const QByteArray& relative,
                                 const QByteArray& name, int* error, KeptPlace* kept) {
    struct stat st;
    if (::fstat(dirFd, &st) != 0)
        return CopyReason::systemError(*error = errno);
    // One trash per device, opened at the first file kept there and used again for later ones. A
    // failed open empties the entry, so the next file tries anew.
    std::unique_ptr<XdgTrash>& trash = m_trashes[st.st_dev];
    QString why;
    if (!trash) {
        trash = std::make_unique<XdgTrash>();
        // The target root: no trash is made inside it but at the medium's top.
        QByteArray root = folder;
        // Cuts one name per level of relative: "/mnt/disk/a/b" with "a/b" has 2 levels and gives
        // "/mnt/disk". The minimum length of 1 keeps the slash when the root is "/" itself.
        for (qsizetype levels = relative.isEmpty() ? 0 : relative.count('/') + 1; levels > 0;
             --levels)
            root.truncate(qMax<qsizetype>(root.lastIndexOf('/'), 1));
        if (!trash->open(dirFd, folder, &why, root)) {
            trash.reset();
            return CopyReason::noTrashForOldVersion();
        }
    }
    QByteArray stored;
    if (const int err = trash->keepVersion(dirFd, folder, name, &stored))
        return CopyReason::noTrashForOldVersion() + QStringLiteral(": ") +
               CopyReason::systemError(*error = err);
    if (kept)
        *kept = {KeptPlace::Trash, trash->path(), stored};
    return QString();
}

QString OldVersions::keepInFolder(int dirFd, const QByteArray& relative, const QByteArray& name,
                                  int* error, KeptPlace* kept) {
    const int folderFd = m_folder ? m_folder->open() : -1;
    if (folderFd < 0)
        return CopyReason::oldVersionNotKept(
            CopyReason::systemError(*error = m_folder ? errno : EINVAL));
    const int to = makeBelow(folderFd, relative);
    if (to < 0)
        return CopyReason::oldVersionNotKept(CopyReason::systemError(*error = errno));
    // The second name refers to the same file, so its content outlives the replacing of the first.
    // A name already present in the versions folder gives EEXIST, which is not among the errors
    // below: the version there stays and the file is reported as not kept.
    int err = ::linkat(dirFd, name.constData(), to, name.constData(), 0) == 0 ? 0 : errno;
    // Errors that mean no hard link can be made here (not supported, too many links, another file
    // system), where a copy may still succeed.
    if (err == EPERM || err == EOPNOTSUPP || err == EMLINK || err == EXDEV || err == ENOSYS)
        err = PlainCopy::copyAt(dirFd, name, to, name);
    ::close(to);
    *error = err;
    // Set only on success, with the path below the versions folder: "a/b" and "x.txt" give
    // "a/b/x.txt".
    if (err == 0 && kept)
        *kept = {KeptPlace::Versions, m_folder->path(),
                 relative.isEmpty() ? name : relative + '/' + name};
    return err ? CopyReason::oldVersionNotKept(CopyReason::systemError(err)) : QString();
}

#endif

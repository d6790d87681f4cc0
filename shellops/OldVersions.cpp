// SPDX-License-Identifier: GPL-3.0-or-later
#include "shellops/OldVersions.h"

#ifndef Q_OS_WIN

#include "shellops/CopyReason.h"
#include "shellops/PlainCopy.h"
#include "shellops/XdgTrash.h"

#include <QList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// mkdir -p for the folder the user named; its own path may hold links.
int makePath(const QByteArray& path) {
    // Makes the parents from the top down: "/a/b/c" gives "/a", then "/a/b". The search starts at
    // 1 to pass over a leading slash. Results are ignored, since a parent that is really missing
    // makes the last mkdir fail.
    for (qsizetype at = path.indexOf('/', 1); at != -1; at = path.indexOf('/', at + 1))
        ::mkdir(path.left(at).constData(), 0700);
    // EEXIST also comes when a plain file has this name; the O_DIRECTORY open in keepInFolder then
    // refuses it.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

// The folder relative below fd, made for the owner alone where missing,
// never through a link. -1 with errno set.
int makeBelow(int fd, const QByteArray& relative) {
    // A duplicate, so that each step can close the folder it leaves while fd stays open for the
    // caller. An empty relative returns this duplicate.
    int at = ::dup(fd);
    for (const QByteArray& name : relative.split('/')) {
        if (name.isEmpty() || at < 0)
            continue;
        if (::mkdirat(at, name.constData(), 0700) != 0 && errno != EEXIST) {
            const int err = errno;
            ::close(at);
            errno = err;
            return -1;
        }
        // An existing name passed the mkdirat above whatever it is; this open turns away a link or
        // a file.
        const int next =
            ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int err = errno;
        ::close(at);
        errno = err;
        at = next;
    }
    return at;
}

} // namespace

OldVersions::OldVersions(VersionRules rules) : m_rules(std::move(rules)) {}

// Defined here, where XdgTrash is a complete type, as destroying the map's unique_ptrs needs it.
OldVersions::~OldVersions() {
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

QString OldVersions::keep(int dirFd, const QByteArray& folder, const QByteArray& relative,
                          const QByteArray& name, FailureCode* code, int* error) {
    *error = 0;
    switch (m_rules.keep) {
    case VersionRules::Drop:
        return QString();
    case VersionRules::Folder:
        *code = FailureCode::OldVersionNotKept;
        return keepInFolder(dirFd, relative, name, error);
    case VersionRules::Trash:
        break;
    }
    *code = FailureCode::NoTrashForOldVersion;
    return keepInTrash(dirFd, folder, name, error);
}

QString OldVersions::keepInTrash(int dirFd, const QByteArray& folder, const QByteArray& name,
                                 int* error) {
    struct stat st;
    if (::fstat(dirFd, &st) != 0)
        return CopyReason::systemError(*error = errno);
    // One trash for each device, opened at the first file replaced there. A failed open leaves the
    // entry empty, so the next file tries again, and *error stays 0 as keep set it.
    std::unique_ptr<XdgTrash>& trash = m_trashes[st.st_dev];
    QString why;
    if (!trash) {
        trash = std::make_unique<XdgTrash>();
        if (!trash->open(dirFd, folder, &why)) {
            trash.reset();
            return CopyReason::noTrashForOldVersion();
        }
    }
    if (const int err = trash->keepVersion(dirFd, folder, name))
        return CopyReason::noTrashForOldVersion() + QStringLiteral(": ") +
               CopyReason::systemError(*error = err);
    return QString();
}

QString OldVersions::keepInFolder(int dirFd, const QByteArray& relative, const QByteArray& name,
                                  int* error) {
    // Opened once and kept for later files until the destructor closes it.
    if (m_folderFd < 0) {
        if (const int err = makePath(m_rules.folder))
            return CopyReason::oldVersionNotKept(CopyReason::systemError(*error = err));
        m_folderFd = ::open(m_rules.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_folderFd < 0)
            return CopyReason::oldVersionNotKept(CopyReason::systemError(*error = errno));
    }
    const int to = makeBelow(m_folderFd, relative);
    if (to < 0)
        return CopyReason::oldVersionNotKept(CopyReason::systemError(*error = errno));
    // A version already there under this name gives EEXIST, which is not among the errors that
    // lead to a copy: the earlier version stays and the file is reported as not kept.
    int err = ::linkat(dirFd, name.constData(), to, name.constData(), 0) == 0 ? 0 : errno;
    if (err == EPERM || err == EOPNOTSUPP || err == EMLINK || err == EXDEV || err == ENOSYS)
        err = PlainCopy::copyAt(dirFd, name, to, name);
    ::close(to);
    *error = err;
    return err ? CopyReason::oldVersionNotKept(CopyReason::systemError(err)) : QString();
}

#endif

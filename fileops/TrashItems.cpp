// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FileFingerprint.h"
#include "catalogue/FolderPath.h"
#include "fileops/ChangeLog.h"
#include "fileops/CopyReason.h"
#include "fileops/FileOperations.h"
#include "fileops/TargetTree.h"
#include "fileops/XdgTrash.h"
#include "fs/FdCloser.h"
#include "fs/FolderBeneath.h"
#include "fs/TemporaryName.h"

#include <QSet>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The entry as a search reads it: a link by itself, never what it points
// to, so that the link goes to the trash as a link.
bool lookAt(int dirFd, const QByteArray& name, struct stat* st) {
    return ::fstatat(dirFd, name.constData(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The very folder the search saw, where it was read (else its fingerprint,
// which holds the inode, tells).
bool sameFolder(const TrashItem& item, const struct stat& st) {
    return S_ISDIR(st.st_mode) &&
           (!item.id || (quint64(st.st_dev) == item.id->dev && quint64(st.st_ino) == item.id->ino));
}

// Still what the search saw: a folder by its identity, its own time (an
// entry made or removed in it moves that) and fingerprint, a file by size,
// time and fingerprint.
bool asSeen(const TrashItem& item, const struct stat& st) {
    if (S_ISDIR(st.st_mode) != item.folder || qint64(st.st_mtim.tv_sec) != item.mtime)
        return false;
    if (item.folder && !sameFolder(item, st))
        return false;
    if (!item.folder && qint64(st.st_size) != item.bytes)
        return false;
    return item.fingerprint == 0 || FileFingerprint(st) == item.fingerprint;
}

bool isLink(int dirFd, const QByteArray& name) {
    struct stat st;
    return ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// The names in the open folder fd (never "." and "..", nor temporaries of
// killed copies); false when it cannot be listed whole.
bool listNames(int fd, std::vector<QByteArray>& names) {
    const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = own < 0 ? nullptr : ::fdopendir(own);
    if (!dir) {
        if (own >= 0)
            ::close(own);
        return false;
    }
    for (;;) {
        errno = 0;
        const dirent* de = ::readdir(dir);
        if (!de)
            break;
        const char* name = de->d_name;
        if ((name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) ||
            TemporaryName::matches(name))
            continue;
        names.emplace_back(name);
    }
    const bool whole = errno == 0;
    ::closedir(dir);
    return whole;
}

const TrashItem* seenAs(const TrashItem& folder, const QByteArray& name) {
    for (const TrashItem& in : folder.inside)
        if (in.path == name)
            return &in;
    return nullptr;
}

// Moves the items of one plan, each looked at again right before: a folder
// whose content the search saw goes whole only while all of it is as seen,
// else what is unchanged goes, and the rest stays and is reported.
class CheckedMove {
public:
    // root: the profile's folder the entries lie below, which never gets a
    // trash inside it.
    // log: where each move is written down before it is made (none: nowhere).
    CheckedMove(XdgTrash& trash, OperationFailures& failures, QByteArray root, ChangeLog* log)
        : m_trash(trash), m_failures(failures), m_root(std::move(root)), m_log(log) {}

    // The entry name of the open folder dirFd, whose path is folderPath.
    void move(int dirFd, const QByteArray& folderPath, const QByteArray& name,
              const TrashItem& item) {
        const QByteArray path = withSeparator(folderPath) + name;
        struct stat st;
        if (!lookAt(dirFd, name, &st)) {
            changed(path);
            return;
        }
        const bool looksIn = item.folder && item.contentSeen && !isLink(dirFd, name);
        if (!looksIn) {
            if (asSeen(item, st))
                moveIn(dirFd, folderPath, name, path);
            else
                changed(path);
            return;
        }
        if (!sameFolder(item, st)) {
            changed(path);
            return;
        }
        const int fd =
            ::openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            changed(path);
            return;
        }
        const FdCloser closer(fd);
        if (asSeen(item, st) && unchangedIn(fd, item)) {
            moveIn(dirFd, folderPath, name, path);
            return;
        }
        // Something in it changed: the rest goes, piece by piece.
        std::vector<QByteArray> names;
        listNames(fd, names);
        for (const QByteArray& n : names) {
            if (const TrashItem* in = seenAs(item, n))
                move(fd, path, n, *in);
            else
                changed(withSeparator(path) + n);
        }
        changed(path);
    }

private:
    // Everything in the open folder fd is as the search saw it in item, and
    // nothing else is there.
    bool unchangedIn(int fd, const TrashItem& item) {
        std::vector<QByteArray> names;
        if (!listNames(fd, names) || names.size() != item.inside.size())
            return false;
        for (const QByteArray& n : names) {
            const TrashItem* in = seenAs(item, n);
            struct stat st;
            if (!in || !lookAt(fd, n, &st) || !asSeen(*in, st))
                return false;
            if (!in->folder || !in->contentSeen || isLink(fd, n))
                continue;
            const int sub =
                ::openat(fd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0)
                return false;
            const FdCloser closer(sub);
            if (!unchangedIn(sub, *in))
                return false;
        }
        return true;
    }

    void moveIn(int dirFd, const QByteArray& folderPath, const QByteArray& name,
                const QByteArray& path) {
        QString why;
        if (!m_trash.open(dirFd, folderPath, &why, m_root)) {
            m_failures.append({path, why, FailureCode::NoTrash, 0});
            return;
        }
        // Written down before it goes: as what, and where to.
        qint64 told = -1;
        const EntryState state = m_log ? EntryState::at(dirFd, name) : EntryState();
        if (m_log && !m_timed.contains(folderPath)) {
            m_timed.insert(folderPath);
            struct stat folder;
            if (::fstat(dirFd, &folder) == 0)
                m_log->changing(
                    {EntryChange::FolderTime, folderPath, EntryState::of(folder), {}, {}});
        }
        const int err = m_trash.moveIn(dirFd, folderPath, name, [&](const QByteArray& stored) {
            if (m_log)
                told = m_log->changing({EntryChange::Trashed,
                                        path,
                                        state,
                                        {KeptPlace::Trash, m_trash.path(), stored},
                                        {}});
        });
        if (err != 0 && told >= 0)
            m_log->notMade(told);
        if (err)
            m_failures.append(CopyReason::systemFailure(FailureCode::WriteError, path, err));
    }

    void changed(const QByteArray& path) {
        m_failures.append(CopyReason::failure(FailureCode::TargetChanged, path));
    }

    XdgTrash& m_trash;
    OperationFailures& m_failures;
    const QByteArray m_root;
    ChangeLog* m_log;
    QSet<QByteArray> m_timed; // folders whose time before is written down
};

} // namespace

bool moveItemsToTrash(const TrashPlan& plan, OperationProgress& progress) {
    const QList<TrashItem>& items = plan.items;
    if (items.isEmpty())
        return true;
    const int count = int(items.size());
    progress.begin(count, 0);
    OperationFailures failures;
    TargetTree tree(plan.root, plan.rootSeen);
    if (const int err = tree.open()) {
        for (const TrashItem& item : items)
            failures.append(
                err == TargetTree::NotSearched
                    ? CopyReason::failure(FailureCode::TargetRootGone, item.path)
                    : CopyReason::systemFailure(FailureCode::WriteError, item.path, err));
        progress.finished(failures, false);
        return false;
    }
    // One trash per medium, opened once.
    XdgTrash trash;
    CheckedMove move(trash, failures, tree.root(), progress.changeLog());
    int done = 0;
    for (; done < count; ++done) {
        const TrashItem& item = items[done];
        if (!progress.step(done, 0, item.path))
            break;
        auto fail = [&](FailureCode code) {
            failures.append(CopyReason::failure(code, item.path));
        };
        if (!tree.stillThere()) {
            // A medium gone during the run: nothing more is taken from it.
            for (qsizetype i = done; i < count; ++i)
                failures.append(CopyReason::failure(FailureCode::TargetRootGone, items[i].path));
            done = count;
            break;
        }
        QByteArray rel, folder, name;
        if (!tree.relativeOf(item.path, &rel)) {
            fail(FailureCode::OutsideTarget);
            continue;
        }
        FolderBeneath::split(rel, &folder, &name);
        const int dirFd = tree.find(folder);
        if (dirFd < 0) {
            failures.append(CopyReason::folderFailure(item.path, errno));
            continue;
        }
        const FdCloser closer(dirFd);
        const QByteArray folderPath =
            folder.isEmpty() ? tree.root() : withSeparator(tree.root()) + folder;
        move.move(dirFd, folderPath, name, item);
    }
    const bool cancelled = done < count;
    progress.finished(failures, cancelled);
    return failures.isEmpty() && !cancelled;
}

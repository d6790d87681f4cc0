// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FileFingerprint.h"
#include "catalogue/FolderPath.h"
#include "shellops/ChangeLog.h"
#include "shellops/CopyReason.h"
#include "shellops/FdCloser.h"
#include "shellops/FolderBeneath.h"
#include "shellops/ShellOps.h"
#include "shellops/TargetTree.h"
#include "shellops/XdgTrash.h"

#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The entry as a search reads it: a link by what it points to, a dangling
// one by itself.
bool lookAt(int dirFd, const QByteArray& name, struct stat* st) {
    // The second call is reached only when following the link failed. False means that neither way
    // gave a stat, and st must not be read then.
    return ::fstatat(dirFd, name.constData(), st, 0) == 0 ||
           ::fstatat(dirFd, name.constData(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Still what the search saw: a folder by its identity and its own time (an
// entry made or removed in it moves that), a file by size, time and
// fingerprint.
bool asSeen(const TrashItem& item, const struct stat& st) {
    // Only whole seconds are compared, so a file changed twice within one second has to be told by
    // its size or fingerprint below.
    if (S_ISDIR(st.st_mode) != item.folder || qint64(st.st_mtim.tv_sec) != item.mtime)
        return false;
    // A folder seen without an identity is accepted on its kind and time alone.
    if (item.folder)
        return !item.id ||
               (quint64(st.st_dev) == item.id->dev && quint64(st.st_ino) == item.id->ino);
    return qint64(st.st_size) == item.bytes &&
           (item.fingerprint == 0 || FileFingerprint(st) == item.fingerprint);
}

} // namespace

// Takes the items in plan order: each is checked against what the search saw, written to the
// change log if there is one, then moved. An item that fails does not stop the ones after it; a
// lost root or a refused step does.
bool ShellTrashItems(const TrashPlan& plan, ShellProgress& progress) {
    const QList<TrashItem>& items = plan.items;
    // Returns before begin, so an empty plan reports no progress and no end.
    if (items.isEmpty())
        return true;
    const int count = int(items.size());
    progress.begin(count, 0);
    ShellFailures failures;
    TargetTree tree(plan.root, plan.rootSeen);
    // Without the root no item can be reached, so every one gets its own failure and the run ends
    // as failed, not as cancelled.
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
    ChangeLog* const log = progress.changeLog();
    QSet<QByteArray> timed; // folders whose time before is written down
    int done = 0;
    // done outlives the loop: its value afterwards tells a cancelled run from a full one.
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
            // Keeps this from counting as cancelled. With 5 items and the root gone at index 2,
            // items 2, 3 and 4 are reported as TargetRootGone and done becomes 5.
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
        struct stat st;
        // The order matters: asSeen may read st only after lookAt has filled it. Both the look and
        // the later move go through dirFd, not through the path again.
        if (!lookAt(dirFd, name, &st) || !asSeen(item, st)) {
            fail(FailureCode::TargetChanged);
            continue;
        }
        // An item directly in the root has an empty folder; the root's path is then used as it is,
        // with no separator added.
        const QByteArray folderPath =
            folder.isEmpty() ? tree.root() : WithSeparator(tree.root()) + folder;
        QString why;
        if (!trash.open(dirFd, folderPath, &why, tree.root())) {
            failures.append({item.path, why, FailureCode::NoTrash, 0});
            continue;
        }
        // Written down before it goes: where, and as what.
        qint64 told = -1;
        // Taken before the move, while the entry is still under its old name.
        const EntryState state = log ? EntryState::at(dirFd, name) : EntryState();
        // Moving an entry out changes the folder's own time, so that time is logged once, before
        // the first move from the folder. A second item from there would only log the time the
        // first one left behind.
        if (log && !timed.contains(folderPath)) {
            timed.insert(folderPath);
            struct stat folderStat;
            if (::fstat(dirFd, &folderStat) == 0)
                log->changing(
                    {EntryChange::FolderTime, folderPath, EntryState::of(folderStat), {}, {}});
        }
        // The name in the trash reaches this function only through the callback, so the log entry
        // is made there. told keeps its number, or stays -1 when nothing was logged.
        const int err = trash.moveIn(dirFd, folderPath, name, [&](const QByteArray& stored) {
            if (log)
                told = log->changing({EntryChange::Trashed,
                                      item.path,
                                      state,
                                      {KeptPlace::Trash, trash.path(), stored},
                                      {}});
        });
        // The entry was logged ahead of the move; when the move then fails, it must not stand as a
        // change that was made.
        if (err != 0 && told >= 0)
            log->notMade(told);
        if (err)
            failures.append(CopyReason::systemFailure(FailureCode::WriteError, item.path, err));
    }
    // Only a refused step leaves done below count.
    const bool cancelled = done < count;
    progress.finished(failures, cancelled);
    return failures.isEmpty() && !cancelled;
}

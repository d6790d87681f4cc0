// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FileFingerprint.h"
#include "fileops/ChangeLog.h"
#include "fileops/CopyReason.h"
#include "fileops/FileOperations.h"
#include "fileops/TargetTree.h"
#include "fs/FdCloser.h"
#include "fs/FolderBeneath.h"
#include "fs/FuseFileSystem.h"
#include "fs/PlainCopy.h"
#include "fs/PosixRename.h"

#include <QHash>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kInfoSuffix[] = ".trashinfo";

// The part of the trash's progress inside the undo's own: its files
// counted from offset on, its failures kept for the undo to sort out.
class TrashPart : public OperationProgress {
public:
    TrashPart(OperationProgress& outer, int offset) : m_outer(outer), m_offset(offset) {}

    void begin(int, qint64) override {}
    bool step(int filesDone, qint64, const QByteArray& current) override {
        const bool go = m_outer.step(m_offset + filesDone, 0, current);
        if (go)
            m_started = qMax(m_started, filesDone + 1);
        return go;
    }
    void finished(const OperationFailures& failures, bool cancelled) override {
        m_failures = failures;
        m_cancelled = cancelled;
    }
    ChangeLog* changeLog() override { return m_outer.changeLog(); }

    const OperationFailures& failures() const { return m_failures; }
    bool cancelled() const { return m_cancelled; }
    // The entries it went on to, from the first on.
    int started() const { return m_started; }

private:
    OperationProgress& m_outer;
    int m_offset;
    int m_started = 0;
    OperationFailures m_failures;
    bool m_cancelled = false;
};

// How bad an entry's outcome is: the worst of its steps counts.
int rank(UndoResult r) {
    switch (r) {
    case UndoResult::Done:
        return 0;
    case UndoResult::AsBefore:
        return 1;
    case UndoResult::NotStarted:
        return 2;
    case UndoResult::Left:
        return 3;
    }
    return 3;
}

class Undo {
public:
    Undo(const UndoPlan& plan, OperationProgress& progress, const UndoTold& told)
        : m_plan(plan), m_progress(progress), m_told(told), m_tree(plan.root, plan.rootSeen),
          m_log(plan.dryRun ? nullptr : progress.changeLog()),
          m_results(size_t(plan.entries), UndoResult::Done), m_lastStep(size_t(plan.entries), -1) {
        for (qsizetype i = 0; i < plan.steps.size(); ++i) {
            const UndoStep& s = plan.steps[i];
            if (s.entry >= 0 && s.entry < plan.entries)
                m_lastStep[size_t(s.entry)] = i;
            if (s.action == UndoStep::Restore && s.afterTrash)
                m_comesBack.insert(s.path, i);
        }
    }

    bool run();

private:
    // Where an entry lies: its folder (O_PATH) and its name there.
    struct Place {
        int dirFd = -1; // -1: failure says why
        int error = 0;  // of the folder's opening
        QByteArray name;
        std::optional<OperationFailure> failure;
        Place() = default;
        Place(const Place&) = delete;
        ~Place() {
            if (dirFd >= 0)
                ::close(dirFd);
        }
    };

    void placeOf(const QByteArray& path, Place* place) const;
    void toTrash(qsizetype from, qsizetype to);
    void removeFolder(qsizetype i);
    void makeFolder(qsizetype i);
    void restore(qsizetype i);
    void folderTime(qsizetype i);
    // What the run kept, where it went: its folder (O_PATH) and name there.
    struct Kept {
        int trashFd = -1; // the trash's own folder, for its record
        int dirFd = -1;
        QByteArray name;
        Kept() = default;
        Kept(const Kept&) = delete;
        ~Kept() {
            for (const int fd : {trashFd, dirFd})
                if (fd >= 0)
                    ::close(fd);
        }
    };
    // Opens what step brings back, still as the run kept it.
    std::optional<OperationFailure> openKept(const UndoStep& step, Kept* kept) const;
    std::optional<OperationFailure> bringBack(const UndoStep& step, const Place& place);

    void settle(qsizetype i, UndoResult result, const OperationFailure* why = nullptr);
    void leave(qsizetype i, const OperationFailure& why) { settle(i, UndoResult::Left, &why); }
    // Before each counted step: false once a cancel came.
    bool go(qsizetype i);
    qint64 tell(const EntryChange& change) { return m_log ? m_log->changing(change) : -1; }
    // The time of the folder of path before the undo changes it, for an
    // undo of the undo (the journal keeps the first one).
    void tellFolderTime(const Place& place, const QByteArray& path);
    void untell(qint64 number) {
        if (m_log && number >= 0)
            m_log->notMade(number);
    }

    const UndoPlan& m_plan;
    OperationProgress& m_progress;
    const UndoTold& m_told;
    TargetTree m_tree;
    ChangeLog* m_log;
    std::vector<UndoResult> m_results; // per entry: the worst of its steps so far
    std::vector<qsizetype> m_lastStep;
    QHash<QByteArray, UndoResult> m_trashed;  // each path's ToTrash, as it went
    QHash<QByteArray, qsizetype> m_comesBack; // the Restore after a path's ToTrash
    OperationFailures m_failures;
    int m_counted = 0; // steps told to the progress
    bool m_cancelled = false;
};

void Undo::placeOf(const QByteArray& path, Place* p) const {
    QByteArray rel, folder;
    if (!m_tree.stillThere()) {
        p->failure = CopyReason::failure(FailureCode::TargetRootGone, path);
        return;
    }
    if (!m_tree.relativeOf(path, &rel)) {
        p->failure = CopyReason::failure(FailureCode::OutsideTarget, path);
        return;
    }
    FolderBeneath::split(rel, &folder, &p->name);
    p->dirFd = m_tree.find(folder);
    if (p->dirFd < 0) {
        p->error = errno;
        p->failure = CopyReason::folderFailure(path, p->error);
    }
}

void Undo::tellFolderTime(const Place& place, const QByteArray& path) {
    struct stat st;
    if (!m_log || ::fstat(place.dirFd, &st) != 0)
        return;
    const qsizetype slash = path.lastIndexOf('/');
    tell({EntryChange::FolderTime,
          slash <= 0 ? QByteArrayLiteral("/") : path.left(slash),
          EntryState::of(st),
          {},
          {}});
}

void Undo::settle(qsizetype i, UndoResult result, const OperationFailure* why) {
    const UndoStep& s = m_plan.steps[i];
    if (why)
        m_failures.append(*why);
    if (s.entry < 0 || s.entry >= m_plan.entries)
        return;
    UndoResult& r = m_results[size_t(s.entry)];
    const bool worse = rank(result) > rank(r);
    if (worse)
        r = result;
    if (m_lastStep[size_t(s.entry)] != i || !m_told)
        return;
    // The reason that made it Left, where this step gave it; else the first.
    const OperationFailure* reason = why;
    if (r == UndoResult::Left && !reason)
        for (const OperationFailure& f : m_failures)
            if (f.path == s.path)
                reason = &f;
    m_told(s.entry, r, r == UndoResult::Left ? reason : nullptr);
}

bool Undo::go(qsizetype i) {
    if (!m_cancelled && !m_progress.step(m_counted, 0, m_plan.steps[i].path))
        m_cancelled = true;
    if (m_cancelled)
        return false;
    ++m_counted;
    return true;
}

bool Undo::run() {
    const QList<UndoStep>& steps = m_plan.steps;
    int counted = 0;
    for (const UndoStep& s : steps)
        counted += s.action != UndoStep::FolderTime;
    m_progress.begin(counted, 0);
    // A root whose identity is not known cannot be told from another.
    if (const int err = m_plan.rootSeen ? m_tree.open() : TargetTree::NotSearched) {
        const OperationFailure why =
            err == TargetTree::NotSearched
                ? CopyReason::failure(FailureCode::TargetRootGone, m_plan.root)
                : CopyReason::systemFailure(FailureCode::WriteError, m_plan.root, err);
        for (qsizetype i = 0; i < steps.size(); ++i)
            if (steps[i].action != UndoStep::FolderTime)
                leave(i, {steps[i].path, why.reason, why.code, why.error});
        m_progress.finished(m_failures, false);
        return false;
    }
    for (qsizetype i = 0; i < steps.size();) {
        const UndoStep& s = steps[i];
        if (s.action == UndoStep::ToTrash) {
            qsizetype end = i;
            while (end < steps.size() && steps[end].action == UndoStep::ToTrash)
                ++end;
            toTrash(i, end);
            i = end;
            continue;
        }
        // A replaced file whose new version went to the trash gets its old
        // one back even after a cancel: its place is never left empty.
        const bool owed = s.action == UndoStep::Restore && s.afterTrash &&
                          m_trashed.value(s.path) == UndoResult::Done;
        if (s.action == UndoStep::FolderTime) {
            if (!m_cancelled)
                folderTime(i);
        } else if (owed ? (++m_counted, true) : go(i)) {
            switch (s.action) {
            case UndoStep::RemoveFolder:
                removeFolder(i);
                break;
            case UndoStep::MakeFolder:
                makeFolder(i);
                break;
            case UndoStep::Restore:
                restore(i);
                break;
            case UndoStep::Leave:
                leave(i, CopyReason::failure(s.leave, s.path));
                break;
            case UndoStep::ToTrash:
            case UndoStep::FolderTime:
                break;
            }
        } else {
            settle(i, UndoResult::NotStarted);
        }
        ++i;
    }
    if (!m_plan.dryRun)
        if (const int err = m_tree.finish())
            m_failures.append(CopyReason::notOnDisk(err));
    m_progress.finished(m_failures, m_cancelled);
    return m_failures.isEmpty() && !m_cancelled;
}

void Undo::toTrash(qsizetype from, qsizetype to) {
    TrashPlan plan;
    plan.root = m_plan.root;
    plan.rootSeen = m_plan.rootSeen;
    QList<qsizetype> going; // the steps in plan.items
    for (qsizetype i = from; i < to; ++i) {
        const UndoStep& s = m_plan.steps[i];
        if (!go(i)) {
            settle(i, UndoResult::NotStarted);
            m_trashed.insert(s.path, UndoResult::NotStarted);
            continue;
        }
        Place place;
        placeOf(s.path, &place);
        // Its folder gone, the entry is gone with it.
        if (place.failure && !(place.error == ENOENT && !s.before.exists())) {
            m_trashed.insert(s.path, UndoResult::Left);
            leave(i, *place.failure);
            continue;
        }
        const EntryState now =
            place.dirFd < 0 ? EntryState() : EntryState::at(place.dirFd, place.name);
        if (!s.expected.sameAs(now)) {
            // Found as it was before the run: the change never came (a run
            // killed right before it), or is undone already.
            const bool asBefore = s.before.exists() ? s.before.sameAs(now) : !now.exists();
            m_trashed.insert(s.path, asBefore ? UndoResult::AsBefore : UndoResult::Left);
            if (asBefore)
                settle(i, UndoResult::AsBefore);
            else
                leave(i, CopyReason::failure(FailureCode::ChangedSinceRun, s.path));
            continue;
        }
        // The run's version goes only where the old one can come back.
        if (const qsizetype back = m_comesBack.value(s.path, -1); back >= 0) {
            Kept kept;
            if (const std::optional<OperationFailure> why = openKept(m_plan.steps[back], &kept)) {
                m_trashed.insert(s.path, UndoResult::Left);
                leave(i, *why);
                continue;
            }
        }
        // As the trash's own check reads the entry: a link by itself.
        struct stat st;
        if (::fstatat(place.dirFd, place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            m_trashed.insert(s.path, UndoResult::Left);
            leave(i, CopyReason::failure(FailureCode::ChangedSinceRun, s.path));
            continue;
        }
        TrashItem item;
        item.path = s.path;
        item.folder = S_ISDIR(st.st_mode);
        item.mtime = qint64(st.st_mtim.tv_sec);
        item.bytes = item.folder ? 0 : qint64(st.st_size);
        item.fingerprint = FileFingerprint(st);
        if (item.folder)
            item.id = FolderIdentity{quint64(st.st_dev), quint64(st.st_ino)};
        plan.items.append(item);
        going.append(i);
    }
    if (going.isEmpty())
        return;
    QHash<QByteArray, const OperationFailure*> failed;
    OperationFailures failures;
    int started = int(going.size());
    if (!m_plan.dryRun) {
        // Counted already, one by one above.
        TrashPart part(m_progress, m_counted - int(going.size()));
        moveItemsToTrash(plan, part);
        failures = part.failures();
        for (const OperationFailure& f : failures)
            failed.insert(f.path, &f);
        // What the trash did not go on to after a cancel is not started.
        if (part.cancelled()) {
            m_cancelled = true;
            started = part.started();
        }
    }
    for (qsizetype k = 0; k < going.size(); ++k) {
        const qsizetype i = going[k];
        const UndoStep& s = m_plan.steps[i];
        if (const OperationFailure* f = failed.value(s.path)) {
            m_trashed.insert(s.path, UndoResult::Left);
            leave(i, *f);
        } else if (k >= started) {
            m_trashed.insert(s.path, UndoResult::NotStarted);
            settle(i, UndoResult::NotStarted);
        } else {
            m_trashed.insert(s.path, UndoResult::Done);
            settle(i, UndoResult::Done);
        }
    }
}

void Undo::removeFolder(qsizetype i) {
    const UndoStep& s = m_plan.steps[i];
    Place place;
    placeOf(s.path, &place);
    // A folder that holds what the run did not make stays, and so does one
    // already gone: neither is a fault of the undo.
    if (place.failure) {
        settle(i, UndoResult::Done);
        return;
    }
    const EntryState now = EntryState::at(place.dirFd, place.name);
    if (now.kind != EntryState::Folder || m_plan.dryRun) {
        settle(i, UndoResult::Done);
        return;
    }
    tellFolderTime(place, s.path);
    const qint64 told = tell({EntryChange::FolderRemoved, s.path, now, {}, {}});
    if (::unlinkat(place.dirFd, place.name.constData(), AT_REMOVEDIR) != 0)
        untell(told);
    settle(i, UndoResult::Done);
}

void Undo::makeFolder(qsizetype i) {
    const UndoStep& s = m_plan.steps[i];
    Place place;
    placeOf(s.path, &place);
    if (place.failure) {
        leave(i, *place.failure);
        return;
    }
    const EntryState now = EntryState::at(place.dirFd, place.name);
    if (now.kind == EntryState::Folder || m_plan.dryRun) {
        settle(i, UndoResult::Done);
        return;
    }
    if (now.exists()) {
        leave(i, CopyReason::failure(FailureCode::PlaceTaken, s.path));
        return;
    }
    EntryChange made{EntryChange::FolderMade, s.path, {}, {}, {}};
    made.state.kind = EntryState::Folder;
    made.state.mode = s.expected.mode;
    tellFolderTime(place, s.path);
    const qint64 told = tell(made);
    // For its owner alone until it has its own protection again.
    if (::mkdirat(place.dirFd, place.name.constData(), 0700) != 0) {
        const int err = errno;
        untell(told);
        leave(i, CopyReason::systemFailure(FailureCode::WriteError, s.path, err));
        return;
    }
    if (s.expected.mode != 0)
        ::fchmodat(place.dirFd, place.name.constData(), s.expected.mode & 07777, 0);
    settle(i, UndoResult::Done);
}

void Undo::restore(qsizetype i) {
    const UndoStep& s = m_plan.steps[i];
    // The new version of a replaced file that could not go keeps its place:
    // the old one stays where it is, and that entry is told once.
    if (s.afterTrash) {
        const UndoResult trashed = m_trashed.value(s.path, UndoResult::Done);
        if (trashed != UndoResult::Done) {
            settle(i, trashed);
            return;
        }
    }
    Place place;
    placeOf(s.path, &place);
    if (place.failure) {
        leave(i, *place.failure);
        return;
    }
    // The place is free, or (in a dry run) freed by the step before.
    const EntryState now = EntryState::at(place.dirFd, place.name);
    if (now.exists() && !(m_plan.dryRun && s.afterTrash)) {
        // The entry never left (a run killed right before its move).
        if (!s.afterTrash && s.expected.sameAs(now))
            settle(i, UndoResult::AsBefore);
        else
            leave(i, CopyReason::failure(FailureCode::PlaceTaken, s.path));
        return;
    }
    const std::optional<OperationFailure> why = bringBack(s, place);
    if (why)
        leave(i, *why);
    else
        settle(i, UndoResult::Done);
}

std::optional<OperationFailure> Undo::openKept(const UndoStep& s, Kept* kept) const {
    const OperationFailure gone = CopyReason::failure(FailureCode::KeptVersionGone, s.path);
    if (s.from.where == KeptPlace::Trash) {
        if (s.from.name.isEmpty() || s.from.name.contains('/'))
            return gone;
        // The trash's own folder may be a link its user made; what is in it
        // is reached without following one.
        kept->trashFd = ::open(s.from.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (kept->trashFd < 0)
            return gone;
        kept->dirFd =
            ::openat(kept->trashFd, "files", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        kept->name = s.from.name;
    } else if (s.from.where == KeptPlace::Versions) {
        if (s.from.name.isEmpty() || !FolderBeneath::staysBeneath(s.from.name))
            return gone;
        const int top = ::open(s.from.folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (top < 0)
            return gone;
        QByteArray folder;
        FolderBeneath::split(s.from.name, &folder, &kept->name);
        kept->dirFd = FolderBeneath::open(top, folder, O_PATH);
        ::close(top);
    } else {
        return CopyReason::failure(FailureCode::NoKeptVersion, s.path);
    }
    // Still the very entry the run put there.
    if (kept->dirFd < 0 || !s.expected.sameAs(EntryState::at(kept->dirFd, kept->name)))
        return gone;
    return std::nullopt;
}

std::optional<OperationFailure> Undo::bringBack(const UndoStep& s, const Place& place) {
    Kept kept;
    if (std::optional<OperationFailure> why = openKept(s, &kept))
        return why;
    if (m_plan.dryRun)
        return std::nullopt;
    EntryChange back{EntryChange::Restored, s.path, s.expected, s.from, {}};
    tellFolderTime(place, s.path);
    qint64 told = tell(back);
    int err = PosixRename::noReplace(kept.dirFd, kept.name.constData(), place.dirFd,
                                     place.name.constData());
    if (err == EXDEV && s.from.where == KeptPlace::Versions) {
        // A folder of versions on another medium: a copy comes back, the
        // version stays.
        untell(told);
        back.state.ino = 0;
        told = tell(back);
        err = PlainCopy::copyAt(kept.dirFd, kept.name, place.dirFd, place.name);
    }
    if (err != 0) {
        untell(told);
        return err == EEXIST ? CopyReason::failure(FailureCode::PlaceTaken, s.path)
                             : CopyReason::systemFailure(FailureCode::WriteError, s.path, err);
    }
    // Its record goes with it, so that no file manager offers it again.
    if (kept.trashFd >= 0) {
        const int info =
            ::openat(kept.trashFd, "info", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (info >= 0) {
            const QByteArray record = kept.name + kInfoSuffix;
            struct stat st;
            if (::fstatat(info, record.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode))
                ::unlinkat(info, record.constData(), 0);
            ::close(info);
        }
    }
    return std::nullopt;
}

void Undo::folderTime(qsizetype i) {
    const UndoStep& s = m_plan.steps[i];
    if (m_plan.dryRun)
        return;
    QByteArray rel;
    if (!m_tree.stillThere() || (s.path != m_tree.root() && !m_tree.relativeOf(s.path, &rel)))
        return;
    const int fd = m_tree.find(rel);
    if (fd < 0)
        return;
    const FdCloser closer(fd);
    const EntryState now = EntryState::at(fd, ".");
    // Only the very folder the run changed, and only where its time moved.
    if (now.kind != EntryState::Folder || (s.expected.ino != 0 && now.ino != s.expected.ino) ||
        (now.mtimeSec == s.expected.mtimeSec && now.mtimeNsec == s.expected.mtimeNsec))
        return;
    tell({EntryChange::FolderTime, s.path, now, {}, {}});
    const struct timespec atime = {0, UTIME_OMIT};
    SetFolderTime(fd, ".", atime, {time_t(s.expected.mtimeSec), long(s.expected.mtimeNsec)});
}

} // namespace

bool undoItems(const UndoPlan& plan, OperationProgress& progress, const UndoTold& told) {
    if (plan.steps.isEmpty())
        return true;
    return Undo(plan, progress, told).run();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/AtomicFileCopier.h"

#include "catalogue/Comparison.h"
#include "catalogue/FileFingerprint.h"
#include "catalogue/FolderPath.h"
#include "catalogue/LinkText.h"
#include "fileops/ChangeLog.h"
#include "fileops/CopyContext.h"
#include "fileops/CopyReason.h"
#include "fileops/FlushRounds.h"
#include "fileops/TargetTree.h"
#include "fs/FdCloser.h"
#include "fs/FileProtection.h"
#include "fs/FolderBeneath.h"
#include "fs/FuseFileSystem.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Below this many waiting copies, batches would flush too often to be worth it.
constexpr int kMinPending = 16;
// Target folders held open at a time.
constexpr qsizetype kMaxOpenFolders = 64;

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

int pendingLimitOfProcess() {
    // A quarter of the descriptors the process may open for each of the two
    // open batches; the rest is the program's and the open folders'.
    struct rlimit rl;
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0)
        return kMinPending;
    if (rl.rlim_cur == RLIM_INFINITY || rl.rlim_cur / 4 > rlim_t(1) << 30)
        return 1 << 30;
    return qMax(kMinPending, int(rl.rlim_cur / 4));
}

} // namespace

AtomicFileCopier::AtomicFileCopier(CopyContext& context, Tick tick)
    : m_context(context), m_rules(context.rules), m_tree(context.tree),
      m_versions(context.rules.versions, &context.versionsFolder), m_content(std::move(tick)),
      m_pendingLimit(pendingLimitOfProcess()) {}

bool AtomicFileCopier::rootGone() const {
    return m_context.rootGone;
}

AtomicFileCopier::~AtomicFileCopier() {
    if (m_flusher.joinable())
        m_flusher.join();
    discardAll(m_flushing);
    discardAll(m_pending);
    forgetFolders();
}

void AtomicFileCopier::discardAll(std::vector<Pending>& batch) {
    for (Pending& p : batch)
        p.temp.discard(targetFolder(p.folder, QByteArray(), false));
    batch.clear();
}

AtomicFileCopier::SourceState AtomicFileCopier::stateOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mode, st.st_mtim, st.st_ctim};
}

bool AtomicFileCopier::sameState(const SourceState& a, const SourceState& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           sameTime(a.mtime, b.mtime) && sameTime(a.ctime, b.ctime);
}

// The folder below the root, from the batch's open folders or opened now
// (made where missing when make is set). -1 with errno set when it cannot.
int AtomicFileCopier::targetFolder(const QByteArray& folder, const QByteArray& source, bool make) {
    if (const auto it = m_folders.constFind(folder); it != m_folders.constEnd())
        return it.value();
    if (m_folders.size() >= kMaxOpenFolders)
        forgetFolders();
    const int fd = make ? m_tree.make(folder, source) : m_tree.find(folder);
    if (fd < 0)
        return -1;
    m_folders.insert(folder, fd);
    return fd;
}

void AtomicFileCopier::forgetFolders() {
    for (const int fd : std::as_const(m_folders))
        ::close(fd);
    m_folders.clear();
    for (const int fd : std::as_const(m_sourceFolders))
        ::close(fd);
    m_sourceFolders.clear();
}

// The source's folder (CopyContext::openSourceFolder), from the batch's open
// folders or opened now. -1 with errno set.
int AtomicFileCopier::sourceFolder(const QByteArray& folder, bool belowRoot) {
    // A folder below the root is named relative to it, any other by its
    // absolute path: the two never meet.
    const QByteArray& key = folder;
    if (const auto it = m_sourceFolders.constFind(key); it != m_sourceFolders.constEnd())
        return it.value();
    if (m_sourceFolders.size() >= kMaxOpenFolders) {
        for (const int fd : std::as_const(m_sourceFolders))
            ::close(fd);
        m_sourceFolders.clear();
    }
    const int fd = m_context.openSourceFolder(folder, belowRoot);
    if (fd >= 0)
        m_sourceFolders.insert(key, fd);
    return fd;
}

// A medium unmounted during the copy, or another one in its place: nothing
// more is written, and the rest is refused.
bool AtomicFileCopier::checkRoot() {
    if (!m_context.rootGone && !m_tree.stillThere())
        m_context.rootGone = true;
    return !m_context.rootGone;
}

// Opens the source for reading without opening anything but a regular file:
// a FIFO, a socket or a device is refused before it is touched, and a link
// is not followed but read (SourceIsLink, with st and its text). No link on
// the way below the source root is followed either: the search never
// entered one, and one put there since would lead elsewhere (run as root,
// into what another user may not read). Returns the descriptor, or -1 with
// st untouched and refusal or errno set.
int AtomicFileCopier::openSource(const CopyItem& item, struct stat* st,
                                 std::optional<FailureCode>* refusal, QByteArray* linkText) {
    QByteArray folder, name;
    const bool belowRoot = m_context.sourceBelowRoot(item.source, &folder, &name);
    const int dirFd = sourceFolder(folder, belowRoot);
    if (dirFd < 0) {
        if (belowRoot && (errno == ELOOP || errno == ENOTDIR))
            *refusal = FailureCode::LinkInSource;
        return -1;
    }
    struct stat before;
    if (::fstatat(dirFd, name.constData(), &before, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    if (S_ISLNK(before.st_mode)) {
        if (const int err = readLinkText(dirFd, name, before.st_size, linkText)) {
            errno = err;
            return -1;
        }
        *st = before;
        return SourceIsLink;
    }
    if (S_ISDIR(before.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    if (!S_ISREG(before.st_mode)) {
        *refusal = FailureCode::NotRegularFile;
        return -1;
    }
    // O_NONBLOCK and O_NOCTTY: should it have been swapped for a FIFO or a
    // terminal in between, the open neither hangs nor takes it over.
    const int in = ::openat(dirFd, name.constData(),
                            O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        if (errno != ELOOP)
            return -1;
        // Swapped for a link in between.
        *refusal = FailureCode::SourceChanged;
        return -1;
    }
    if (::fstat(in, st) != 0 || st->st_dev != before.st_dev || st->st_ino != before.st_ino ||
        !S_ISREG(st->st_mode)) {
        ::close(in);
        *refusal = FailureCode::SourceChanged;
        return -1;
    }
    return in;
}

bool AtomicFileCopier::prepare(const CopyItem& item, OperationFailure* failure) {
    auto fail = [failure](OperationFailure why) {
        *failure = std::move(why);
        return false;
    };
    QByteArray rel;
    if (!m_tree.relativeOf(item.target, &rel))
        return fail(CopyReason::failure(FailureCode::OutsideTarget, item.target));
    if (!checkRoot())
        return fail(CopyReason::failure(FailureCode::TargetRootGone, item.target));

    std::optional<FailureCode> refusal;
    struct stat st;
    QByteArray linkText;
    const int in = openSource(item, &st, &refusal, &linkText);
    if (in < 0 && in != SourceIsLink)
        return fail(refusal
                        ? CopyReason::failure(*refusal, item.source)
                        : CopyReason::systemFailure(FailureCode::Unreadable, item.source, errno));
    FdCloser inCloser(in);
    const SourceState source = stateOf(st);

    // The target is looked at only right before the rename: a look now
    // would cost a call per file and settle nothing.
    Pending p{CopyTemporary(), item, QByteArray(), QByteArray(), source, 0,
              false,           0,    false,        LinkCopy()};
    FolderBeneath::split(rel, &p.folder, &p.name);
    const int dirFd = targetFolder(p.folder, item.source, true);
    if (dirFd < 0)
        return fail(CopyReason::folderFailure(item.target, errno));
    // The first use of a folder clears the leftovers of killed copies.
    if (m_context.firstUseOf(p.folder))
        CopyTemporary::removeAbandoned(dirFd);
    // A named temporary moves its folder's time and may be left by a kill:
    // both are written down first (a link, too, is made under a marked name).
    const QByteArray sourceFolder =
        item.source.left(qMax<qsizetype>(item.source.lastIndexOf('/'), 1));
    auto noteInJournal = [&] {
        m_tree.touch(p.folder, sourceFolder);
        m_tree.noteTemporaries(p.folder);
    };
    if (in == SourceIsLink) {
        noteInJournal();
        p.isLink = true;
        p.link.take(std::move(linkText), st);
        m_pending.push_back(std::move(p));
        return true;
    }
    // A failed write-back of this copy can only be told by a round from now on.
    if (m_rounds)
        p.firstRound = m_rounds->firstTelling();
    if (!p.temp.create(dirFd, p.name, noteInJournal))
        return fail(CopyReason::systemFailure(FailureCode::WriteError, item.target, errno));
    const int out = p.temp.fd();

    auto discard = [&](OperationFailure why) {
        p.temp.discard(dirFd);
        return fail(std::move(why));
    };
    auto writeError = [&](int err) {
        return discard(CopyReason::systemFailure(FailureCode::WriteError, item.target, err));
    };
    bool readFailed = false;
    if (const int copyErr = m_content.copy(in, out, st, &readFailed))
        return readFailed ? discard(CopyReason::systemFailure(FailureCode::Unreadable, item.source,
                                                              copyErr))
                          : writeError(copyErr);
    struct stat tempStat;
    if (::fstat(out, &tempStat) != 0)
        return writeError(errno);
    p.device = tempStat.st_dev;
    auto alone = m_flushAlone.find(p.device);
    if (alone == m_flushAlone.end())
        alone = m_flushAlone.insert(p.device, onFuseFileSystem(out));
    p.flushAlone = alone.value() || (m_rounds && p.device != m_rounds->device());
    if (const int err = FileProtection::apply(out, st, &tempStat))
        return writeError(err);
    // Times last: any later write would move the modification time again.
    // A named temporary carries them before it takes its target's place, so
    // that no kill leaves a copy in place with the time of the copying; it
    // is looked at once more after the rename (see CopyTemporary::setTimes).
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    p.temp.setTimes(times);
    if (::futimens(out, times) != 0)
        return writeError(errno);
    m_pending.push_back(std::move(p));
    m_pendingBytes += st.st_size;
    if (m_rounds) {
        ++m_unaskedFiles;
        m_unaskedBytes += st.st_size;
    }
    return true;
}

AtomicFileCopier::FlushResults AtomicFileCopier::flush(std::vector<Pending>& batch) {
    FlushResults results;
    for (Pending& p : batch) {
        if (p.isLink)
            continue;
        if (p.flushAlone) {
            p.flushError = ::fsync(p.temp.fd()) == 0 ? 0 : errno;
            continue;
        }
        const bool known = std::any_of(results.begin(), results.end(),
                                       [&](const auto& r) { return r.first == p.device; });
        if (!known)
            results.emplace_back(p.device, ::syncfs(p.temp.fd()) == 0 ? 0 : errno);
    }
    return results;
}

void AtomicFileCopier::placeFlushed(OperationFailures* failures) {
    if (m_flusher.joinable())
        m_flusher.join();
    std::vector<Pending> batch;
    batch.swap(m_flushing);
    for (Pending& p : batch) {
        int flushError = p.flushError;
        for (const auto& [device, err] : m_flushResults)
            if (device == p.device && !p.flushAlone)
                flushError = err;
        place(p, flushError, failures);
    }
}

void AtomicFileCopier::place(Pending& p, int flushError, OperationFailures* failures) {
    const qsizetype before = failures->size();
    putInPlace(p, flushError, failures);
    if (m_placed)
        m_placed(failures->size() > before ? &failures->last() : nullptr);
}

void AtomicFileCopier::commitLater(OperationFailures* failures) {
    // Each batch opens its folders anew.
    forgetFolders();
    placeFlushed(failures);
    if (m_pending.empty())
        return;
    m_flushing.swap(m_pending);
    m_pendingBytes = 0;
    m_flushResults.clear();
    try {
        m_flusher = std::thread([this] { m_flushResults = flush(m_flushing); });
    } catch (const std::system_error&) {
        // No thread to be had: the flush waits for itself.
        m_flushResults = flush(m_flushing);
    }
}

void AtomicFileCopier::commit(OperationFailures* failures) {
    commitLater(failures);
    forgetFolders();
    placeFlushed(failures);
}

void AtomicFileCopier::commitEach(OperationFailures* failures) {
    std::vector<Pending> batch;
    batch.swap(m_pending);
    m_pendingBytes = 0;
    for (Pending& p : batch) {
        const int flushError = p.isLink || ::fsync(p.temp.fd()) == 0 ? 0 : errno;
        // Opened anew, as for a batch: a folder swapped meanwhile is found out.
        forgetFolders();
        place(p, flushError, failures);
    }
}

void AtomicFileCopier::askFlush() {
    if (m_unaskedFiles == 0)
        return;
    const qint64 round = m_rounds->ask();
    for (auto it = m_pending.rbegin(); it != m_pending.rend() && it->round == 0; ++it)
        it->round = round;
    m_unaskedFiles = 0;
    m_unaskedBytes = 0;
}

void AtomicFileCopier::commitFlushed(OperationFailures* failures, bool wait) {
    size_t placed = 0;
    for (; placed < m_pending.size(); ++placed) {
        Pending& p = m_pending[placed];
        int flushError = 0;
        if (p.isLink) {
            // Nothing to flush: made right before its rename.
        } else if (p.flushAlone) {
            flushError = ::fsync(p.temp.fd()) == 0 ? 0 : errno;
        } else {
            if (p.round == 0)
                break;
            if (!m_rounds->ended(p.round)) {
                if (!wait || placed > 0)
                    break;
                m_rounds->wait(p.round);
            }
            flushError = m_rounds->failure(p.firstRound, p.round);
        }
        // Opened anew, as for a batch: a folder swapped meanwhile is found out.
        if (placed == 0)
            forgetFolders();
        if (!p.isLink)
            m_pendingBytes -= p.source.size;
        place(p, flushError, failures);
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + qsizetype(placed));
}

bool AtomicFileCopier::targetAllows(int dirFd, const Pending& p, int* error,
                                    std::optional<FailureCode>* refusal, bool* present) const {
    struct stat st;
    *present = false;
    if (::fstatat(dirFd, p.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            *error = errno;
            return false;
        }
        if (p.item.seen && p.item.expect == CopyItem::TargetPresent) {
            *refusal = FailureCode::TargetChanged;
            return false;
        }
        return true;
    }
    *present = true;
    // A link is judged by itself, as the comparison saw it, and replaced as
    // a file is.
    if (S_ISDIR(st.st_mode)) {
        *error = EISDIR;
        return false;
    }
    if (p.item.expect == CopyItem::TargetAbsent) {
        *refusal = FailureCode::TargetAppeared;
        return false;
    }
    // Any change since the search: an edit within the tolerances of the
    // comparison is an edit all the same.
    if (const auto& seen = p.item.seen;
        seen && (qint64(st.st_size) != seen->bytes || qint64(st.st_mtim.tv_sec) != seen->mtime ||
                 (seen->fingerprint != 0 && FileFingerprint(st) != seen->fingerprint))) {
        *refusal = FailureCode::TargetChanged;
        return false;
    }
    if (!m_rules.allowNewerFiles &&
        compareFiles({st.st_mtim.tv_sec, qint32(st.st_mtim.tv_nsec)}, st.st_size,
                     {p.source.mtime.tv_sec, qint32(p.source.mtime.tv_nsec)}, p.source.size,
                     m_rules.times) == FileRelation::Newer) {
        *refusal = FailureCode::TargetNewer;
        return false;
    }
    // Protected by the user: no write bit, while its source has one. A copy
    // of a read-only file is read-only too and is replaced as any other.
    // The mode bits decide, also for root, whom they do not stop.
    if (!m_rules.allowReadOnlyTargets && (st.st_mode & 0222) == 0 && (p.source.mode & 0222) != 0) {
        *refusal = FailureCode::TargetReadOnly;
        return false;
    }
    return true;
}

// The last look at the disk before the copy takes the target's place. The
// temporary is closed here, whatever happens to it.
void AtomicFileCopier::putInPlace(Pending& p, int flushError, OperationFailures* failures) {
    int dirFd = -1;
    auto discard = [&](OperationFailure why) {
        p.temp.discard(dirFd);
        p.link.discard(dirFd);
        failures->append(std::move(why));
    };
    auto writeError = [&](int err) {
        discard(CopyReason::systemFailure(FailureCode::WriteError, p.item.target, err));
    };
    if (!checkRoot())
        return discard(CopyReason::failure(FailureCode::TargetRootGone, p.item.target));
    // Opened anew: a folder swapped for a link since the copy was written is
    // found out, one that went away is made again.
    dirFd = targetFolder(p.folder, p.item.source, true);
    if (dirFd < 0)
        return discard(CopyReason::folderFailure(p.item.target, errno));
    if (flushError && !p.isLink)
        return writeError(flushError);
    // A source written to while it was copied (a database, a mail box, a
    // growing log) would leave a torn copy that carries the old time and
    // compares as equal for ever. The change time moves with every write.
    struct stat st;
    if (::lstat(p.item.source.constData(), &st) != 0 || !sameState(stateOf(st), p.source))
        return discard(CopyReason::failure(FailureCode::SourceChanged, p.item.source));
    int err = 0;
    std::optional<FailureCode> refusal;
    bool present = false;
    if (!targetAllows(dirFd, p, &err, &refusal, &present))
        return err ? writeError(err) : discard(CopyReason::failure(*refusal, p.item.target));
    // A link is made now, beside its target, before an old version is kept.
    if (p.isLink) {
        if (const int linkErr = p.link.create(dirFd, p.name))
            return LinkCopy::notHeld(linkErr)
                       ? discard(CopyReason::failure(FailureCode::LinkNotHeld, p.item.target))
                       : writeError(linkErr);
    }
    // Nothing replaced is lost: the old version is kept before the copy
    // takes its place.
    const QByteArray folder =
        p.folder.isEmpty() ? m_tree.root() : withSeparator(m_tree.root()) + p.folder;
    // Written down before the folder changes, so that a killed copy's next
    // one puts its time right.
    m_tree.touch(p.folder, p.item.source.left(qMax<qsizetype>(p.item.source.lastIndexOf('/'), 1)));
    ChangeLog* const log = m_context.changes;
    EntryChange change;
    if (log) {
        change.kind = present ? EntryChange::Replaced : EntryChange::Made;
        change.path = p.item.target;
        if (present)
            change.keptState = EntryState::at(dirFd, p.name);
    }
    if (present) {
        FailureCode code = FailureCode::NoTrashForOldVersion;
        int keepError = 0;
        if (const QString why = m_versions.keep(dirFd, folder, p.folder, p.name, &code, &keepError,
                                                log ? &change.kept : nullptr);
            !why.isEmpty())
            return discard({p.item.target, why, code, keepError});
        // The old version as it was kept: a copy of its own where there
        // are no hard links.
        if (log && change.kept.where != KeptPlace::Nowhere)
            change.keptState =
                EntryState::at(AT_FDCWD, change.kept.where == KeptPlace::Trash
                                             ? change.kept.folder + "/files/" + change.kept.name
                                             : change.kept.folder + '/' + change.kept.name);
    }
    // A nameless copy that replaces gets a marked name for as long as two
    // calls take: a kill there leaves it, and the next copy removes it.
    if (present && p.temp.name().isEmpty())
        m_tree.noteTemporaries(p.folder);
    // A rename may move a named one's time (FAT through FUSE): should the
    // copy die before it is put right, the next one does it.
    if (!p.temp.name().isEmpty())
        m_tree.noteTimes(p.folder.isEmpty() ? p.name : p.folder + '/' + p.name, p.temp.mtime(),
                         p.source.size);
    // Where no target is, none may be replaced: one that appears meanwhile
    // is kept. A rename never replaces a folder either.
    // Written down before it takes its place, as it will be there: the
    // copy's inode, the source's size and time; a link as it was made.
    qint64 told = -1;
    if (log) {
        if (p.isLink) {
            change.state = EntryState::at(dirFd, p.link.name());
        } else {
            struct stat temp;
            if (::fstat(p.temp.fd(), &temp) == 0)
                change.state = EntryState::of(temp);
            change.state.kind = EntryState::File;
            change.state.size = qint64(p.source.size);
            change.state.mtimeSec = qint64(p.temp.mtime().tv_sec);
            change.state.mtimeNsec = qint32(p.temp.mtime().tv_nsec);
        }
        told = log->changing(change);
    }
    if (p.isLink)
        err = present ? p.link.placeOver(dirFd, p.name) : p.link.placeNew(dirFd, p.name);
    else
        err = present ? p.temp.placeOver(dirFd, p.name) : p.temp.placeNew(dirFd, p.name);
    if (err != 0 && log)
        log->notMade(told);
    if (err == EEXIST && !present)
        return discard(CopyReason::failure(FailureCode::TargetAppeared, p.item.target));
    if (err != 0)
        return writeError(err);
    if (const int timesErr = p.temp.timesError()) {
        m_tree.keepJournal();
        failures->append(
            CopyReason::systemFailure(FailureCode::WriteError, p.item.target, timesErr));
    }
}

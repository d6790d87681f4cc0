// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/CopyStream.h"

#ifdef Q_OS_WIN

#include "fileops/CopyReason.h"
#include "fileops/WindowsFileCopier.h"

#include <cerrno>

// One file at a time, each put in place before the next (WindowsFileCopier).
struct CopyStream::Impl {
    Impl(QByteArray targetRoot, const CopyRules& rules, OperationProgress& progress,
         Outcome outcome)
        : copier(std::move(targetRoot), rules), progress(progress), outcome(std::move(outcome)) {}
    WindowsFileCopier copier;
    OperationProgress& progress;
    Outcome outcome;
    OperationFailures failures;
    qint64 next = 0;
    qint64 bytesDone = 0;
    bool stopped = false;
    bool rootGone = false;
};

CopyStream::CopyStream(QByteArray targetRoot, std::optional<FolderIdentity>, QByteArray,
                       const CopyRules& rules, OperationProgress& progress, Outcome outcome)
    : d(std::make_unique<Impl>(std::move(targetRoot), rules, progress, std::move(outcome))) {}

CopyStream::~CopyStream() = default;

void CopyStream::setFilesAtOnce(int, bool) {}

int CopyStream::open() {
    return d->copier.rootPresent() ? 0 : ENOENT;
}

bool CopyStream::add(const CopyItem& item, qint64 bytes) {
    if (d->stopped)
        return false;
    const qint64 number = d->next;
    if (!d->rootGone && !d->progress.step(int(number), d->bytesDone, item.source)) {
        d->stopped = true;
        return false;
    }
    ++d->next;
    OperationFailure failure;
    // A root gone away (a medium unplugged) refuses the rest at once.
    d->rootGone = d->rootGone || !d->copier.rootPresent();
    const bool copied =
        !d->rootGone
            ? d->copier.copy(item, &failure)
            : (failure = CopyReason::failure(FailureCode::TargetRootGone, item.target), false);
    if (!copied)
        d->failures.append(failure);
    if (d->outcome)
        d->outcome(number, copied ? nullptr : &failure);
    d->bytesDone += bytes;
    return true;
}

void CopyStream::clearLeftoversIn(const QByteArray&) {}

void CopyStream::finish() {}

const OperationFailures& CopyStream::failures() const {
    return d->failures;
}

qint64 CopyStream::started() const {
    return d->next;
}

bool CopyStream::stopped() const {
    return d->stopped;
}

bool CopyStream::rootGone() const {
    return d->rootGone;
}

#else

#include "catalogue/ServerFileSystem.h"
#include "fileops/AtomicFileCopier.h"
#include "fileops/CopyContext.h"
#include "fileops/CopyReason.h"
#include "fileops/ParallelCopy.h"
#include "fileops/TargetTree.h"
#include "fs/FuseFileSystem.h"

#include <deque>
#include <unistd.h>

namespace {

// Copies are flushed and put in place in batches of this size. A few large
// flushes cost less than many small ones of the same data (10,000 small
// files: a tenth of the whole copy); the bytes bound how long the window
// waits for one flush.
constexpr int kBatchFiles = 5000;
constexpr qint64 kBatchBytes = qint64(128) << 20;

bool onFuse(const TargetTree& tree) {
    const int fd = tree.find(QByteArray());
    const bool fuse = fd >= 0 && onFuseFileSystem(fd);
    if (fd >= 0)
        ::close(fd);
    return fuse;
}

} // namespace

struct CopyStream::Impl {
    Impl(QByteArray targetRoot, std::optional<FolderIdentity> seen, QByteArray sourceRoot,
         const CopyRules& rules, OperationProgress& progress, Outcome outcome)
        : targetRoot(targetRoot), sourceRoot(sourceRoot), tree(std::move(targetRoot), seen),
          context(rules, tree, std::move(sourceRoot)), progress(progress),
          outcome(std::move(outcome)) {}

    void tell(qint64 number, const OperationFailure* failure) {
        if (outcome)
            outcome(number, failure);
    }
    void fail(qint64 number, const OperationFailure& failure) {
        failures.append(failure);
        tell(number, &failure);
    }
    void takeFinished() {
        parallel->takeFinished([this](qint64 number, const OperationFailures& f) {
            failures.append(f);
            tell(number, f.isEmpty() ? nullptr : &f.last());
        });
    }
    bool addOneAtATime(const CopyItem& item, qint64 bytes);
    bool addParallel(const CopyItem& item, qint64 bytes);

    const QByteArray targetRoot;
    const QByteArray sourceRoot;
    TargetTree tree;
    CopyContext context;
    OperationProgress& progress;
    Outcome outcome;
    QList<QByteArray> leftovers;
    OperationFailures failures;
    OperationFailures notGranted; // on a share: refused after the files handed over
    qint64 next = 0;              // the number of the next file
    qint64 bytesDone = 0;
    bool stopped = false;
    bool cancelAsked = false; // while a large file was copied
    bool rootGone = false;
    bool finished = false;
    std::unique_ptr<AtomicFileCopier> copier;
    int batchFiles = kBatchFiles;
    std::deque<qint64> prepared; // waiting to be put in place, oldest first
    qint64 current = 0;
    qint64 currentSize = 0;
    QByteArray currentSource;
    std::unique_ptr<ParallelCopy> parallel;
    int filesAtOnce = 0;
    bool flushEach = false;
};

CopyStream::CopyStream(QByteArray targetRoot, std::optional<FolderIdentity> targetRootSeen,
                       QByteArray sourceRoot, const CopyRules& rules, OperationProgress& progress,
                       Outcome outcome)
    : d(std::make_unique<Impl>(std::move(targetRoot), targetRootSeen, std::move(sourceRoot), rules,
                               progress, std::move(outcome))) {}

CopyStream::~CopyStream() = default;

void CopyStream::setFilesAtOnce(int files, bool flushEach) {
    d->filesAtOnce = files;
    d->flushEach = flushEach;
}

int CopyStream::open() {
    if (const int err = d->tree.open())
        return err == TargetTree::NotSearched ? NotSearched : err;
    // Every change is written down before it is made, for an undo.
    d->context.changes = d->progress.changeLog();
    d->tree.setChangeLog(d->context.changes);
    // On a share every call waits for the server: many files at a time,
    // each flushed by itself. On a local disk a few, which share their
    // flushes; through FUSE (a USB disk's exFAT), where each file is flushed
    // by itself, one at a time.
    const bool share = onServerFileSystem(d->targetRoot) ||
                       (!d->sourceRoot.isEmpty() && onServerFileSystem(d->sourceRoot));
    int atOnce = d->filesAtOnce;
    if (atOnce == 0)
        atOnce = share             ? ParallelCopy::ThreadsForShares
                 : onFuse(d->tree) ? 1
                                   : ParallelCopy::ThreadsForDisks;
    if (atOnce > 1) {
        d->parallel = std::make_unique<ParallelCopy>(
            d->context, atOnce,
            share || d->flushEach ? ParallelCopy::Flush::EachFile : ParallelCopy::Flush::InRounds);
        if (d->parallel->start())
            return 0;
        d->parallel.reset();
    }
    d->copier = std::make_unique<AtomicFileCopier>(d->context, [this](qint64 bytesOfFile) {
        const qint64 inFile = qMin(bytesOfFile, d->currentSize);
        if (!d->progress.step(int(d->current), d->bytesDone + inFile, d->currentSource))
            d->cancelAsked = true;
    });
    d->copier->setPlaced([this](const OperationFailure* failure) {
        const qint64 number = d->prepared.front();
        d->prepared.pop_front();
        d->tell(number, failure);
    });
    d->batchFiles = qMin(kBatchFiles, d->copier->pendingLimit());
    return 0;
}

bool CopyStream::add(const CopyItem& item, qint64 bytes) {
    if (d->stopped || d->finished)
        return false;
    return d->parallel ? d->addParallel(item, bytes) : d->addOneAtATime(item, bytes);
}

bool CopyStream::Impl::addOneAtATime(const CopyItem& item, qint64 bytes) {
    const qint64 number = next;
    // A target root that went away refuses the rest at once.
    if (rootGone) {
        ++next;
        fail(number, CopyReason::failure(FailureCode::TargetRootGone, item.target));
        return true;
    }
    // A cancel while the last file was copied stops after it.
    if (cancelAsked || !progress.step(int(number), bytesDone, item.source)) {
        stopped = true;
        return false;
    }
    ++next;
    current = number;
    currentSize = bytes;
    currentSource = item.source;
    OperationFailure failure;
    if (copier->prepare(item, &failure)) {
        prepared.push_back(number);
    } else {
        fail(number, failure);
    }
    bytesDone += bytes;
    if (copier->rootGone()) {
        rootGone = true;
        return true;
    }
    if (copier->pendingFiles() >= batchFiles || copier->pendingBytes() >= kBatchBytes)
        copier->commitLater(&failures);
    return true;
}

bool CopyStream::Impl::addParallel(const CopyItem& item, qint64 bytes) {
    takeFinished();
    if (context.rootGone) {
        // Told once every file handed over is told, as one at a time would.
        ++next;
        rootGone = true;
        notGranted.append(CopyReason::failure(FailureCode::TargetRootGone, item.target));
        return true;
    }
    if (!parallel->add(item, bytes, progress)) {
        stopped = true;
        return false;
    }
    ++next;
    return true;
}

void CopyStream::clearLeftoversIn(const QByteArray& folder) {
    d->leftovers.append(folder);
}

void CopyStream::finish() {
    if (d->finished)
        return;
    d->finished = true;
    if (d->parallel) {
        d->parallel->finish(d->progress);
        d->takeFinished();
        const qint64 first = d->parallel->granted();
        for (qsizetype i = 0; i < d->notGranted.size(); ++i)
            d->fail(first + i, d->notGranted[i]);
        d->notGranted.clear();
        d->rootGone = d->rootGone || d->context.rootGone;
    } else if (d->copier) {
        d->copier->commit(&d->failures);
        d->rootGone = d->rootGone || d->copier->rootGone();
    } else {
        return; // never opened
    }
    if (!d->rootGone) {
        d->tree.clearLeftovers(d->leftovers);
        // Done is on the disk before it is told.
        if (const int err = d->tree.finish())
            d->failures.append(CopyReason::notOnDisk(err));
    }
}

const OperationFailures& CopyStream::failures() const {
    return d->failures;
}

qint64 CopyStream::started() const {
    return d->next;
}

bool CopyStream::stopped() const {
    return d->stopped;
}

bool CopyStream::rootGone() const {
    return d->rootGone || d->context.rootGone;
}

#endif

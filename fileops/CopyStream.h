// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"
#include "fileops/CopyPlan.h"
#include "fileops/OperationProgress.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <optional>

// A copy that takes its files one at a time, as a comparison finds them,
// and still flushes them in large batches across folders: what
// copyItems does with a whole plan, with every check of it (see
// FileOperations.h) and the same calls of the progress, for a run that never
// holds the whole plan. Every target lies below the target root, which the
// copy opens once and never leaves, following no link below it.
class CopyStream {
public:
    // Told of each file by its number (from 0, in the order added) once it
    // took its target's place (failure null) or was kept from it, on the
    // calling thread, from add and finish. A file not started is not told.
    using Outcome = std::function<void(qint64 number, const OperationFailure* failure)>;

    CopyStream(QByteArray targetRoot, std::optional<FolderIdentity> targetRootSeen,
               QByteArray sourceRoot, const CopyRules& rules, OperationProgress& progress,
               Outcome outcome = {});
    // Drops what is not finished: nothing half-written is left.
    ~CopyStream();
    CopyStream(const CopyStream&) = delete;
    CopyStream& operator=(const CopyStream&) = delete;

    // How many files at a time, set before open: 0 (the default) as the
    // file systems ask for (many on a share, each flushed by itself; a few
    // on a local disk, sharing their flushes; one at a time through FUSE).
    // flushEach: several files flushed each by itself, as on a share. Tests
    // set them to see the other ways on the disk at hand.
    void setFilesAtOnce(int files, bool flushEach = false);
    // Opens the target root, which is never made: 0, an errno value, or
    // NotSearched when another folder stands there than was searched.
    int open();
    static constexpr int NotSearched = -1;

    // Copies the next file (bytes: its size for the progress), asking
    // progress.step before it. False when the copy stopped on request: this
    // file is not started, nor is any after it. A target root gone away
    // refuses every file from then on (each is told).
    bool add(const CopyItem& item, qint64 bytes);
    // A folder below the target root where a search met temporaries of
    // killed copies: finish clears them too.
    void clearLeftoversIn(const QByteArray& folder);
    // Puts every file in place that still may go there, then (unless the
    // root went away) clears the leftovers and gives the folders made or
    // filled their source folders' times.
    void finish();

    // Every failure so far, in the order copyItems reports them.
    const OperationFailures& failures() const;
    // The files started, from the first on.
    qint64 started() const;
    // A stop was asked (by progress) while the copy ran.
    bool stopped() const;
    // The target root is no longer the folder that was searched.
    bool rootGone() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

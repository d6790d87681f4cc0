// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/LastRun.h"
#include "sync/ConflictMemory.h"
#include "sync/SyncOptions.h"

// Keeps the record of a profile's last run (LastRunFile) for the window and
// the notice of a failed run: written when a real run of a stored profile
// starts and again at its end. Every run of a profile, a dry one too,
// knows the conflicts the last one reported.
class LastRunRecorder {
public:
    explicit LastRunRecorder(const SyncOptions& options);

    // The run has begun: writes a record without an end. An empty text, or
    // why it could not be written.
    QString begin();
    // The conflicts reported before, and those this run meets.
    ConflictMemory& conflicts() { return m_conflicts; }
    // The run has ended with the counts of run (its exit code included):
    // the record is replaced. complete: the search went through both
    // trees, so a conflict it did not meet is gone; otherwise those
    // reported before are kept. An empty text, or why not.
    QString end(LastRun run, bool complete);

private:
    bool records() const;
    QString written(const LastRun& run) const;

    const SyncOptions& m_options;
    LastRun m_run;
    ConflictMemory m_conflicts;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/Profile.h"
#include "sync/SyncOptions.h"

// What ordovin-sync does with --runs and --undo for the pair of roots of a
// profile (or of the two folders given): list the runs that changed
// something (RunHistory), or undo one of them (UndoPlanner, then
// undoItems), which is a run of its own with a journal of its own.
class SyncUndo {
public:
    SyncUndo(const SyncOptions& options, const Profile& profile);

    // Standard output: one line per run, newest first. 0, or 1 without a
    // journal folder to read.
    int listRuns() const;
    // Undoes (or with dryRun lists the undo of) the run asked for. 0 when
    // every entry was undone or already as before; 1 when one was left (each
    // named with its reason on standard error), the run cannot be undone or
    // there is none, or the undo's own journal could not be kept.
    int undo() const;

private:
    const SyncOptions& m_options;
    QByteArray m_left;
    QByteArray m_right;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"
#include "fileops/ChangeLog.h"
#include "fileops/EntryState.h"
#include "fileops/OperationFailure.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <optional>

// One step of undoing a run in one tree, each only where the disk still
// shows what the run left: an entry the run made goes to the trash, one it
// moved there or replaced comes back, a folder it made goes where it is
// empty, a folder's time is given back.
struct UndoStep {
    enum Action : quint8 {
        ToTrash,      // the entry at path, still expected, goes to the trash
        Restore,      // the entry kept at from, still expected, goes back to path, where none is
        RemoveFolder, // the folder the run made at path goes, where it is empty
        MakeFolder,   // the folder the run removed at path is made again (expected: its mode)
        FolderTime,   // the folder at path gets expected's time back
        Leave,        // the entry cannot be undone: left, for the reason leave says
    };
    Action action = ToTrash;
    QByteArray path; // absolute, below the plan's root
    // What the run left there (ToTrash), or what it kept (Restore).
    EntryState expected;
    // What was there before the run (ToTrash): found instead, there is nothing to undo.
    EntryState before;
    KeptPlace from; // Restore
    // A Restore that follows the ToTrash of the same path (a replaced file)
    // goes only after that one went.
    bool afterTrash = false;
    FailureCode leave = FailureCode::NoKeptVersion; // Leave

    // The entry of the run the step belongs to (UndoPlan::entries); -1: none told.
    qint64 entry = -1;
};

// The undo of one run in the tree below root, step by step in order:
// first everything to the trash, then the folders, then what comes back,
// last the folders' times.
struct UndoPlan {
    QByteArray root;
    // The root as the run found it: another folder there takes nothing.
    std::optional<FolderIdentity> rootSeen;
    QList<UndoStep> steps;
    qint64 entries = 0;
    // Only look: tell what would be done, change nothing.
    bool dryRun = false;
};

// What became of one entry of an undo.
enum class UndoResult : quint8 {
    Done,       // undone (in a dry run: would be)
    AsBefore,   // already as before the run (never done, or undone already): nothing to do
    Left,       // left as it is, with the failure that says why
    NotStarted, // a cancel came first
};

// Told of each entry of an undo once its steps are done, in the order of
// the plan's last step of each: its number, what became of it, and why it
// was left (null otherwise).
using UndoTold = std::function<void(qint64 entry, UndoResult result, const OperationFailure* why)>;

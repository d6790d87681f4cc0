// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/EntryState.h"

#include <QByteArray>
#include <QtGlobal>

// Where an entry that left its place went, or where one came back from.
struct KeptPlace {
    enum Where : quint8 {
        Nowhere,  // not kept (a copy told to keep no old versions)
        Trash,    // folder: the trash folder (holding files/ and info/); name: its name in files/
        Versions, // folder: the run's folder of versions; name: the path below it
    };
    Where where = Nowhere;
    QByteArray folder;
    QByteArray name;
};

// One change a run makes to a tree, told right before it is made, with
// what it leaves there: enough to undo it later, and to know whether the
// entry is still as the run left it.
struct EntryChange {
    enum Kind : quint8 {
        Made,          // a new entry at path; state: as it is left there
        Replaced,      // path's entry replaced; state: the new one; kept, keptState: the old one
        Trashed,       // path's entry moved to the trash; state: as it went; kept: where
        Restored,      // an entry back at path from kept; state: as it is left there
        FolderMade,    // a folder made at path; state: its protection
        FolderRemoved, // the empty folder at path removed; state: as it was
        FolderTime,    // the folder at path is about to change; state: as it was before
    };
    Kind kind = Made;
    QByteArray path; // absolute
    EntryState state;
    KeptPlace kept;
    EntryState keptState;
};

// Where a run writes down each change it makes, so that it can be undone
// (the run's journal). Both calls may come from any thread of the run.
class ChangeLog {
public:
    virtual ~ChangeLog() = default;
    // Told right before the change is made; its number, for notMade.
    virtual qint64 changing(const EntryChange& change) = 0;
    // The change told as number was not made after all.
    virtual void notMade(qint64 number) = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Why a file was not copied or moved, in a word that stays the same in
// every language and every version, for scripts (failureCodeName); the
// reason's text is translated.
enum class FailureCode : quint8 {
    WriteError,           // the system refused to write the target (see error)
    Unreadable,           // the source could not be opened or read (see error)
    TargetAppeared,       // a file appeared where none was
    TargetNewer,          // the target is newer than its source
    TargetReadOnly,       // the user made the target read-only
    TargetChanged,        // the target changed since the search
    SourceChanged,        // the source changed while it was copied
    NotRegularFile,       // the source is a FIFO, a socket or a device
    LinkInTarget,         // a link where a folder must be
    OutsideTarget,        // the target does not lie below the target root
    TargetRootGone,       // the target root is no longer the folder searched
    LinkInSource,         // a link where a folder of the source must be
    NoTrashForOldVersion, // the replaced version could not go to the trash
    OldVersionNotKept,    // nor into the folder of versions
    SharedTarget,         // two sources for one target
    NoTrash,              // no trash for this place
    LinkNotHeld,          // the target's file system holds no links (FAT): a note
    ChangedSinceRun,      // an undo: the entry is no longer as the run left it
    PlaceTaken,           // an undo: another entry stands where one is to come back
    KeptVersionGone,      // an undo: what the run kept is no longer where it went
    NoKeptVersion,        // an undo: the run kept no old version
};

// One file that could not be copied or moved to the trash: the path concerned
// (the source when it could not be read, otherwise the target) and why.
struct OperationFailure {
    QByteArray path;
    QString reason;
    FailureCode code = FailureCode::WriteError;
    int error = 0; // the system's error number behind it; 0 when there is none
};

using OperationFailures = QList<OperationFailure>;

// Whether f fails the copy: a link that the target's file system cannot hold
// (FAT, exFAT) is told once, and no failure.
inline bool isFailure(const OperationFailure& f) {
    return f.code != FailureCode::LinkNotHeld;
}
// Whether any of failures fails the copy.
bool anyFailure(const OperationFailures& failures);

// The code as a script reads it: "write-error", "target-read-only", …
const char* failureCodeName(FailureCode code);

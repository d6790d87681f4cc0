// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/CopyPlan.h"
#include "fileops/OperationProgress.h"
#include "fileops/TrashPlan.h"
#include "fileops/UndoPlan.h"

#include <QByteArray>
#include <QList>

// The only place where the program changes files. Paths are absolute and held
// as bytes (UTF-8 on Windows; on Linux the file system's own bytes, which need
// not be valid UTF-8). All of them block until done; an empty list does
// nothing and returns true. Progress and failures go to the progress passed
// in, on Windows too.

// Moves the folder path with all its content to the trash. Below root (when
// given) no link is followed on the way to it.
bool moveFolderToTrash(const QByteArray& path,
                       OperationProgress& progress = stderrOperationProgress(),
                       const QByteArray& root = QByteArray());

// Copies each item's source to its target, creating missing folders below
// the plan's target root (never the root itself) and keeping the source's
// last-write time and protection. Nothing is written outside the root or
// through a link below it. Before a target is replaced the disk is looked at
// again, and the file is not copied (but reported, with the reason) when the
// target changed since the search, now breaks the rules or the item's
// expectation, or when the source changed while it was copied. A root that
// is no longer the folder that was searched stops the copy: the files not
// copied yet are reported. A plan that sends two sources to one target is
// refused as a whole, each such source reported. A link is copied as a
// link; one that the target's file system cannot hold is reported
// (FailureCode::LinkNotHeld) and fails nothing. True only when every file
// arrived but such links. On Windows the same checks are made with Win32's
// own calls (WindowsFileCopier).
bool copyItems(const CopyPlan& plan, const CopyRules& rules,
               OperationProgress& progress = stderrOperationProgress());

// Moves each item of the plan, a file or a folder with all its content, to
// the trash; never deletes for good. Every item lies below the plan's root,
// which must still be the folder that was searched; no link is followed
// below it. Right before an item is moved it is looked at again: one that
// changed since the search (another kind, size, time or file; a folder
// replaced or changed in itself) is left where it is and reported. True
// only when every item went to the trash. On Windows the shell moves the
// paths as they are.
bool moveItemsToTrash(const TrashPlan& plan,
                      OperationProgress& progress = stderrOperationProgress());

// Undoes a run in the tree below the plan's root, step by step as the plan
// has them (see UndoPlan), each only where the disk still shows what the
// run left and, for what comes back, its place is free: nothing is ever
// deleted (what goes goes to the trash, through moveItemsToTrash), no link
// below the root is followed, and a root that is no longer the one the run
// changed takes nothing. A dry run looks and tells, and changes nothing.
// Each entry is told (told, where given); a left one is a failure of the
// progress too. True when nothing was left and nothing cancelled.
bool undoItems(const UndoPlan& plan, OperationProgress& progress = stderrOperationProgress(),
               const UndoTold& told = {});

// Moves every path to the trash; never deletes for good. Below root (when
// given) no link is followed on the way to a path. On Windows a path whose
// drive has no recycle bin stays and is reported.
bool moveFilesToTrash(const QList<QByteArray>& paths,
                      OperationProgress& progress = stderrOperationProgress(),
                      const QByteArray& root = QByteArray());

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/OperationFailure.h"

#include <QByteArray>
#include <QString>

// Why a file was not copied, where the program words it itself (the
// system's own error texts are used as they are).
class CopyReason {
public:
    static QString targetAppeared();
    static QString targetNewer();
    static QString targetReadOnly();
    static QString sourceChanged();
    static QString notRegularFile();
    static QString targetChangedSinceSearch();
    static QString linkInTarget();
    static QString outsideTarget();
    static QString targetRootGone();
    static QString linkInSource();
    static QString linkNotHeld();
    static QString noTrashForOldVersion();
    static QString oldVersionNotKept(const QString& why);
    static QString sharedTarget(const QByteArray& target);
    // The flush of the target's file system at the end failed: what was
    // copied may not be on the disk.
    static OperationFailure notOnDisk(int err);
    // strerror(err) as the C library words it.
    static QString systemError(int err);

    // The failure of path for a code the program words itself (not
    // OldVersionNotKept or SharedTarget, which say more).
    static OperationFailure failure(FailureCode code, const QByteArray& path);
    // The failure of path for the system's error err: code is WriteError or
    // Unreadable, the reason the system's text.
    static OperationFailure systemFailure(FailureCode code, const QByteArray& path, int err);
    // A link or a file where a folder is expected (ELOOP, ENOTDIR), else the
    // system's error, when a folder below the target root cannot be reached.
    static OperationFailure folderFailure(const QByteArray& path, int err);
};

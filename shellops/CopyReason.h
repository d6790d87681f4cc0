// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    static QString foreignLink();
    static QString noTrashForOldVersion();
    static QString oldVersionNotKept(const QString& why);
    static QString sharedTarget(const QByteArray& target);
    // strerror(err) as the C library words it.
    static QString systemError(int err);
};

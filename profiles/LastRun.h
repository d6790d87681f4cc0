// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QSet>
#include <QString>

// How the last unattended run (ordovin-sync) of a profile went, as it keeps
// it for the window and the notice of a failed run. A run is recorded when
// it starts (finished invalid) and again at its end, so that a run that
// was killed is not taken for the one before it.
struct LastRun {
    QString profile;
    bool fromLeft = true;
    QDateTime started;
    QDateTime finished; // invalid while the run goes on, or when it never ended
    int exitCode = 0;
    int planned = 0; // files the search selected
    int copied = 0;
    int notCopied = 0; // refused or not begun, conflicts not yet reported included
    int trashed = 0;
    int notTrashed = 0;
    int unreadableFolders = 0;
    int conflicts = 0;      // all of them
    int knownConflicts = 0; // of these, reported by an earlier run and unchanged since
    QString firstFailure;   // "path — reason", or the message of bad input
    QString logFile;        // --log-file, absolute; empty when none was kept
    QString invocation;     // systemd's INVOCATION_ID of the run; empty outside systemd
    // The conflicts this run met, each as a ConflictMark: the next run
    // reports them again only when one of their files changed.
    QSet<QByteArray> conflictMarks;

    bool ended() const { return finished.isValid(); }
    bool failed() const { return !ended() || exitCode != 0; }

    QJsonObject toJson() const;
    static LastRun fromJson(const QJsonObject& json);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"
#include "shellops/ShellFailure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One file of a sync's plan and, after a real run, what became of it.
struct SyncFile {
    QByteArray source;
    QByteArray target;
    QByteArray relativePath; // below the source root
    qint64 bytes = 0;
    bool copied = false;
    QString reason; // why it was not copied; empty when it was or in a dry run
};

// One entry that exists only on the target side, moved to the trash by a
// mirror (a folder with all its content).
struct SyncTrash {
    QByteArray path;
    QByteArray relativePath; // below the target root; a folder's ends with "/"
    bool folder = false;
    bool trashed = false;
    QString reason; // why it was not moved; empty when it was or in a dry run
};

// What one sync planned and did, for the report and the exit code.
class SyncResult {
public:
    QString profile;
    Side from = Side::Left;
    QByteArray sourceRoot;
    QByteArray targetRoot;
    bool dryRun = false;
    QList<SyncFile> files;
    // Files of the very same time as their counterparts and another size:
    // never planned, each listed with its reason.
    QList<SyncFile> conflicts;
    bool mirror = false;
    QList<SyncTrash> trash;    // a mirror's, in tree order
    QStringList unreadable;    // "path — reason" of each folder that could not be read
    QString refusal;           // why nothing was copied at all; empty when the copy ran
    QStringList otherFailures; // failures of the copy that name no file of the plan
    // FIFOs, sockets and devices that differ: never copied, told once, no failure.
    QList<QByteArray> specialFiles; // below the source root
    bool stopAsked = false;         // SIGINT or SIGTERM came while the copy ran

    // Takes the copy's outcome: the files it started (from the first on)
    // and its failures, each tied to its file by target or source path.
    // stopped: the copy ended early on request.
    void takeCopyOutcome(int started, const ShellFailures& failures, bool stopped);
    // Takes the trash's outcome: the entries it started (from the first on;
    // none when a stopped run moved nothing) and its failures, each tied to
    // its entry by path.
    void takeTrashOutcome(int started, const ShellFailures& failures);

    qint64 plannedBytes() const;
    int copiedFiles() const;
    qint64 copiedBytes() const;
    int notCopiedFiles() const;
    int trashedEntries() const;
    int notTrashedEntries() const;
    // 0 when everything was copied or nothing was to do (or, in a dry run,
    // the plan stands); 1 when a file was not copied, the copy was refused
    // or stopped, a pair of files is a conflict or a folder could not be read.
    int exitCode() const;
};

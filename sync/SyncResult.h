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

// What one sync planned and did, for the report and the exit code.
class SyncResult {
public:
    QString profile;
    Side from = Side::Left;
    QByteArray sourceRoot;
    QByteArray targetRoot;
    bool dryRun = false;
    QList<SyncFile> files;
    QStringList unreadable;    // "path — reason" of each folder that could not be read
    QString refusal;           // why nothing was copied at all; empty when the copy ran
    QStringList otherFailures; // failures of the copy that name no file of the plan
    // FIFOs, sockets and devices that differ: never copied, told once, no failure.
    QList<QByteArray> specialFiles; // below the source root

    // Takes the copy's outcome: the files it started (from the first on)
    // and its failures, each tied to its file by target or source path.
    // stopped: the copy ended early on request.
    void takeCopyOutcome(int started, const ShellFailures& failures, bool stopped);

    qint64 plannedBytes() const;
    int copiedFiles() const;
    qint64 copiedBytes() const;
    int notCopiedFiles() const;
    // 0 when everything was copied or nothing was to do (or, in a dry run,
    // the plan stands); 1 when a file was not copied, the copy was refused
    // or a folder could not be read.
    int exitCode() const;
};

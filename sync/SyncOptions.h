// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"

#include <QString>
#include <QStringList>

// What one run of ordovin-sync is asked to do.
struct SyncOptions {
    QString profile; // the profile's name, matched exactly
    // Without a stored profile: the two folders and the file-name filter.
    QString left;
    QString right;
    QString filter;
    Side from = Side::Left;     // the side that "suchen" searches and "kopieren" copies from
    bool dryRun = false;        // list the plan, copy nothing
    bool allowNewer = false;    // "neuere Dateien mit älteren überschreiben"
    bool allowReadOnly = false; // "schreibgeschützte Dateien überschreiben"
    bool hidden = false;        // hidden files and folders take part
    bool json = false;          // one JSON document on standard output
    // What a run tells besides the failures: only these (-q), the summary
    // (the default), or also each entry as it is done (-v).
    enum class Verbosity : quint8 { Quiet, Normal, Verbose };
    Verbosity verbosity = Verbosity::Normal;
    // After the copies, what exists only on the other side goes to the trash.
    bool mirror = false;
    // The most entries a mirror moves (--max-delete); more moves none. -1:
    // half of the entries the target holds.
    qint64 maxDelete = -1;
    // What becomes of a replaced file: the trash (the default), a folder of
    // versions (versionsFolder), or nothing (noVersions).
    QString versionsFolder;
    bool noVersions = false;
    QString logFile; // each run appended to it; empty: none
    // Left out for this run, beside the profile's own patterns.
    QStringList exclusions;

    // Instead of a run: the names of the stored profiles, one a line
    // (--list-profiles), or how the profile's last run went (--last-run).
    bool listProfiles = false;
    bool lastRun = false;
    // Instead of a run: the runs of the pair that changed something
    // (--runs), or the undo of one (--undo; undoRun 0: the newest not
    // undone), which dryRun only lists.
    bool runs = false;
    bool undo = false;
    qint64 undoRun = 0;

    bool withoutProfile() const { return profile.isEmpty(); }
    bool quiet() const { return verbosity == Verbosity::Quiet; }
    bool verbose() const { return verbosity == Verbosity::Verbose; }
};

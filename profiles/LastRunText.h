// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/LastRun.h"

#include <QStringList>

// The words for a profile's last unattended run, the same in the window's
// status line, in "ordovin-sync --last-run" and in the notice of a failed
// run.
class LastRunText {
public:
    // "Sicherung „Fotos“ vom 05.01.2026 02:30: nicht vollständig".
    static QString headline(const LastRun& run);
    // Its parts: when the run started, as the window writes times, and how
    // it ended ("nicht vollständig").
    static QString started(const LastRun& run);
    static QString outcome(const LastRun& run);
    // "10 von 12 Dateien kopiert, 2 nicht kopiert, …"; empty for a run
    // without counts (bad input, no end).
    static QString counts(const LastRun& run);
    // Where the messages of the run are: its log file or its journal;
    // empty when neither is known.
    static QString logHint(const LastRun& run);
    // The lines of the whole: headline, counts, the first failure, the hint.
    static QStringList lines(const LastRun& run);
    // A run of a systemd service that failed without leaving its record
    // (it never got that far): the headline and what to read.
    static QStringList withoutRecord(const QString& profile, const QString& invocation);
};

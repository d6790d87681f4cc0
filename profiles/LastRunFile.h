// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/LastRun.h"

#include <optional>

// Where the last unattended run of each profile is kept: one small file per
// profile in "last-run" of the program's state folder (StateFolder), the
// folders readable by the user alone. The sync writes it, the window and the
// notice of a failed run read it; no log is parsed for it.
class LastRunFile {
public:
    // The folder; empty when the system names no home.
    static QString folder();
    // The file of profile (its name made safe for a file name).
    static QString path(const QString& profile);
    // The record of profile; none when it is missing, unreadable or not a record.
    static std::optional<LastRun> read(const QString& profile);
    // Replaces the record of run.profile whole, making the folders where
    // missing. Throws OvnError when it cannot be written.
    static void write(const LastRun& run);
};

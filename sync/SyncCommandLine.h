// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sync/SyncOptions.h"

#include <QStringList>
#include <variant>

// Reads ordovin-sync's command line:
//   ordovin-sync PROFILE|--left DIR --right DIR [--filter REGEX]
//                --from left|right [-n|--dry-run] [-v|--verbose|-q|--quiet]
//                [--mirror [--max-delete N]] [--allow-newer] [--allow-read-only]
//                [--hidden] [--json] [--lang L] ...
//   ordovin-sync --list-profiles
//   ordovin-sync --last-run PROFILE
//   ordovin-sync PROFILE|--left DIR --right DIR --runs
//   ordovin-sync PROFILE|--left DIR --right DIR --undo [RUN] [--dry-run]
// as rsync users type them: short options join (-nv), "--" ends the
// options, and the value of any option that takes one is refused where it
// begins with "-" unless it is joined to it (--versions=-old).
class SyncCommandLine {
public:
    // The options of a run, or the exit code when the program ends here:
    // 0 after --help or --version (printed on standard output), 2 after a
    // message about arguments it cannot take.
    static std::variant<SyncOptions, int> parse(const QStringList& args);
};

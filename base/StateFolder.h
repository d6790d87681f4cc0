// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The per-user folder of what the programs keep about their runs (the last
// run of each profile), apart from the settings: it tells of this computer.
class StateFolder {
public:
    // Where the folder is: "Ordovin" in the user's state folder
    // ($XDG_STATE_HOME, ~/.local/state), on Windows "…\Local\qelbix\Ordovin"
    // (not roaming: the runs were on this computer). The disk is not looked
    // at; empty when the system names no such folder.
    static QString path();
};

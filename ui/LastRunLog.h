// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/LastRun.h"

class QWidget;

// The log of a profile's last unattended run, shown: its log file in the
// desktop's viewer for it, or the run's part of the systemd journal in a
// list of its own.
class LastRunLog {
public:
    static void show(QWidget* parent, const LastRun& run);
};

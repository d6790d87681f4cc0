// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shellops/ShellFailure.h"

#include <QByteArray>
#include <QList>

// One file of a copy: where it comes from, where it goes, and what the
// comparison saw at the target. The copy looks at the disk again before it
// replaces anything; what it finds then must still fit.
struct CopyItem {
    enum Expect {
        TargetAbsent, // no counterpart: the copy never replaces a file that appears meanwhile
        TargetPresent // a counterpart to replace, within the rules
    };
    QByteArray source;
    QByteArray target;
    Expect expect = TargetPresent;
    // The source's size as the comparison saw it, for the progress only;
    // -1 when not known.
    qint64 bytes = -1;
};

// The switches that decide which existing targets a copy may replace.
struct CopyRules {
    bool allowNewerFiles = false;  // a target newer than its source
    bool allowOverwriteWP = false; // a target without any write permission bit
};

// Every source of the plan whose target is also the target of another
// source, with the reason; empty when each target has one source.
ShellFailures sharedTargets(const QList<CopyItem>& items);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/CopyPlan.h"
#include "fileops/OperationFailure.h"

#include <QByteArray>

// The copy of one file on Windows, with the checks of the copy on Linux:
// the disk is looked at again right before the target is replaced (a target
// that appeared, changed since the search, is newer or read-only is kept, as
// is a target whose source changed while it was copied); the copy is written
// to a temporary beside the target, flushed, and then takes the target's
// place in one step, so that the target's name never stands empty; the old
// version goes to the recycle bin first (or into the folder of versions),
// and where the drive has no recycle bin the target is not replaced. The
// copy keeps the source's last-write time and attributes. No link or
// junction below the root is followed. Paths are UTF-8, taken past 260
// characters (LongPath).
class WindowsFileCopier {
public:
    WindowsFileCopier(QByteArray targetRoot, const CopyRules& rules);

    // Whether the target root is (still) a folder.
    bool rootPresent() const;
    // Copies item's source to its target; false with *failure filled when
    // the target was left as it was.
    bool copy(const CopyItem& item, OperationFailure* failure) const;

private:
    QByteArray m_root;
    CopyRules m_rules;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"
#include "fileops/CopyPlan.h"
#include "fileops/TrashPlan.h"

#include <vector>

class FolderRecords;
class RowPairTree;
struct RowPair;

// What the window's commands do with the rows it has read, planned by the
// walk over them (PairWalk over TreePairs): the copy of a side's selection,
// what a side holds alone, and moving rows to the trash.
class TreePlans {
public:
    TreePlans(const RowPairTree& rows, const FolderRecords& records);

    // The copy of from's selected files to the other side, each to where the
    // walk sends it (PlanItems::copyTarget). Throws OvnError when an older
    // file would replace a newer one while allowNewer is off (naming the
    // first in tree order) and when a file lies below a folder that could
    // not be read; nothing is to be copied then.
    CopyPlan planCopy(Side from, bool allowNewer) const;
    // What exists on side alone, each entry as high up as it can go whole, in
    // tree order (WholeTracker): files opposite a placeholder, and folders
    // opposite a placeholder folder whose content on side was read whole. A
    // folder that holds entries the settings leave out, or one below which
    // something could not be read or entered, is not listed; what it holds
    // is, as far as it was read. A folder not read yet counts as whole (a
    // search reads every folder). Nothing opposite a folder that listed
    // nothing at all, nor opposite a name that vanished (MirrorGuards).
    std::vector<RowPair*> oneSideOnlyRows(Side side) const;
    // Moving rows of side (files and folders) to the trash, each as the
    // comparison saw it, below side's root as it was searched; a folder that
    // exists on side alone with what the search saw in it.
    TrashPlan planTrash(Side side, const std::vector<RowPair*>& rows) const;
    // How many entries side holds, as far as it was read.
    qint64 entriesRead(Side side) const;

private:
    TrashItem trashItemOf(Side side, const RowPair* row) const;
    void addInside(Side side, const RowPair* folder, TrashItem& item) const;

    const RowPairTree& m_rows;
    const FolderRecords& m_records;
};

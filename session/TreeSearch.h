// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ScanSettings.h"
#include "catalogue/Side.h"

#include <chrono>
#include <memory>

class FolderRecords;
class PairWalk;
class RowPairTree;
class SearchProgress;
class SideScanner;
class TreePairs;
class TreeSelection;

// "suchen": the walk over the rows (PairWalk over TreePairs), which reads
// every folder of both sides not read yet into them, each side ahead on a
// thread of its own; it selects on its side every file that is to be copied
// (FileRules: the orphans and the newer ones) with their counterparts. The
// rows are announced as one reset at its end, and the selection is replaced
// only once every folder is read.
class TreeSearch {
public:
    TreeSearch(Side side, RowPairTree& rows, FolderRecords& records, TreeSelection& selection,
               SideScanner& scanner, const PerSide<ScanSettings>& scan, SearchProgress* progress);
    ~TreeSearch();

    // Goes on for about budget (a folder at least; max: to the end) and
    // returns true once the search has ended, with result() as
    // ComparisonSession::search returns it. Throws OvnError for an error of
    // the file-name filter; the search has ended then. Waiting for the disk
    // counts in the budget, so a slice never waits much longer.
    bool advance(std::chrono::milliseconds budget);
    // The number of files selected on the side, or -1 when the search was
    // cancelled or has not ended.
    int result() const { return m_result; }

private:
    class Selecting;
    void end();

    const Side m_side;
    RowPairTree& m_rows;
    TreeSelection& m_selection;
    SearchProgress* m_progress;
    std::unique_ptr<TreePairs> m_pairs;
    std::unique_ptr<Selecting> m_selecting;
    std::unique_ptr<PairWalk> m_walk;
    int m_result = -1;
    bool m_ended = false;
};

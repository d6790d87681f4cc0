// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"
#include "session/RowData.h"

#include <memory>
#include <vector>

struct RowPair;

// Ends a row pair made by a RowPairPool; the pool keeps its memory.
struct RowPairRelease {
    void operator()(RowPair* pair) const;
};
using RowPairPtr = std::unique_ptr<RowPair, RowPairRelease>;

// Row n of the left tree and row n of the right tree: one node seen from
// both sides, so the two trees stay in step by construction.
struct RowPair {
    RowPair* parent = nullptr;
    int row = 0; // position among the parent's children
    // Children from this position on are files, which never have children:
    // a view laying out a large folder learns it without reading them.
    int firstFileRow = 0;
    std::vector<RowPairPtr> children;
    PerSide<RowData> entry;
    PerSide<bool> hasChildren; // shows an expand button before loading
    PerSide<bool> selected;
    // The folder could not be read on one side or both: the pair has no
    // child rows, and nothing below it is selected or copied.
    bool unreadable = false;
    // The folder was not listed whole on that side: entries the settings
    // leave out, or not entered at all (a link back up the tree). Such a
    // folder is never taken as a whole.
    PerSide<bool> incomplete;

    bool loaded() const { return entry[Side::Left].loaded; }
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderStatus.h"
#include "catalogue/Side.h"
#include "session/RowData.h"
#include "session/RowPair.h"

#include <QByteArray>
#include <vector>

// One folder pair as a walk holds it on its way down: where its two folders
// are, what became of each, and its rows as the trees show them (equal files
// have none), either the window's row pair or rows of its own.
struct WalkFolder {
    // With a trailing separator; empty where the folder is not on that side.
    PerSide<QByteArray> paths;
    // What reading the folders found; nothing where a side has no folder.
    PerSide<FolderStatus> status;
    // The window's row pair, when the walk goes over the rows.
    RowPair* pair = nullptr;
    // Else its rows, read from the disk for the walk alone.
    std::vector<PerSide<RowData>> rows;
    // Its entries were read (a folder of the rows not opened yet: not).
    bool read = true;

    size_t size() const { return pair ? pair->children.size() : rows.size(); }
    const PerSide<RowData>& row(size_t at) const {
        return pair ? pair->children[at]->entry : rows[at];
    }
    RowPair* rowPair(size_t at) const { return pair ? pair->children[at].get() : nullptr; }
};

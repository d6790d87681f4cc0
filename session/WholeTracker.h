// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"
#include "fileops/TrashPlan.h"

#include <QByteArray>
#include <functional>
#include <vector>

struct RowPair;

// What exists on one side alone, each entry as high up as it can go whole,
// found folder by folder on the way down: a folder alone on that side whose
// every entry was listed (none left out by the settings, none that could not
// be read or entered) stands for all it holds; else what it holds stands on
// its own. What is found within such a folder is held until its end, when
// it is known whether the folder stands for it, and then told in the order
// it was found.
class WholeTracker {
public:
    // An entry found alone, or a folder that could not be read.
    struct Found {
        RowPair* pair = nullptr; // its row pair, where the rows are walked
        TrashItem item;          // with items: the entry as the search saw it
        bool unreadable = false;
        Side side = Side::Left; // of the folder that could not be read
        QByteArray path;        // of that folder, with a trailing separator
        int error = 0;
    };
    using Tell = std::function<void(Found&& found)>;

    // tell hears what is not held (any more). With items, each whole folder
    // holds what the search saw in it (TrashItem::inside).
    WholeTracker(Tell tell, bool items);

    // A folder alone on the side begins, listed whole or not; self stands
    // for it. contentSeen: its entries were read (a folder of the rows not
    // opened yet counts as whole, but what it holds is not known).
    void enter(Found self, bool whole, bool contentSeen);
    // The folder entered last ends: whole, it is told for all it holds, else
    // what it holds is.
    void leave();
    // Something found on the way: held by the innermost whole folder alone,
    // else told at once.
    void found(Found found);

private:
    struct Folder {
        Found self;
        bool whole = true;
        bool contentSeen = true;
        std::vector<Found> held;
        int holderBefore = -1;
    };

    Tell m_tell;
    const bool m_items;
    std::vector<Folder> m_folders;
    int m_holder = -1; // the innermost folder that was whole when it began
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/WholeTracker.h"

#include <utility>

// Keeps the folders being walked as a stack, so each enter needs its leave, innermost first. Finds
// wait in the innermost folder that began whole; a folder that turns out not whole spoils its
// parent too, and its finds move outwards until a whole folder absorbs them or m_tell hears them.
WholeTracker::WholeTracker(Tell tell, bool items) : m_tell(std::move(tell)), m_items(items) {}

void WholeTracker::enter(Found self, bool whole, bool contentSeen) {
    Folder& folder = m_folders.emplace_back();
    folder.self = std::move(self);
    folder.whole = whole;
    folder.contentSeen = contentSeen;
    folder.holderBefore = m_holder;
    if (whole)
        m_holder = int(m_folders.size()) - 1;
}

void WholeTracker::found(Found found) {
    if (m_holder >= 0)
        m_folders[size_t(m_holder)].held.push_back(std::move(found));
    else
        m_tell(std::move(found));
}

void WholeTracker::leave() {
    Folder done = std::move(m_folders.back());
    m_folders.pop_back();
    // Restored before anything is passed on, so that found() below reaches the outer holder and
    // not the folder just removed.
    m_holder = done.holderBefore;
    // Every folder in a folder alone on the side is alone there too.
    if (!m_folders.empty())
        m_folders.back().whole = m_folders.back().whole && done.whole;
    if (!done.whole) {
        for (Found& held : done.held)
            found(std::move(held));
        return;
    }
    // Whole: it stands for all it holds, which the move checks again.
    Found self = std::move(done.self);
    if (m_items) {
        TrashItem& item = self.item;
        item.contentSeen = done.contentSeen;
        item.inside.reserve(done.held.size());
        for (Found& held : done.held) {
            TrashItem& in = item.inside.emplace_back(std::move(held.item));
            // Keeps the bare name: "a/b/c" becomes "c".
            in.path = in.path.mid(in.path.lastIndexOf('/') + 1);
            item.entries += in.entries;
        }
    }
    found(std::move(self));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/TreeSelection.h"

#include "session/RowPairTree.h"
#include "session/TreePlans.h"

#include <algorithm>
#include <functional>

// Keeps each side's file and byte counts in step with the selection held by the rows. Single
// changes go to m_rows, whose signals come back to onAdded and onRemoved; there the counts move,
// and a selected file takes its counterpart along. Bulk changes clear both sides first, select the
// rows in one go and then set the counts outright.
TreeSelection::TreeSelection(RowPairTree& rows, const TreePlans& plans, QObject* parent)
    : QObject(parent), m_rows(rows), m_plans(plans) {
    connect(&m_rows, &RowPairTree::addedToSelection, this, &TreeSelection::onAdded);
    connect(&m_rows, &RowPairTree::removedFromSelection, this, &TreeSelection::onRemoved);
}

bool TreeSelection::select(Side side, RowPair* pair) {
    return m_rows.select(side, pair);
}

bool TreeSelection::deselect(Side side, RowPair* pair) {
    return m_rows.deselect(side, pair);
}

void TreeSelection::clear() {
    m_rows.clearSelection(Side::Left);
    m_rows.clearSelection(Side::Right);
    forget();
}

void TreeSelection::forget() {
    m_counts = {};
    // These sets hold plain row pointers, which must not outlive the rows.
    for (auto& folders : m_wholeFolders)
        folders.clear();
    m_oneSideOnly = {{false, false}};
}

void TreeSelection::onAdded(Side side, RowPair* pair) {
    // Selecting the partner below comes back here through the same signal; without this guard it
    // would be counted a second time.
    if (m_mirroring)
        return;
    m_mirroring = true;
    const RowData& entry = pair->entry[side];
    if (entry.isCounted()) {
        m_counts[side].files += 1;
        m_counts[side].bytes += entry.bytes;
        const Side other = opposite(side);
        const RowData& partner = pair->entry[other];
        if (partner.color != EntryColor::Placeholder) {
            // The mirrored row's size counts on its own side, so each side's
            // sum is the size of its selected files and never goes negative.
            const bool added = m_rows.select(other, pair);
            m_counts[other].files = m_rows.selectedCount(other);
            // A partner selected earlier already has its bytes in the sum, so only a newly added
            // one counts.
            if (added && partner.isCounted())
                m_counts[other].bytes += partner.bytes;
        }
    }
    m_mirroring = false;
    if (!m_quiet)
        emit countsChanged(side);
}

void TreeSelection::onRemoved(Side side, RowPair* pair) {
    const RowData& entry = pair->entry[side];
    if (!entry.isCounted())
        return;
    SelectionCount& c = m_counts[side];
    // A file count that would drop below zero resets both numbers; otherwise the bytes stop at 0,
    // so 100 less 150 gives 0.
    if (--c.files < 0)
        c = {};
    else
        c.bytes = std::max<qint64>(0, c.bytes - entry.bytes);
    if (!m_quiet)
        emit countsChanged(side);
}

std::vector<RowPair*> TreeSelection::selectedFiles(Side side) const {
    std::vector<RowPair*> rows;
    if (m_rows.selectedCount(side) == 0)
        return rows;
    RowPairTree::forEach(m_rows.root(), [&](RowPair* row) {
        if (row->selected[side] && row->entry[side].isCounted())
            rows.push_back(row);
    });
    return rows;
}

void TreeSelection::replace(const PerSide<std::vector<RowPair*>>& rows,
                            const PerSide<qint64>& bytes, bool quietly) {
    // The flag spans the clearing alone, whose removals reach onRemoved and would announce counts
    // about to be replaced.
    m_quiet = quietly;
    clear();
    m_quiet = false;
    for (Side side : {Side::Left, Side::Right}) {
        m_rows.selectRows(side, rows[side]);
        m_counts[side] = {m_rows.selectedCount(side), bytes[side]};
    }
}

int TreeSelection::selectOneSideOnly(Side side) {
    clear();
    const std::vector<RowPair*> rows = m_plans.oneSideOnlyRows(side);
    qint64 bytes = 0;
    for (const RowPair* row : rows)
        if (row->entry[side].isCounted())
            bytes += row->entry[side].bytes;
    m_rows.selectRows(side, rows);
    // Must follow clear(), which resets this flag and the folder set filled next.
    m_oneSideOnly[side] = true;
    for (const RowPair* row : rows)
        if (row->entry[side].isFolder())
            m_wholeFolders[side].insert(row);
    m_counts[side] = {
        int(std::count_if(rows.begin(), rows.end(),
                          [side](const RowPair* r) { return r->entry[side].isCounted(); })),
        bytes};
    // Folders are in this number but not in the counts: 2 folders and 3 files return 5, while
    // count() says 3 files.
    return int(rows.size());
}

std::vector<RowPair*> TreeSelection::selectedOneSideFolders(Side side) const {
    std::vector<RowPair*> rows;
    if (m_rows.selectedCount(side) == 0)
        return rows;
    const Side other = opposite(side);
    std::function<void(RowPair*)> visit = [&](RowPair* parent) {
        for (const auto& child : parent->children) {
            RowPair* row = child.get();
            const RowData& entry = row->entry[side];
            if (!entry.isFolder() || entry.name.isEmpty())
                continue;
            // A folder taken here is not entered, so nothing below it is listed as well; one
            // deselected since, or selected by hand, is searched further down.
            if (row->selected[side] && row->entry[other].name.isEmpty() &&
                m_wholeFolders[side].count(row))
                rows.push_back(row);
            else
                visit(row);
        }
    };
    visit(m_rows.root());
    return rows;
}

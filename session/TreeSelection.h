// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"
#include "session/SelectionCount.h"

#include <QObject>
#include <unordered_set>
#include <vector>

class RowPairTree;
class TreePlans;
struct RowPair;

// The selection of both trees with each side's counts. Selecting a file
// selects its counterpart too; the counts follow every change.
class TreeSelection : public QObject {
    Q_OBJECT
public:
    // plans: what a side holds alone, for selectOneSideOnly.
    TreeSelection(RowPairTree& rows, const TreePlans& plans, QObject* parent = nullptr);

    // select and deselect return false when nothing changed.
    bool select(Side side, RowPair* pair);
    bool deselect(Side side, RowPair* pair);
    // Empties both sides' selections and sets both counts to 0.
    void clear();
    const SelectionCount& count(Side side) const { return m_counts[side]; }
    // The selected real files of side (no folders, no placeholders), in tree order.
    std::vector<RowPair*> selectedFiles(Side side) const;

    // Selects on side, in place of both sides' selections, every entry that
    // exists there alone (TreePlans::oneSideOnlyRows): what a mirror would
    // move to the trash, for the window's trash command. Returns how many
    // were selected.
    int selectOneSideOnly(Side side);
    // side's selection was made by selectOneSideOnly (and perhaps changed
    // by hand since).
    bool selectedOneSideOnly(Side side) const { return m_oneSideOnly[side]; }
    // The folders among side's selection that exist there alone and were
    // chosen by selectOneSideOnly, topmost only (what lies below one goes
    // with it), in tree order. A folder selected by hand is no file to move.
    std::vector<RowPair*> selectedOneSideFolders(Side side) const;

    // In place of both sides' selections, as selecting each row in turn
    // would, without the announcement of each: rows of each side with the
    // bytes of their files. quietly: no countsChanged for the selection
    // left (the caller shows the counts).
    void replace(const PerSide<std::vector<RowPair*>>& rows, const PerSide<qint64>& bytes,
                 bool quietly);
    // The rows were emptied: nothing is selected any more.
    void forget();

signals:
    // The counts changed through a selection event of side: a row entered or
    // left its selection.
    void countsChanged(Side side);

private:
    void onAdded(Side side, RowPair* pair);
    void onRemoved(Side side, RowPair* pair);

    RowPairTree& m_rows;
    const TreePlans& m_plans;
    PerSide<SelectionCount> m_counts;
    // Folders chosen whole by selectOneSideOnly, while selected.
    PerSide<std::unordered_set<const RowPair*>> m_wholeFolders;
    PerSide<bool> m_oneSideOnly{{false, false}};
    bool m_mirroring = false; // a partner is being selected
    bool m_quiet = false;     // the counts are the caller's to show
};

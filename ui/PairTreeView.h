// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/RowPair.h"

#include <QTreeView>
#include <vector>

class RowPairTree;
class SideTreeModel;

// A tree view over one side of the row-pair tree. It keeps its selection in
// the row pairs (so selecting tens of thousands of rows stays linear) and
// applies presses and keys the way the main window expects: a plain press or
// a plain move first reports that a new selection starts, then selects.
// Keys as in file managers: arrows, Page, Home and End move (with Shift they
// extend, with Ctrl they move only the current row), Space selects, Ctrl+Space
// toggles, Right and Left open and close a folder or step into and out of it.
class PairTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit PairTreeView(QWidget* parent = nullptr);

    void setPairModel(SideTreeModel* model);
    RowPairTree* pairTree() const;
    Side side() const;

    // What a model reset forgets: the open folders, the row at the top, the
    // current row. Valid while no row is removed.
    struct State {
        std::vector<const RowPair*> expanded;
        const RowPair* top = nullptr;
        const RowPair* current = nullptr;
        RowPair* anchor = nullptr;
    };
    State state() const;
    // Opens, scrolls and marks as in state, without mirroring the openings.
    void restoreState(const State& state);

    // Opens every folder above the rows, and no other: what a search found
    // shows, the rest stays as it was.
    void expandAbove(const std::vector<RowPair*>& rows);
    // Makes the first of the rows in tree order the current row and scrolls
    // to it, unless it is in view already.
    void showFirstOf(const std::vector<RowPair*>& rows);

    // The row pair at a point of the viewport, or nullptr.
    RowPair* pairAt(const QPoint& viewportPos) const;
    QModelIndex indexOfPair(const RowPair* pair) const;

signals:
    // A plain left press or a plain move is about to select: the selections
    // of both sides start anew.
    void newSelectionStarts();
    // The Delete key: move the selected files to the trash.
    void deleteRequested();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void fitColumns(bool nameTakesTheRest);
    bool onExpandButton(const QModelIndex& index, const QPoint& pos) const;
    void selectRange(RowPair* from, RowPair* to);
    void moveTo(const QModelIndex& target, Qt::KeyboardModifiers modifiers);
    void openOrStepIn(Qt::KeyboardModifiers modifiers);
    void closeOrStepOut(Qt::KeyboardModifiers modifiers);

    SideTreeModel* m_model = nullptr;
    RowPair* m_anchor = nullptr;
    int m_dateWidth = 150; // what the date column keeps when there is room
    bool m_fitting = false;
};

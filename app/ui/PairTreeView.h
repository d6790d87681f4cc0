#pragma once

#include "app/RowPair.h"

#include <QTreeView>

class RowPairTree;
class SideTreeModel;

// A tree view over one side of the row-pair tree. It keeps its selection in
// the row pairs (so selecting tens of thousands of rows stays linear) and
// applies presses the way the main window expects: it first reports the
// press, then changes the selection.
class PairTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit PairTreeView(QWidget* parent = nullptr);

    void setPairModel(SideTreeModel* model);
    SideTreeModel* pairModel() const { return m_model; }
    RowPairTree* pairTree() const;
    Side side() const;

    // The row pair at a point of the viewport, or nullptr.
    RowPair* pairAt(const QPoint& viewportPos) const;
    QModelIndex indexOfPair(const RowPair* pair) const;

signals:
    // Sent before the press changes the selection.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void fitColumns(bool nameMayGiveWay);
    bool onExpandButton(const QModelIndex& index, const QPoint& pos) const;
    void selectRange(RowPair* from, RowPair* to);

    SideTreeModel* m_model = nullptr;
    RowPair* m_anchor = nullptr;
    int m_nameWidth = 300; // what the name column gets when there is room
    bool m_fitting = false;
};

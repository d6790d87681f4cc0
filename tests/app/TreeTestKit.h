#pragma once

#include "app/PairTreeView.h"
#include "app/RowPairTree.h"
#include "app/SideTreeModel.h"
#include "app/ovnmainfrm.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QtTest>

// Helpers to read and drive the two trees of the main window as a user would.
namespace treekit {

// Rows as shown: "name" plus the colour letter of a file (g, r, b, x for grey)
// or "/" for a folder, indented by depth; only expanded folders show children.
inline QStringList shownRows(PairTreeView* view) {
    QStringList out;
    for (QModelIndex i = view->model()->index(0, 0); i.isValid(); i = view->indexBelow(i)) {
        int depth = 0;
        for (QModelIndex p = i.parent(); p.isValid(); p = p.parent())
            ++depth;
        const TddNodeData& nd = SideTreeModel::pairOf(i)->nd[view->side()];
        QString tag;
        if (nd.isFolder())
            tag = QStringLiteral("/");
        else
            tag = QStringLiteral(":") + QString("grbx").at(int(nd.ndFarbcode));
        out << QString(depth * 2, u' ') + QString::fromUtf8(nd.ndDatName) + tag;
    }
    return out;
}

inline QModelIndex findRow(PairTreeView* view, const QString& name) {
    for (QModelIndex i = view->model()->index(0, 0); i.isValid(); i = view->indexBelow(i))
        if (i.data().toString() == name)
            return i;
    return {};
}

inline QPoint centre(PairTreeView* view, const QModelIndex& i) {
    view->scrollTo(i);
    return view->visualRect(i.siblingAtColumn(1)).center();
}

inline void click(PairTreeView* view, const QModelIndex& i,
                  Qt::KeyboardModifiers mods = Qt::NoModifier,
                  Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(view->viewport(), button, mods, centre(view, i));
}

inline void contextMenu(PairTreeView* view, const QModelIndex& i) {
    const QPoint pos = centre(view, i);
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, pos);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, pos);
    QContextMenuEvent e(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &e);
}

inline void closeMenus() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            m->close();
}

inline QStringList selectedNames(TovnMain& w, TreeSide side) {
    QStringList out;
    for (RowPair* p : w.rows().selectedRows(side))
        out << QString::fromUtf8(p->nd[side].ndDatName);
    out.sort();
    return out;
}

} // namespace treekit

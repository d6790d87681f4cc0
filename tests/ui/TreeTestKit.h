// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#pragma once

#include "DirFixture.h"
#include "ProfileFixture.h"
#include "RecordingPresenter.h"
#include "Settle.h"
#include "session/ComparisonSession.h"
#include "session/RowPairTree.h"
#include "ui/MainWindow.h"
#include "ui/PairTreeView.h"
#include "ui/SideTreeModel.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QtTest>

// Helpers to read and drive the two trees of the main window as a user would.
namespace treekit {

// Rows as shown: "name" plus the colour letter of a file (g, r, b, x for grey,
// c for a conflict)
// or "/" for a folder, indented by depth; only expanded folders show children.
inline QStringList shownRows(PairTreeView* view) {
    QStringList out;
    for (QModelIndex i = view->model()->index(0, 0); i.isValid(); i = view->indexBelow(i)) {
        int depth = 0;
        for (QModelIndex p = i.parent(); p.isValid(); p = p.parent())
            ++depth;
        const RowData& entry = SideTreeModel::pairOf(i)->entry[view->side()];
        QString tag;
        if (entry.isFolder())
            tag = QStringLiteral("/");
        else
            tag = QStringLiteral(":") + QString("grbxc").at(int(entry.color));
        out << QString(depth * 2, u' ') + QString::fromUtf8(entry.name) + tag;
    }
    return out;
}

inline PairTreeView* tree(MainWindow& w, Side side) {
    return ui<PairTreeView>(w, side == Side::Left ? "trv_Links" : "trv_Rchts");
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

// The middle of a row's expand arrow, left of its name.
inline QPoint arrowPoint(PairTreeView* view, const QModelIndex& i) {
    view->scrollTo(i);
    const QRect cell = view->visualRect(i.siblingAtColumn(0));
    return QPoint(cell.left() - view->indentation() / 2, cell.center().y());
}

// Whether the row shows an expand arrow, as the window's painted pixels
// show it (not as the view would draw it afresh).
inline bool showsArrow(PairTreeView* view, const QModelIndex& i) {
    const QPoint p = arrowPoint(view, i);
    QTest::qWait(20); // the pending paints reach the window
    QWidget* window = view->window();
    const QImage shot = view->screen()->grabWindow(window->winId()).toImage();
    const QPoint at = view->viewport()->mapTo(window, p);
    const QRect area(at.x() - 4, at.y() - 4, 9, 9); // inside the frame of a current row
    const QRgb background = shot.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.pixel(x, y) != background)
                return true;
    return false;
}

inline void click(PairTreeView* view, const QModelIndex& i,
                  Qt::KeyboardModifiers mods = Qt::NoModifier,
                  Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(view->viewport(), button, mods, centre(view, i));
    settle(view);
}

inline void contextMenu(PairTreeView* view, const QModelIndex& i) {
    const QPoint pos = centre(view, i);
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, pos);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, pos);
    QContextMenuEvent e(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &e);
    settle(view);
}

// Opens a choice list and clicks its entry, as the user would.
inline void choose(QComboBox* combo, int row) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QRect r = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QTRY_VERIFY(!view->window()->isVisible());
    settle(combo);
}

inline void closeMenus() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            m->close();
}

// A path below the fixture's left or right root, as DirFixture takes it.
inline QByteArray L(const QByteArray& rel) {
    return "L/" + rel;
}
inline QByteArray R(const QByteArray& rel) {
    return "R/" + rel;
}

// Two roots L and R in a temporary folder, a recording presenter, and the
// main window opened on one profile for the two roots.
struct TwoRoots {
    std::unique_ptr<DirFixture> fx;
    std::unique_ptr<RecordingPresenter> boxes;
    std::unique_ptr<MainWindow> w;

    void setUp() {
        fixture::resetConfigDir();
        fx = std::make_unique<DirFixture>();
        fx->dir("L");
        fx->dir("R");
        boxes = std::make_unique<RecordingPresenter>();
    }

    void tearDown() {
        w.reset();
        boxes.reset();
        fx.reset();
    }

    // Writes one profile for the two roots and opens the main window on it;
    // the window's models are checked as they change.
    void openWindow(const QString& filter = QStringLiteral(".*"),
                    const QStringList& exclusions = {}) {
        fixture::writeProfiles({{"P", QFile::decodeName(fx->path("L")),
                                 QFile::decodeName(fx->path("R")), filter, exclusions}});
        fixture::writeWindowState(QStringLiteral("<aktuellesProfil Value=\"0\"/>"));
        w = std::make_unique<MainWindow>();
        for (QAbstractItemModel* m : {ui<PairTreeView>(*w, "trv_Links")->model(),
                                      ui<PairTreeView>(*w, "trv_Rchts")->model()})
            new QAbstractItemModelTester(m, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                         w.get());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        settle(*w);
    }
};

inline QStringList selectedNames(MainWindow& w, Side side) {
    QStringList out;
    for (RowPair* p : w.session().rows().selectedRows(side))
        out << QString::fromUtf8(p->entry[side].name);
    out.sort();
    return out;
}

} // namespace treekit

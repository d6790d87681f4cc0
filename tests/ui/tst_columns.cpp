// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "TestEnv.h"
#include "TreeTestKit.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

using namespace treekit;

// The three columns of both trees at the window's default size and at a
// larger one: every header lies inside its tree, the name column takes the
// spare width and gives way first. Run offscreen and, for the screenshot, under a real X server.
class TestColumns : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    // The two references below bind to members of this object, so it must be declared before them;
    // they see whatever window and fixture setUp, openWindow and tearDown put there.
    TwoRoots roots;
    std::unique_ptr<DirFixture>& fx = roots.fx;
    std::unique_ptr<MainWindow>& w = roots.w;

    static bool onX11() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

    // What the user sees of the window: the X screen where there is one.
    QImage screenshot(const QString& name) {
        // Layout and paint events still queued are handled first, so the picture shows the current
        // column widths.
        QApplication::processEvents();
        QTest::qWait(onX11() ? 300 : 0); // let the X server draw what Qt sent
        QImage shot;
        if (onX11()) {
            const QRect frame = w->frameGeometry();
            shot = w->screen()
                       ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                       .toImage();
        } else {
            // Without an X screen the widget renders itself into the picture, which also works
            // offscreen.
            shot = w->grab().toImage();
        }
        // The platform name keeps the pictures of different runs apart: under X, "columns-default"
        // becomes columns-default-xcb.png.
        const QString dir = qEnvironmentVariable("OVN_SCREENSHOT_DIR", QDir::currentPath());
        shot.save(dir + QStringLiteral("/%1-%2.png").arg(name, QGuiApplication::platformName()));
        return shot;
    }

    // A header section's rectangle in window coordinates.
    QRect sectionInWindow(PairTreeView* view, int section) const {
        // The header gives section positions relative to its own viewport, so they are mapped to
        // the window before they can be compared with other widgets' rectangles.
        QHeaderView* h = view->header();
        const QRect r(h->sectionViewportPosition(section), 0, h->sectionSize(section), h->height());
        return QRect(h->viewport()->mapTo(w.get(), r.topLeft()), r.size());
    }

    // Compares each pixel with the top left one and stops at the first that differs. Two pixels
    // are cut off each side so that a section's border does not count as text, and clipping to the
    // image keeps pixel() within its range. Nothing left after that counts as no text.
    static bool hasText(const QImage& shot, const QRect& r) {
        // More than one colour: the caption is drawn, not an empty band.
        const QRect inside = r.adjusted(2, 2, -2, -2) & shot.rect();
        if (inside.isEmpty())
            return false;
        const QRgb first = shot.pixel(inside.topLeft());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (shot.pixel(x, y) != first)
                    return true;
        return false;
    }

    // A failing check returns from this helper only; the calling test is marked as failed but runs
    // on after the call.
    void checkAllColumnsInView(const QString& shotName) {
        const QImage shot = screenshot(shotName);
        // Widget geometry is in logical pixels, the image in device pixels. At a ratio of 2, a
        // section at x 100 and 50 wide is looked for at x 200, 100 wide.
        const qreal ratio = shot.devicePixelRatio();
        for (Side side : {Side::Left, Side::Right}) {
            PairTreeView* view = tree(*w, side);
            const QRect viewport(view->viewport()->mapTo(w.get(), QPoint(0, 0)),
                                 view->viewport()->size());
            for (int section = 0; section < 3; ++section) {
                const QRect r = sectionInWindow(view, section);
                // Only the horizontal edges count, since the header lies above the viewport. A
                // section that ends exactly at the viewport's right edge passes.
                QVERIFY2(r.left() >= viewport.left() && r.right() <= viewport.right(),
                         qPrintable(QStringLiteral("column %1 at %2..%3 outside %4..%5")
                                        .arg(section)
                                        .arg(r.left())
                                        .arg(r.right())
                                        .arg(viewport.left())
                                        .arg(viewport.right())));
                const QRect onShot(QPointF(r.topLeft() * ratio).toPoint(),
                                   QSizeF(r.size() * ratio).toSize());
                QVERIFY2(hasText(shot, onShot),
                         qPrintable(QStringLiteral("no caption drawn in column %1").arg(section)));
            }
            QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
            // Dates are never cut.
            const int dateText =
                view->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00"));
            QVERIFY(view->header()->sectionSize(1) > dateText);
        }
    }

private slots:
    // Runs before each test. The files must exist before the window opens and reads them. Their
    // names differ, so they make two rows: the long name in row 0 on the left, b.txt in row 1 on
    // the right.
    void init() {
        roots.setUp();
        fx->file("L/a-file-whose-name-is-far-too-long-for-the-name-column-of-the-tree.txt", T,
                 1234567);
        fx->file("R/b.txt", T, 99);
        roots.openWindow();
    }
    void cleanup() { roots.tearDown(); }

    void defaultSizeShowsAllColumns() {
        // With the variable set to any value, a run on another platform fails instead of passing
        // without a real screen.
        if (qEnvironmentVariableIsSet("OVN_EXPECT_X11"))
            QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QCOMPARE(w->size(), QSize(1010, 627));
        checkAllColumnsInView(QStringLiteral("columns-default"));
        // The name column gave way.
        QVERIFY(tree(*w, Side::Left)->header()->sectionSize(0) < 300);
    }

    // Up to 1920 x 1080: the names, which are cut, get the room; the date
    // and the size keep theirs.
    void largerWindowGivesTheNameTheRest() {
        w->resize(1400, 800);
        QTRY_COMPARE(w->size(), QSize(1400, 800));
        checkAllColumnsInView(QStringLiteral("columns-large"));
        for (Side side : {Side::Left, Side::Right}) {
            QHeaderView* h = tree(*w, side)->header();
            QCOMPARE(h->sectionSize(0), tree(*w, side)->viewport()->width() - 300);
            QCOMPARE(h->sectionSize(1), 150);
            QCOMPARE(h->sectionSize(2), 150);
            QCOMPARE(h->sectionViewportPosition(2) + h->sectionSize(2),
                     tree(*w, side)->viewport()->width());
        }
        // Back to the default size, the name column gives way again.
#ifdef Q_OS_WIN
        if (w->minimumSizeHint().width() > 1010)
            QSKIP("the style and fonts there make the window wider than 1010 at least");
#endif
        w->resize(1010, 627);
        QTRY_COMPARE(w->size(), QSize(1010, 627));
        checkAllColumnsInView(QStringLiteral("columns-default-again"));
    }

    // At 1920 x 1080 the names are cut no more than they must be.
    void fullHdGivesTheNamesTheRoom() {
        w->resize(1920, 1080);
        QTRY_COMPARE(w->size(), QSize(1920, 1080));
        checkAllColumnsInView(QStringLiteral("columns-full-hd"));
        for (Side side : {Side::Left, Side::Right}) {
            QHeaderView* h = tree(*w, side)->header();
            QCOMPARE(h->sectionSize(0), tree(*w, side)->viewport()->width() - 300);
            QVERIFY(h->sectionSize(0) > 600);
            QCOMPARE(h->sectionSize(1), 150);
        }
    }

    // A width the user gave the name column comes back when there is room.
    void theUsersNameWidthIsKept() {
        // The window is enlarged first so that the name column has room for the width set next.
        w->resize(1400, 800);
        QTRY_COMPARE(w->size(), QSize(1400, 800));
        PairTreeView* view = tree(*w, Side::Left);
        QHeaderView* h = view->header();
        // 260 differs from the 300 the column otherwise gets at this size, so the last check can
        // tell a remembered width from the default.
        h->resizeSection(0, 260);
        QCOMPARE(h->sectionViewportPosition(2) + h->sectionSize(2), view->viewport()->width());
        w->resize(1010, 627);
        QTRY_COMPARE(w->size(), QSize(1010, 627));
        QTRY_VERIFY(h->sectionSize(0) < 260);
        w->resize(1400, 800);
        QTRY_COMPARE(h->sectionSize(0), 260);
        QCOMPARE(h->sectionViewportPosition(2) + h->sectionSize(2), view->viewport()->width());
    }

    void aNameTheColumnCutsShowsInATooltip() {
        PairTreeView* view = tree(*w, Side::Left);
        const QModelIndex longName = view->model()->index(0, 0);
        const QPoint pos = view->visualRect(longName).center();
        QHelpEvent e(QEvent::ToolTip, pos, view->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(view->viewport(), &e);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), longName.data().toString() + QStringLiteral("\nnur hier"));
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        // A name that fits is not repeated: the tooltip says what the row is.
        PairTreeView* right = tree(*w, Side::Right);
        const QModelIndex shortName = right->model()->index(1, 0);
        QCOMPARE(shortName.data().toString(), QStringLiteral("b.txt"));
        const QPoint p2 = right->visualRect(shortName).center();
        QHelpEvent e2(QEvent::ToolTip, p2, right->viewport()->mapToGlobal(p2));
        QApplication::sendEvent(right->viewport(), &e2);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("nur hier"));
    }
};

OVN_TEST_MAIN_GUI(TestColumns)
#include "tst_columns.moc"

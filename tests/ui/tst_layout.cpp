// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "TestEnv.h"
#include "TreeTestKit.h"
#include "profiles/LastRunFile.h"
#include "ui/ElidedLabel.h"
#include "ui/ProfileDialog.h"
#include "ui/ProgramInfoDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTimer>

using namespace treekit;

// The main window at its default size and at 1920 x 1080, and its dialogs:
// every control is shown whole, inside its window, and none lies over
// another. Run offscreen and again under a real X server, which draws what
// a desktop draws; the screenshots are kept for a look by eye.
class TestLayout : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    TwoRoots roots;
    std::unique_ptr<DirFixture>& fx = roots.fx;
    std::unique_ptr<MainWindow>& w = roots.w;

    static bool onX11() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

    static void screenshot(QWidget* window, const QString& name) {
        QApplication::processEvents();
        QTest::qWait(onX11() ? 300 : 0); // let the X server draw what Qt sent
        QImage shot;
        if (onX11()) {
            const QRect frame = window->frameGeometry();
            shot = window->screen()
                       ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                       .toImage();
        } else {
            shot = window->grab().toImage();
        }
        const QString dir = qEnvironmentVariable("OVN_SCREENSHOT_DIR", QDir::currentPath());
        shot.save(dir + QStringLiteral("/%1-%2.png").arg(name, QGuiApplication::platformName()));
    }

    // What a user reads or operates: each is checked on its own.
    static bool isControl(const QWidget* c) {
        if (qobject_cast<const QLabel*>(c))
            return !static_cast<const QLabel*>(c)->text().isEmpty() ||
                   !static_cast<const QLabel*>(c)->pixmap().isNull();
        // A header is a part of its tree (its columns: tst_columns).
        if (qobject_cast<const QHeaderView*>(c))
            return false;
        return qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QComboBox*>(c) ||
               qobject_cast<const QLineEdit*>(c) || qobject_cast<const QAbstractItemView*>(c) ||
               qobject_cast<const QPlainTextEdit*>(c) || qobject_cast<const QTabBar*>(c);
    }

    // The room a control needs to show itself whole: its text for labels
    // and buttons, the least it can do with for the rest.
    static QSize needed(const QWidget* c) {
        // A line that ends in "…" where it is too long: what it paints.
        if (auto* e = qobject_cast<const ElidedLabel*>(c))
            return QSize(e->fontMetrics().horizontalAdvance(e->shownText()),
                         e->fontMetrics().height());
        if (auto* l = qobject_cast<const QLabel*>(c); l && l->wordWrap())
            return QSize(0, l->heightForWidth(l->width()));
        if (auto* b = qobject_cast<const QPushButton*>(c)) {
            // Its text and image with the style's margins, without the
            // width a style gives every button with text.
            QStyle* style = b->style();
            const int frame = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                                   style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
            const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            return QSize(b->fontMetrics().horizontalAdvance(b->text()) + icon + frame,
                         qMax(b->fontMetrics().height(), b->iconSize().height()));
        }
        if (qobject_cast<const QLabel*>(c) || qobject_cast<const QAbstractButton*>(c))
            return c->sizeHint();
        return c->minimumSizeHint().expandedTo(QSize(0, 0));
    }

    static QString describe(const QWidget* c, const QRect& r) {
        QString text;
        if (auto* l = qobject_cast<const QLabel*>(c))
            text = l->text();
        else if (auto* b = qobject_cast<const QAbstractButton*>(c))
            text = b->text();
        return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
            .arg(c->objectName().isEmpty() ? c->metaObject()->className() : c->objectName(), text)
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height());
    }

    // Every shown control lies inside each of its parents, has the room it
    // needs, and covers no other one.
    static void checkControls(QWidget* window) {
        QApplication::processEvents();
        QList<QPair<const QWidget*, QRect>> shown;
        for (QWidget* c : window->findChildren<QWidget*>()) {
            if (c->window() != window || !c->isVisibleTo(window) || !isControl(c))
                continue;
            // Inside every parent, up to the window.
            for (const QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
                const QRect inParent(c->mapTo(p, QPoint(0, 0)), c->size());
                QVERIFY2(p->rect().contains(inParent),
                         qPrintable(describe(c, inParent) + " reaches out of " + p->objectName() +
                                    QStringLiteral(" %1x%2").arg(p->width()).arg(p->height())));
                if (p == window)
                    break;
            }
            const QSize need = needed(c);
            const QRect r(c->mapTo(window, QPoint(0, 0)), c->size());
            QVERIFY2(
                c->width() >= need.width() && c->height() >= need.height(),
                qPrintable(describe(c, r) +
                           QStringLiteral(" needs %1x%2").arg(need.width()).arg(need.height())));
            shown.append({c, r});
        }
        QVERIFY(shown.size() > 5);
        for (int i = 0; i < shown.size(); ++i) {
            for (int j = i + 1; j < shown.size(); ++j) {
                const auto& [a, ra] = shown[i];
                const auto& [b, rb] = shown[j];
                if (a->isAncestorOf(b) || b->isAncestorOf(a))
                    continue;
                QVERIFY2(!ra.intersects(rb),
                         qPrintable(describe(a, ra) + " overlaps " + describe(b, rb)));
            }
        }
    }

    // Opens a dialog of the main window, checks and pictures it, closes it.
    void checkDialog(QDialog* dialog, const QString& name) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        checkControls(dialog);
        screenshot(dialog, name);
        dialog->reject();
    }

private slots:
    void init() {
        roots.setUp();
        // 1502 files of 1,530,000,008 bytes on the left: the longest count of the issue.
        fx->dir("L/viele");
        for (int i = 0; i < 1502; ++i)
            fx->file("L/viele/f" + QByteArray::number(i), T, i == 0 ? 29'000'008 : 1'000'000);
        fx->file("L/a-file-whose-name-is-longer-than-the-name-column-of-the-tree.txt", T, 1);
        fx->file("R/b.txt", T, 99);
        roots.openWindow();
        // A copy first, so that the line under the trees says what it did.
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindRchts"), Qt::LeftButton);
        settle(*w);
        roots.boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyRghtToLeft"), Qt::LeftButton);
        settle(*w);
        QVERIFY(ui<QLabel>(*w, "lab_Status")->text().startsWith("1 Datei kopiert (99 Bytes) in "));
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(),
                 QStringLiteral("Ausgewählt: 1.503 Dateien, 1.530.000.009 Bytes"));
    }
    void cleanup() { roots.tearDown(); }

    void defaultSize() {
        if (qEnvironmentVariableIsSet("OVN_EXPECT_X11"))
            QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QCOMPARE(w->size(), QSize(1010, 627));
        checkControls(w.get());
        screenshot(w.get(), QStringLiteral("layout-default"));
        // The top and bottom panels keep their heights; the trees take the rest.
        QCOMPARE(ui<QWidget>(*w, "pan_Oben")->height(), 128);
        QCOMPARE(ui<QWidget>(*w, "pan_Unten")->height(), 66);
        QCOMPARE(ui<QWidget>(*w, "pan_Client")->height(), 627 - 128 - 66);
        QCOMPARE(ui<QPushButton>(*w, "bbt_Beenden")->size(), QSize(98, 30));
        QCOMPARE(ui<QPushButton>(*w, "bbt_FindLinks")->size(), QSize(106, 30));
    }

    void fullHd() {
        w->resize(1920, 1080);
        QTRY_COMPARE(w->size(), QSize(1920, 1080));
        checkControls(w.get());
        screenshot(w.get(), QStringLiteral("layout-large"));
        QCOMPARE(ui<QWidget>(*w, "pan_Oben")->height(), 128);
        QCOMPARE(ui<QWidget>(*w, "pan_Client")->height(), 1080 - 128 - 66);
        // The buttons stay at the right edge, the trees share the width.
        const QWidget* quit = ui<QPushButton>(*w, "bbt_Beenden");
        QCOMPARE(quit->mapTo(w.get(), QPoint(quit->width(), 0)).x(), 1920 - 10);
        const int left = tree(*w, Side::Left)->width(), right = tree(*w, Side::Right)->width();
        QVERIFY2(qAbs(left - right) <= 2 + w->frameGeometry().width() - w->width(),
                 qPrintable(QStringLiteral("%1 and %2").arg(left).arg(right)));
        // Made large once, the window still shrinks back to its first size.
        w->resize(1010, 627);
        QTRY_COMPARE(w->size(), QSize(1010, 627));
        checkControls(w.get());
    }

    // A profile as a user has one, after "suchen" on the left: every
    // category of file, the folders that hold what was found opened, the
    // others marked where something differs in them. Its picture is the one
    // the README shows (docs/images, made under Xvfb).
    void everyCategoryAfterASearch() {
        roots.tearDown();
        roots.setUp();
        const time_t day = 24 * 3600;
        for (const char* d : {"Dokumente", "Fotos", "Fotos/2023", "Fotos/2024", "Projekte"}) {
            fx->dir(QByteArray("L/") + d);
            fx->dir(QByteArray("R/") + d);
        }
        fx->file("L/Dokumente/Brief an die Bank.odt", T + 3 * day, 24'576);
        fx->file("R/Dokumente/Brief an die Bank.odt", T, 22'010);
        fx->file("L/Dokumente/Haushaltsplan.ods", T, 18'944);
        fx->file("R/Dokumente/Haushaltsplan.ods", T + day, 19'456);
        fx->file("L/Dokumente/Lebenslauf.pdf", T, 131'072);
        fx->file("R/Dokumente/Lebenslauf.pdf", T, 98'304);
        fx->file("R/Dokumente/Steuer 2023.pdf", T, 402'113);
        for (int i = 1; i <= 4; ++i)
            fx->file("L/Fotos/2024/Urlaub-" + QByteArray::number(i).rightJustified(3, '0') + ".jpg",
                     T + 5 * day + i * 60, 3'000'000 + i * 117'000);
        fx->file("L/Fotos/2023/Geburtstag.jpg", T, 2'811'904);
        fx->file("R/Fotos/2023/Geburtstag.jpg", T, 2'811'904);
        fx->file("L/Projekte/Gartenhaus.dxf", T, 75'000);
        fx->file("R/Projekte/Gartenhaus.dxf", T + 2 * day, 75'000);
        fx->dir("L/Musik");
        fx->file("L/Musik/Lieblingslied.flac", T, 31'457'280);
        fx->file("L/Einkaufsliste.txt", T + day, 312);
        fx->file("R/Einkaufsliste.txt", T, 298);
        fx->file("L/Notizen.txt", T, 1'024);
        fx->file("R/Notizen.txt", T, 1'024);
        roots.openWindow();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(shownRows(tree(*w, Side::Left)),
                 (QStringList{"Dokumente/", "  Brief an die Bank.odt:g", "  Haushaltsplan.ods:r",
                              "  Lebenslauf.pdf:c", "  :x", "Fotos/", "  2023/", "  2024/",
                              "    Urlaub-001.jpg:b", "    Urlaub-002.jpg:b",
                              "    Urlaub-003.jpg:b", "    Urlaub-004.jpg:b", "Musik/",
                              "  Lieblingslied.flac:b", "Projekte/", "Einkaufsliste.txt:g"}));
        checkControls(w.get());
        screenshot(w.get(), QStringLiteral("ordovin-window"));
    }

    // The line about the last unattended run, longer than the room under
    // the trees: it ends in "…", the whole is its tooltip.
    void longLastRunLine() {
        roots.tearDown();
        roots.setUp();
        fx->file("L/a.txt", T, 1);
        LastRun run;
        run.profile = QStringLiteral("P");
        run.started = run.finished = QDateTime::currentDateTimeUtc();
        run.exitCode = 1;
        run.planned = run.copied = 1502;
        run.notCopied = 1;
        run.firstFailure = QStringLiteral("Fotos/2024/Urlaub an der Ostsee/Strandkorb am Abend.jpg"
                                          " — gleiche Zeit, andere Größe");
        LastRunFile::write(run);
        roots.openWindow();
        const auto* line = ui<ElidedLabel>(*w, "lab_LastRun");
        QVERIFY(line->isVisible());
        checkControls(w.get());
        QVERIFY2(line->shownText().endsWith(u'…') && line->shownText().size() > 20,
                 qPrintable(line->shownText()));
        QVERIFY2(line->text().endsWith(run.firstFailure), qPrintable(line->text()));
        QVERIFY2(line->toolTip().contains(run.firstFailure), qPrintable(line->toolTip()));
    }

    void dialogs() {
        checkDialog(ui<ProfileDialog>(*w, "dlgProfile"), QStringLiteral("layout-profiles"));
        checkDialog(ui<ProgramInfoDialog>(*w, "dlgProgramInfo"), QStringLiteral("layout-info"));
    }
};

OVN_TEST_MAIN_GUI(TestLayout)
#include "tst_layout.moc"

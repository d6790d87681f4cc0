// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "PosixOnly.h"
#include "TestEnv.h"
#include "TreeTestKit.h"
#include "ui/Icons.h"
#include "ui/ProfileDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using namespace treekit;

// The two trees: loading, colours, lazy folders, mirroring, selection, search.
class TestTrees : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    // This has to stay the first member: the three references below are bound to its parts when
    // the test object is built.
    TwoRoots roots;
    // These are references to the smart pointers, not to what they hold. They stay valid when a
    // pointer is given a new object, as one test does with the window.
    std::unique_ptr<DirFixture>& fx = roots.fx;
    std::unique_ptr<RecordingPresenter>& boxes = roots.boxes;
    std::unique_ptr<MainWindow>& w = roots.w;

    // Paths are relative to the fixture's folder: L() is "L" itself and L("D/x") is "L/D/x". R()
    // does the same for the right side.
    QByteArray L(const QByteArray& rel = {}) const {
        return "L" + (rel.isEmpty() ? "" : "/" + rel);
    }
    QByteArray R(const QByteArray& rel = {}) const {
        return "R" + (rel.isEmpty() ? "" : "/" + rel);
    }

    // One size serves both sides, so the times alone decide how the pair compares. Tests that need
    // different sizes write the two files one by one.
    void both(const QByteArray& rel, time_t left, time_t right, off_t size = 10) {
        fx->file(L(rel), left, size);
        fx->file(R(rel), right, size);
    }

    // The window reads the disk as it opens, so a test lays out its files first. What it writes
    // after this call is seen at a later reading.
    void open(const QString& filter = QStringLiteral(".*")) { roots.openWindow(filter); }

private slots:
    // The expected sums have German digit grouping, such as 1.234.567. Without a fixed locale they
    // would depend on the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Each test gets a fresh pair of roots but no window yet, which leaves it free to choose the
    // files and the filter.
    void init() { roots.setUp(); }
    void cleanup() { roots.tearDown(); }

    void coloursAndPlaceholdersStandOpposite() {
        fx->file(L("a.txt"), T);
        both("b.txt", T + 100, T);
        both("c.txt", T, T + 100);
        both("same.txt", T, T);
        fx->file(R("z.txt"), T);
        fx->dir(L("OnlyLeft"));
        open();
        // In these lists "/" ends a folder, and the letter after the colon gives the state: b for
        // only here, g for newer, r for older, x for a placeholder. same.txt is in neither list,
        // since equal files get no row. Both lists have five entries, because rows stand opposite
        // each other.
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")),
                 (QStringList{"OnlyLeft/", "a.txt:b", "b.txt:g", "c.txt:r", ":x"}));
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Rchts")),
                 (QStringList{"/", ":x", "b.txt:r", "c.txt:g", "z.txt:b"}));
        QCOMPARE(ui<QGroupBox>(*w, "grb_LinkeSeite")->title(), QFile::decodeName(fx->path("L")));
        QCOMPARE(ui<QGroupBox>(*w, "grb_RechteSeite")->title(), QFile::decodeName(fx->path("R")));
        // The folder only on the left has no expand button opposite it.
        QVERIFY(ui<PairTreeView>(*w, "trv_Links")
                    ->model()
                    ->hasChildren(findRow(ui<PairTreeView>(*w, "trv_Links"), "OnlyLeft")));
        // A placeholder carries no name to search for, so it is reached by its position. Folders
        // come first, which puts the partner of OnlyLeft in row 0.
        QVERIFY(!ui<PairTreeView>(*w, "trv_Rchts")
                     ->model()
                     ->hasChildren(ui<PairTreeView>(*w, "trv_Rchts")->model()->index(0, 0)));
        // With nothing selected yet the label leaves out the byte sum altogether.
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(), QStringLiteral("Ausgewählt: 0 Dateien"));
        QVERIFY(boxes->boxes.isEmpty());
    }

    // The key to the colours stands in the window, in the rows' own colours.
    void legendShowsTheRowColours() {
        fx->file(L("a"), T);
        both("b", T + 100, T);
        // The times are equal and the sizes differ, 10 against 28, which makes this pair the
        // orange conflict.
        fx->file(L("c"), T, 10);
        fx->file(R("c"), T, 28);
        open();
        PairTreeView* left = ui<PairTreeView>(*w, "trv_Links");
        PairTreeView* right = ui<PairTreeView>(*w, "trv_Rchts");
        // Each entry ties a label to a row in that state. The grey one is row 0 on the right, the
        // placeholder opposite "a"; the red one is the right "b", whose partner is 100 seconds
        // newer.
        const struct {
            const char* label;
            QString text;
            QModelIndex row;
        } keys[] = {
            {"lab_LegendeBlau", "blau: nur hier", findRow(left, "a")},
            {"lab_LegendeGruen", "grün: neuer", findRow(left, "b")},
            {"lab_LegendeRot", "rot: älter", findRow(right, "b")},
            {"lab_LegendeGrau", "grau: fehlt hier", right->model()->index(0, 0)},
            {"lab_LegendeOrange", "orange: gleiche Zeit, andere Größe", findRow(left, "c")},
        };
        for (const auto& key : keys) {
            QLabel* label = ui<QLabel>(*w, key.label);
            QVERIFY2(label->isVisible(), key.label);
            QCOMPARE(label->text(), key.text);
            // The label is compared with the colour the model hands out and not with a fixed
            // value, so a changed palette passes as long as both change together.
            QCOMPARE(label->palette().color(QPalette::WindowText),
                     key.row.data(Qt::ForegroundRole).value<QBrush>().color());
        }
        QVERIFY(ui<QWidget>(*w, "pan_Legende")->toolTip().contains("„suchen“"));
    }

    void openingALeftOnlyFolderFillsPlaceholders() {
        fx->dir(L("D"));
        fx->file(L("D/x"), T);
        fx->dir(L("D/E"));
        open();
        // The folder exists on the left alone, yet opening it must also fill the right side, or
        // the rows below it would no longer stand opposite each other.
        ui<PairTreeView>(*w, "trv_Links")->expand(findRow(ui<PairTreeView>(*w, "trv_Links"), "D"));
        settle(*w);
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")),
                 (QStringList{"D/", "  E/", "  x:b"}));
        // The placeholders keep their kind: "  /" stands opposite the folder E and "  :x" opposite
        // the file x.
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Rchts")), (QStringList{"/", "  /", "  :x"}));
        QVERIFY(ui<PairTreeView>(*w, "trv_Rchts")
                    ->isExpanded(ui<PairTreeView>(*w, "trv_Rchts")->model()->index(0, 0)));
    }

    void equalFolderLosesExpandButtons() {
        fx->dir(L("Same"));
        fx->dir(R("Same"));
        both("Same/f", T, T);
        open();
        // The indexes are used again after the folder has been read. That works because its own
        // row stays in the model when it turns out equal.
        const QModelIndex left = findRow(ui<PairTreeView>(*w, "trv_Links"), "Same");
        const QModelIndex right = findRow(ui<PairTreeView>(*w, "trv_Rchts"), "Same");
        // Before the folder is read nothing is known about its contents, so both sides offer to
        // open it. The double click below causes the reading that finds just the equal file f.
        QVERIFY(ui<PairTreeView>(*w, "trv_Links")->model()->hasChildren(left));
        QVERIFY(ui<PairTreeView>(*w, "trv_Rchts")->model()->hasChildren(right));
        QTest::mouseDClick(ui<PairTreeView>(*w, "trv_Links")->viewport(), Qt::LeftButton, {},
                           centre(ui<PairTreeView>(*w, "trv_Links"), left));
        settle(*w);
        QVERIFY(!ui<PairTreeView>(*w, "trv_Links")->model()->hasChildren(left));
        QVERIFY(!ui<PairTreeView>(*w, "trv_Rchts")->model()->hasChildren(right));
        QVERIFY(!ui<PairTreeView>(*w, "trv_Links")->isExpanded(left));
        QVERIFY(!ui<PairTreeView>(*w, "trv_Rchts")->isExpanded(right));
    }

    // Both rows of a folder found equal lose the arrow the window shows,
    // whichever side opened it, also after a reload.
    void equalFolderLosesBothArrowsAtOnce_data() {
        QTest::addColumn<bool>("reloadFirst");
        QTest::addColumn<bool>("fromRight");
        QTest::addColumn<bool>("byArrow");
        // With this set, the folder is first opened while its files differ, and they are made
        // equal afterwards. The reload then has to forget what the earlier reading found.
        QTest::addColumn<bool>("openedBefore");
        QTest::newRow("first load, left") << false << false << false << false;
        QTest::newRow("after a reload, right") << true << true << false << false;
        QTest::newRow("after a reload, left arrow") << true << false << true << false;
        QTest::newRow("opened, reload, right arrow") << true << true << true << true;
    }

    void equalFolderLosesBothArrowsAtOnce() {
        QFETCH(bool, reloadFirst);
        QFETCH(bool, fromRight);
        QFETCH(bool, byArrow);
        QFETCH(bool, openedBefore);
        fx->dir(L("Same"));
        fx->dir(R("Same"));
        // For a folder opened before, the right file starts 10 seconds newer. The difference keeps
        // the folder open on both sides until the time is corrected below.
        both("Same/f", T, openedBefore ? T + 10 : T);
        // A plain file gives the counter-check: showsArrow must say no for it, or the checks on
        // the folder would prove little.
        fx->file(L("z"), T);
        open();
        PairTreeView* left = tree(*w, Side::Left);
        PairTreeView* right = tree(*w, Side::Right);
        if (openedBefore) {
            left->expand(findRow(left, "Same"));
            settle(left);
            QVERIFY(right->isExpanded(findRow(right, "Same")));
            // From here on the two files are equal on disk, but the window learns of it just
            // through the reload.
            fx->setTime(R("Same/f"), T);
        }
        if (reloadFirst)
            QTest::mouseClick(ui<QPushButton>(*w, "bbt_Refresh"), Qt::LeftButton);
        settle(*w);
        PairTreeView* opened = fromRight ? right : left;
        // Both arrows have to be there before the click, also after the reload. Otherwise their
        // absence at the end could be left over from earlier.
        QVERIFY(showsArrow(left, findRow(left, "Same")));
        QVERIFY(showsArrow(right, findRow(right, "Same")));
        QVERIFY(!showsArrow(left, findRow(left, "z")));
        if (byArrow)
            QTest::mouseClick(opened->viewport(), Qt::LeftButton, {},
                              arrowPoint(opened, findRow(opened, "Same")));
        else
            QTest::mouseDClick(opened->viewport(), Qt::LeftButton, {},
                               centre(opened, findRow(opened, "Same")));
        settle(*w);
        QVERIFY(!showsArrow(left, findRow(left, "Same")));
        QVERIFY(!showsArrow(right, findRow(right, "Same")));
    }

    // A click on the arrow opens or closes the folder on both sides and
    // keeps the selection, which a search may have made.
    void theArrowOnlyExpands() {
        // The files differ by 10 seconds, so D holds something to show and can be opened and
        // closed repeatedly. The file "a" beside it carries the selection that has to survive.
        fx->dir(L("D"));
        fx->dir(R("D"));
        both("D/f", T + 10, T);
        both("a", T + 10, T, 5);
        open();
        PairTreeView* left = tree(*w, Side::Left);
        PairTreeView* right = tree(*w, Side::Right);
        click(left, findRow(left, "a"));
        QCOMPARE(selectedNames(*w, Side::Right), QStringList{"a"});
        // The three clicks open, close and open D again, so wasOpen is false, true, false. The
        // change of side shows that either arrow moves both trees, and D is open at the end.
        for (PairTreeView* view : {right, left, right}) {
            const bool wasOpen = view->isExpanded(findRow(view, "D"));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              arrowPoint(view, findRow(view, "D")));
            settle(*w);
            QCOMPARE(left->isExpanded(findRow(left, "D")), !wasOpen);
            QCOMPARE(right->isExpanded(findRow(right, "D")), !wasOpen);
            QCOMPARE(selectedNames(*w, Side::Left), QStringList{"a"});
            QCOMPARE(selectedNames(*w, Side::Right), QStringList{"a"});
            QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(),
                     QStringLiteral("Ausgewählt: 1 Dateien, 5 Bytes"));
        }
        // After a search as well.
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        // The names come sorted and not in row order: f lies in the folder above "a" but is listed
        // after it.
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"a", "f"}));
        QTest::mouseClick(left->viewport(), Qt::LeftButton, {},
                          arrowPoint(left, findRow(left, "D")));
        settle(*w);
        // D was open after the third click, so this click closes it, on the right as well.
        QVERIFY(!right->isExpanded(findRow(right, "D")));
        // f is now hidden in a closed folder and still counts as selected.
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"a", "f"}));
        // Beside the arrow the press is a plain click.
        click(left, findRow(left, "D"));
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"D"});
    }

    void openingOnTheRightOpensTheLeft() {
        fx->dir(L("D"));
        fx->dir(R("D"));
        both("D/f", T + 10, T);
        open();
        // The opening starts on the right this time. Together with the tests that start on the
        // left, this covers both directions of the mirroring.
        const QModelIndex right = findRow(ui<PairTreeView>(*w, "trv_Rchts"), "D");
        QTest::mouseDClick(ui<PairTreeView>(*w, "trv_Rchts")->viewport(), Qt::LeftButton, {},
                           centre(ui<PairTreeView>(*w, "trv_Rchts"), right));
        settle(*w);
        QVERIFY(ui<PairTreeView>(*w, "trv_Rchts")->isExpanded(right));
        QVERIFY(ui<PairTreeView>(*w, "trv_Links")
                    ->isExpanded(findRow(ui<PairTreeView>(*w, "trv_Links"), "D")));
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")), (QStringList{"D/", "  f:g"}));
        // Closing mirrors too, and reopening reads nothing from disk.
        ui<PairTreeView>(*w, "trv_Rchts")->collapse(right);
        settle(*w);
        QVERIFY(!ui<PairTreeView>(*w, "trv_Links")
                     ->isExpanded(findRow(ui<PairTreeView>(*w, "trv_Links"), "D")));
        // If reopening read the folder again, this file would appear as the blue row "new". The
        // list expected below is the same as before.
        fx->file(L("D/new"), T);
        ui<PairTreeView>(*w, "trv_Links")->expand(findRow(ui<PairTreeView>(*w, "trv_Links"), "D"));
        settle(*w);
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")), (QStringList{"D/", "  f:g"}));
    }

    void scrollingIsMirrored() {
        // Eighty rows are meant to be more than the view can show, so that both scroll bars have
        // room for the values 5 and 9. The right side gets as many placeholders.
        for (int i = 0; i < 80; ++i)
            fx->file(L(QByteArray("f") + QByteArray::number(i)), T);
        open();
        // The view lays its rows out when it gets to it (late on a busy machine).
        QTRY_VERIFY(ui<PairTreeView>(*w, "trv_Links")->verticalScrollBar()->maximum() > 5);
        ui<PairTreeView>(*w, "trv_Links")->verticalScrollBar()->setValue(5);
        // There is no settle() in between: the other scroll bar has to follow within the same
        // call.
        QCOMPARE(ui<PairTreeView>(*w, "trv_Rchts")->verticalScrollBar()->value(), 5);
        ui<PairTreeView>(*w, "trv_Rchts")->verticalScrollBar()->setValue(9);
        // Setting the right bar moves the left one as well, and the value stays at 9 without the
        // two views pushing each other on.
        QCOMPARE(ui<PairTreeView>(*w, "trv_Links")->verticalScrollBar()->value(), 9);
    }

    void rightClickOnFolderSelectsItAlone() {
        fx->dir(L("D"));
        fx->file(L("D/inside"), T);
        both("a", T + 10, T);
        both("b", T + 10, T);
        open();
        click(ui<PairTreeView>(*w, "trv_Links"), findRow(ui<PairTreeView>(*w, "trv_Links"), "a"));
        click(ui<PairTreeView>(*w, "trv_Links"), findRow(ui<PairTreeView>(*w, "trv_Links"), "b"),
              Qt::ControlModifier);
        // The clicks were made on the left; both files have partners, so the right side is
        // selected along with them.
        QCOMPARE(selectedNames(*w, Side::Right), (QStringList{"a", "b"}));
        // A right press on a selected file keeps the whole selection.
        contextMenu(ui<PairTreeView>(*w, "trv_Links"),
                    findRow(ui<PairTreeView>(*w, "trv_Links"), "b"));
        // The menu depends on the row: a file brings up mpuLinksFiles, a folder mpuLinksDirs.
        QVERIFY(ui<QMenu>(*w, "mpuLinksFiles")->isVisible());
        closeMenus();
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"a", "b"}));
        contextMenu(ui<PairTreeView>(*w, "trv_Links"),
                    findRow(ui<PairTreeView>(*w, "trv_Links"), "D"));
        QVERIFY(ui<QMenu>(*w, "mpuLinksDirs")->isVisible());
        closeMenus();
        // D was not part of the selection, so the right press replaces "a" and "b" with it. The
        // partners on the right lose their selection too.
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"D"});
        QVERIFY(selectedNames(*w, Side::Right).isEmpty());
        // "Ordner öffnen" acts on the row under the pop-up position.
        ui<QAction>(*w, "mpuLDExpand")->trigger();
        settle(*w);
        // The menu was closed before the action was triggered, so the place of the press has to
        // outlast the menu.
        QVERIFY(ui<PairTreeView>(*w, "trv_Links")
                    ->isExpanded(findRow(ui<PairTreeView>(*w, "trv_Links"), "D")));
    }

    void plainClickCountsFileAndPartner() {
        // The size has seven digits so that the digit grouping of the label is tested too.
        both("big.bin", T + 100, T, 1234567);
        fx->file(L("blue.txt"), T, 5);
        fx->dir(L("D"));
        open();
        click(ui<PairTreeView>(*w, "trv_Links"),
              findRow(ui<PairTreeView>(*w, "trv_Links"), "big.bin"));
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(),
                 QStringLiteral("Ausgewählt: 1 Dateien, 1.234.567 Bytes"));
        // The side that was not clicked shows the number of files without bytes.
        QCOMPARE(ui<QLabel>(*w, "lab_AnzRght")->text(), QStringLiteral("Ausgewählt: 1 Dateien"));
        QCOMPARE(selectedNames(*w, Side::Right), QStringList{"big.bin"});
        // A blue file selects nothing opposite; the plain click starts anew.
        click(ui<PairTreeView>(*w, "trv_Links"),
              findRow(ui<PairTreeView>(*w, "trv_Links"), "blue.txt"));
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(),
                 QStringLiteral("Ausgewählt: 1 Dateien, 5 Bytes"));
        // blue.txt has just a placeholder opposite, so the count on the right falls from 1 to 0
        // when the click drops big.bin.
        QCOMPARE(ui<QLabel>(*w, "lab_AnzRght")->text(), QStringLiteral("Ausgewählt: 0 Dateien"));
        QVERIFY(selectedNames(*w, Side::Right).isEmpty());
        // Folders and placeholders are selected but not counted.
        click(ui<PairTreeView>(*w, "trv_Links"), findRow(ui<PairTreeView>(*w, "trv_Links"), "D"));
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"D"});
        // The byte sum is shown although it is 0, since this is the side that was clicked. D
        // itself adds neither a file nor bytes.
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(),
                 QStringLiteral("Ausgewählt: 0 Dateien, 0 Bytes"));
    }

    void ctrlClicksAddAndRemove() {
        both("a", T + 10, T, 100);
        both("b", T + 10, T, 20);
        open();
        click(ui<PairTreeView>(*w, "trv_Links"), findRow(ui<PairTreeView>(*w, "trv_Links"), "a"));
        click(ui<PairTreeView>(*w, "trv_Links"), findRow(ui<PairTreeView>(*w, "trv_Links"), "b"),
              Qt::ControlModifier);
        // 100 and 20 bytes add up to 120.
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(),
                 QStringLiteral("Ausgewählt: 2 Dateien, 120 Bytes"));
        // The selection is asked directly here: the partners on the right are counted as files as
        // well.
        QCOMPARE(w->session().selection().count(Side::Right).files, 2);
        click(ui<PairTreeView>(*w, "trv_Links"), findRow(ui<PairTreeView>(*w, "trv_Links"), "a"),
              Qt::ControlModifier);
        // Taking "a" out again leaves 120 - 100 = 20 bytes.
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(),
                 QStringLiteral("Ausgewählt: 1 Dateien, 20 Bytes"));
        // The partner keeps its selection, and the sums never go negative.
        QCOMPARE(selectedNames(*w, Side::Right), (QStringList{"a", "b"}));
        click(ui<PairTreeView>(*w, "trv_Rchts"), findRow(ui<PairTreeView>(*w, "trv_Rchts"), "a"),
              Qt::ControlModifier);
        click(ui<PairTreeView>(*w, "trv_Rchts"), findRow(ui<PairTreeView>(*w, "trv_Rchts"), "b"),
              Qt::ControlModifier);
        // Both right files were selected as partners and are now removed by hand. A sum that began
        // at 0 and just took off 100 and 20 would end at -120; it has to end at 0.
        QCOMPARE(ui<QLabel>(*w, "lab_AnzRght")->text(),
                 QStringLiteral("Ausgewählt: 0 Dateien, 0 Bytes"));
        QVERIFY(w->session().selection().count(Side::Right).bytes >= 0);
    }

    void searchSelectsNewAndNewer() {
        fx->dir(L("Sub"));
        fx->dir(R("Sub"));
        // The four files cover the cases of a search from the left: only here and newer are taken,
        // older and equal are not. The sum is therefore 7 + 11 = 18 bytes.
        fx->file(L("Sub/new.txt"), T, 7);
        both("Sub/newer.txt", T + 100, T, 11);
        both("older.txt", T, T + 100, 3);
        both("same.txt", T, T, 3);
        open();
        // Copying waits for a search, so the button is disabled while the window has just loaded.
        QVERIFY(!ui<QPushButton>(*w, "bbt_CopyLeftToRght")->isEnabled());
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"new.txt", "newer.txt"}));
        // new.txt has no partner, so the right side has one selected file against two on the left.
        QCOMPARE(selectedNames(*w, Side::Right), QStringList{"newer.txt"});
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(),
                 QStringLiteral("Ausgewählt: 2 Dateien, 18 Bytes"));
        QCOMPARE(ui<QLabel>(*w, "lab_AnzRght")->text(), QStringLiteral("Ausgewählt: 1 Dateien"));
        QVERIFY(ui<QPushButton>(*w, "bbt_CopyLeftToRght")->isEnabled());
        // One search frees both directions, whichever side it was started from.
        QVERIFY(ui<QPushButton>(*w, "bbt_CopyRghtToLeft")->isEnabled());
        // Sub was closed before. The search opens it on both sides, because it holds files that
        // were selected.
        QVERIFY(ui<PairTreeView>(*w, "trv_Links")
                    ->isExpanded(findRow(ui<PairTreeView>(*w, "trv_Links"), "Sub")));
        QVERIFY(ui<PairTreeView>(*w, "trv_Rchts")
                    ->isExpanded(findRow(ui<PairTreeView>(*w, "trv_Rchts"), "Sub")));
        // The search may change the cursor and hold back repainting while it runs; both have to be
        // back to normal when it is done.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(ui<PairTreeView>(*w, "trv_Links")->updatesEnabled() &&
                ui<PairTreeView>(*w, "trv_Rchts")->updatesEnabled());
        // The right search selects the older file's newer counterpart.
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindRchts"), Qt::LeftButton);
        settle(*w);
        // older.txt is 100 seconds newer on the right. The new search replaces the earlier
        // selection, so newer.txt is gone from both sides.
        QCOMPARE(selectedNames(*w, Side::Right), QStringList{"older.txt"});
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"older.txt"});
    }

    // What the profile leaves out is neither shown nor searched, on either
    // side: a folder pattern takes folders of that name anywhere, not files.
    void searchLeavesOutWhatTheProfileExcludes() {
        for (const char* dir : {"node_modules", "src", "src/node_modules", "other"})
            fx->dir(L(dir));
        // other/node_modules is a file with the name of an excluded folder. It has to stay,
        // because the slash at the end of the pattern limits it to folders.
        for (const char* file : {"node_modules/lib.js", "src/node_modules/x.js", "src/main.c",
                                 "a.tmp", "src/b.tmp", "keep.txt", "other/node_modules"})
            fx->file(L(file), T, 5);
        // The right side holds nothing but excluded entries, so an exclusion applied to the left
        // alone would show up as additional rows there.
        fx->dir(R("node_modules"));
        fx->file(R("node_modules/old.js"), T, 5);
        fx->file(R("c.tmp"), T, 5);
        // "node_modules/" has to take the folder in the root and the one below src; "*.tmp" has to
        // take a.tmp as well as src/b.tmp.
        roots.openWindow(QStringLiteral(".*"), {"node_modules/", "*.tmp"});
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(selectedNames(*w, Side::Left),
                 (QStringList{"keep.txt", "main.c", "node_modules"}));
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")),
                 (QStringList{"other/", "  node_modules:b", "src/", "  main.c:b", "keep.txt:b"}));
        // All five rows on the right are placeholders: the right folder node_modules and c.tmp
        // have left no trace.
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Rchts")),
                 (QStringList{"/", "  :x", "/", "  :x", ":x"}));
        // Three files of 5 bytes each remain: keep.txt, main.c and the file node_modules.
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(),
                 QStringLiteral("Ausgewählt: 3 Dateien, 15 Bytes"));
        QVERIFY(roots.boxes->texts().isEmpty());
    }

    // The same time, another size: both rows in a colour of their own with
    // a tooltip that says why, skipped by "suchen", selected by a click.
    void conflictShowsOnBothSidesAndWaitsForTheUser() {
        fx->file(L("x"), T, 10);
        fx->file(R("x"), T, 28);
        both("newer", T + 100, T);
        fx->file(L("blue"), T);
        open();
        PairTreeView* left = ui<PairTreeView>(*w, "trv_Links");
        PairTreeView* right = ui<PairTreeView>(*w, "trv_Rchts");
        QCOMPARE(shownRows(left), (QStringList{"blue:b", "newer:g", "x:c"}));
        QCOMPARE(shownRows(right), (QStringList{":x", "newer:r", "x:c"}));
        // A set keeps equal colours once. "blue" is found on the left alone, "newer" gives green
        // and red, and "x" has the same colour on both sides, which makes four.
        QSet<QRgb> colours;
        for (PairTreeView* view : {left, right})
            for (const char* name : {"blue", "newer", "x"})
                if (const QModelIndex i = findRow(view, name); i.isValid())
                    colours << i.data(Qt::ForegroundRole).value<QBrush>().color().rgb();
        QCOMPARE(colours.size(), 4); // blue, green, red, and the conflict's own
        for (PairTreeView* view : {left, right}) {
            const QModelIndex x = findRow(view, "x");
            QVERIFY2(x.data(Qt::ToolTipRole)
                         .toString()
                         .startsWith(QStringLiteral("gleiche Zeit, andere Größe\nWelche der ")),
                     qPrintable(x.data(Qt::ToolTipRole).toString()));
            QVERIFY(!x.data(Qt::DecorationRole).value<QIcon>().isNull());
        }
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"blue", "newer"}));
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindRchts"), Qt::LeftButton);
        settle(*w);
        // Nothing qualifies from the right: "newer" is older there, "blue" does not exist there,
        // and the conflict is left out of this search too.
        QVERIFY(selectedNames(*w, Side::Right).isEmpty());
        // A click goes past what the search leaves out: the user may pick the conflict by hand,
        // and the partner is selected with it.
        click(left, findRow(left, "x"));
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"x"});
        QCOMPARE(selectedNames(*w, Side::Right), QStringList{"x"});
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(),
                 QStringLiteral("Ausgewählt: 1 Dateien, 10 Bytes"));
        boxes->answers = {MessagePresenter::Yes};
        ui<QAction>(*w, "mpuLFCopy")->trigger();
        settle(*w);
        // The right file had 28 bytes, so 10 shows that the left one has replaced it.
        QCOMPARE(QFileInfo(QFile::decodeName(fx->path(R("x")))).size(), qint64(10));
        // After the copy x is equal on both sides and loses its row. The other two rows stay as
        // they were.
        QCOMPARE(shownRows(left), (QStringList{"blue:b", "newer:g"}));
    }

    // The switch counts from the next reading on: a folder opened or a
    // search after ticking it lists the hidden file without "Neu einlesen".
    void hiddenSwitchTakesEffectAtTheNextReading_data() {
        QTest::addColumn<bool>("bySearch");
        QTest::newRow("search") << true;
        QTest::newRow("folder opening") << false;
    }

    void hiddenSwitchTakesEffectAtTheNextReading() {
        QFETCH(bool, bySearch);
        fx->dir(L("sub"));
        fx->dir(R("sub"));
        fx->file(L("sub/.secret.txt"), T, 3);
        fx->file(L("sub/plain.txt"), T, 3);
        open();
        QCheckBox* hidden = ui<QCheckBox>(*w, "cb_AllowHidden");
        // The click lands near the left edge at half height, where the box is drawn. The middle of
        // a wide widget may lie beside its text and would not switch it.
        QTest::mouseClick(hidden, Qt::LeftButton, {}, QPoint(5, hidden->height() / 2));
        QVERIFY(hidden->isChecked());
        PairTreeView* left = ui<PairTreeView>(*w, "trv_Links");
        if (bySearch) {
            QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
            settle(*w);
            // Both files exist on the left alone, so the search takes the hidden one along as soon
            // as it is listed.
            QCOMPARE(selectedNames(*w, Side::Left), (QStringList{".secret.txt", "plain.txt"}));
        } else {
            QTest::mouseClick(left->viewport(), Qt::LeftButton, {},
                              arrowPoint(left, findRow(left, "sub")));
            settle(*w);
        }
        // Both ways of reading the folder have to lead to the same rows.
        QCOMPARE(shownRows(left), (QStringList{"sub/", "  .secret.txt:b", "  plain.txt:b"}));
        // Unticked, the rows read meanwhile stay until the next reading.
        QTest::mouseClick(hidden, Qt::LeftButton, {}, QPoint(5, hidden->height() / 2));
        QCOMPARE(shownRows(left), (QStringList{"sub/", "  .secret.txt:b", "  plain.txt:b"}));
        // The refresh discards the rows read so far. The search after it reads sub again, now
        // without hidden files, and opens it.
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_Refresh"), Qt::LeftButton);
        settle(*w);
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(shownRows(left), (QStringList{"sub/", "  plain.txt:b"}));
    }

    // "Größe" of a folder row stays empty on both sides; files show theirs.
    void folderRowsShowNoSize() {
        fx->dir(L("Sub"));
        fx->dir(R("Sub"));
        fx->file(L("Sub/a"), T + 100, 1234);
        fx->file(R("Sub/a"), T, 1234);
        fx->dir(L("OnlyLeft"));
        fx->file(L("f"), T, 1234567);
        open();
        PairTreeView* left = ui<PairTreeView>(*w, "trv_Links");
        // Sub has to be open, or the walk over the visible rows below would not reach the file in
        // it.
        left->expand(findRow(left, "Sub"));
        settle(left);
        for (PairTreeView* view : {left, ui<PairTreeView>(*w, "trv_Rchts")}) {
            QStringList sizes;
            // indexBelow() follows the visible rows and enters open folders: OnlyLeft, Sub, Sub/a,
            // f. The walk stays in column 0, so the size is fetched from the sibling column.
            for (QModelIndex i = view->model()->index(0, 0); i.isValid(); i = view->indexBelow(i))
                sizes << i.siblingAtColumn(SideTreeModel::SizeColumn).data().toString();
            if (view == left)
                QCOMPARE(sizes, (QStringList{"", "", "1.234", "1.234.567"}));
            else
                QCOMPARE(sizes, (QStringList{"", "", "1.234", ""}));
        }
    }

    // Choosing another profile empties the rows: the counts say so, and
    // the copy buttons wait for the next search. A choice that cannot be
    // shown keeps the rows, and with them the copy buttons.
    void profileChoiceClearsCountsAndCopyButtons_data() {
        QTest::addColumn<bool>("otherShown");
        QTest::newRow("other profile shown") << true;
        QTest::newRow("other profile's folder missing") << false;
    }

    void profileChoiceClearsCountsAndCopyButtons() {
        QFETCH(bool, otherShown);
        both("a", T + 100, T, 2);
        fx->file(L("b"), T, 2);
        // QL exists in both cases and QR just in the first, so in the second case one missing
        // folder is enough to make the profile Q impossible to show.
        fx->dir("QL");
        if (otherShown)
            fx->dir("QR");
        // Two profiles are needed here, so the window is set up by hand and not through open().
        // The stored state selects index 0, which is P.
        fixture::writeProfiles(
            {{"P", QFile::decodeName(fx->path("L")), QFile::decodeName(fx->path("R")), ".*"},
             {"Q", QFile::decodeName(fx->path("QL")), QFile::decodeName(fx->path("QR")), ".*"}});
        fixture::writeWindowState(QStringLiteral("<aktuellesProfil Value=\"0\"/>"));
        w = std::make_unique<MainWindow>();
        w->show();
        settle(*w);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        // "a" is newer and "b" is only on the left, so 2 + 2 = 4 bytes are selected.
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(),
                 QStringLiteral("Ausgewählt: 2 Dateien, 4 Bytes"));
        QVERIFY(ui<QPushButton>(*w, "bbt_CopyLeftToRght")->isEnabled());

        // Messages from the start are dropped, so the count below covers just the change of
        // profile.
        boxes->clear();
        choose(ui<QComboBox>(*w, "cmb_SelectProfil"), 1);
        QCOMPARE(boxes->boxes.size(), otherShown ? 0 : 1);
        // The selection is emptied in both cases, also when the old rows stay.
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(), QStringLiteral("Ausgewählt: 0 Dateien"));
        QCOMPARE(ui<QLabel>(*w, "lab_AnzRght")->text(), QStringLiteral("Ausgewählt: 0 Dateien"));
        QVERIFY(selectedNames(*w, Side::Left).isEmpty());
        QCOMPARE(ui<QPushButton>(*w, "bbt_CopyLeftToRght")->isEnabled(), !otherShown);
        QCOMPARE(ui<QPushButton>(*w, "bbt_CopyRghtToLeft")->isEnabled(), !otherShown);
        // If Q cannot be shown, the rows of "a" and "b" stay. If it can, its two empty folders
        // give no rows at all.
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")).size(), otherShown ? 0 : 2);
    }

    void searchKeepsFoldersLoadedBefore() {
        fx->dir(L("Open"));
        fx->dir(L("Closed"));
        // Closed and Deep are never opened by hand, so the search has to read both levels itself
        // to reach b.
        fx->dir(L("Closed/Deep"));
        fx->file(L("Open/a"), T);
        fx->file(L("Closed/Deep/b"), T);
        open();
        ui<PairTreeView>(*w, "trv_Links")
            ->expand(findRow(ui<PairTreeView>(*w, "trv_Links"), "Open"));
        settle(*w);
        // Seen only after a reload: the search reads what was never opened.
        fx->file(L("Open/late"), T);
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        // Open/late is absent: Open was read before the file was written, and the search keeps
        // what it has already read.
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")),
                 (QStringList{"Closed/", "  Deep/", "    b:b", "Open/", "  a:b"}));
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Rchts")),
                 (QStringList{"/", "  /", "    :x", "/", "  :x"}));
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"a", "b"}));
    }

    // "suchen" opens only the folders that hold what it selected, shows the
    // first of it, and marks every folder with differences below it, so that
    // a folder opened by hand is known to hold something before it is.
    void searchShowsWhatItFound() {
        // Thirty folders with an older file each come first.
        QStringList older;
        for (int i = 0; i < 30; ++i) {
            // The number is padded to two digits, so that a00 to a29 sort in counting order and
            // take the rows 0 to 29.
            const QByteArray d = "a" + QByteArray::number(i).rightJustified(2, '0');
            fx->dir(L(d));
            fx->dir(R(d));
            // The left file is the older one. The folder therefore holds a difference, but nothing
            // that a search from the left would select.
            both(d + "/old.txt", T, T + 100, 3);
            older << QString::fromLatin1(d) + u'/';
        }
        fx->dir(L("Same"));
        fx->dir(R("Same"));
        both("Same/x", T, T);
        for (const char* d : {"Z", "Z/deep"}) {
            fx->dir(L(d));
            fx->dir(R(d));
        }
        fx->file(L("Z/deep/new.txt"), T, 7);
        open();
        PairTreeView* left = ui<PairTreeView>(*w, "trv_Links");
        PairTreeView* right = ui<PairTreeView>(*w, "trv_Rchts");
        // Not read yet, nothing is known below a folder.
        QCOMPARE(findRow(left, "a00").data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("a00"));
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"new.txt"});
        // The thirty folders have been read and still stay closed. Just Z and Z/deep are opened,
        // the way down to the selected file.
        QCOMPARE(shownRows(left), older + (QStringList{"Same/", "Z/", "  deep/", "    new.txt:b"}));
        // To the thirty folders come Same, Z, deep and the placeholder opposite new.txt, so there
        // are 34 rows on the right.
        QCOMPARE(shownRows(right).size(), older.size() + 4);

        // The first file found is the current row, in view on both sides.
        const QModelIndex found = findRow(left, "new.txt");
        QCOMPARE(left->currentIndex(), found);
        QVERIFY(left->viewport()->rect().contains(left->visualRect(found)));
        // The found row is the last one, below more than thirty others, so the view must have
        // scrolled down to show it.
        QVERIFY(left->verticalScrollBar()->value() > 0);
        QCOMPARE(right->verticalScrollBar()->value(), left->verticalScrollBar()->value());

        // Marked where something differs below, on both sides; "Same" holds
        // only equal files.
        const QIcon plain = OvnIcons::row({RowKind::FolderClosed});
        for (PairTreeView* view : {left, right}) {
            const auto mark = [view](const QModelIndex& i) {
                return i.data(Qt::AccessibleTextRole).toString();
            };
            const QModelIndex a00 = view->model()->index(0, 0);
            QCOMPARE(mark(a00), QStringLiteral("a00, enthält Unterschiede"));
            // Icons are compared by their cache key: copies of one icon share it, so a different
            // key means that the row was given another icon than the plain closed folder.
            QVERIFY(a00.data(Qt::DecorationRole).value<QIcon>().cacheKey() != plain.cacheKey());
            QCOMPARE(a00.data(Qt::ToolTipRole).toString(), QStringLiteral("enthält Unterschiede"));
            // Same follows the thirty folders in row 30, and Z comes after it in row 31.
            const QModelIndex same = view->model()->index(30, 0);
            QCOMPARE(mark(same), QStringLiteral("Same"));
            QCOMPARE(same.data(Qt::DecorationRole).value<QIcon>().cacheKey(), plain.cacheKey());
            QCOMPARE(mark(view->model()->index(31, 0)), QStringLiteral("Z, enthält Unterschiede"));
        }
    }

    void searchOnEqualSidesCountsNothing() {
        fx->dir(L("D"));
        fx->dir(R("D"));
        both("D/x", T, T);
        open();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindRchts"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(), QStringLiteral("Ausgewählt: 0 Dateien"));
        // The searched side shows its byte sum even at 0, while the other side shows just the
        // number of files.
        QCOMPARE(ui<QLabel>(*w, "lab_AnzRght")->text(),
                 QStringLiteral("Ausgewählt: 0 Dateien, 0 Bytes"));
        // The search counts as done although it found nothing, and that is what frees the buttons.
        QVERIFY(ui<QPushButton>(*w, "bbt_CopyLeftToRght")->isEnabled());
    }

    void searchEndsOnALinkLoop() {
        OVN_POSIX_ONLY("links made by symlink(): POSIX only");
        fx->dir(L("D"));
        fx->file(L("D/f"), T);
        // A link's target is taken from the folder the link lies in: ".." in D leads back to L,
        // and "." in R leads to R itself. A walk that entered either would come past the same
        // folder again and again.
        QCOMPARE(::symlink("..", fx->path(L("D/loop")).constData()), 0);
        QCOMPARE(::symlink(".", fx->path(R("self")).constData()), 0);
        open();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        // Links are entries of their own, never entered: copied as links.
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")),
                 (QStringList{"D/", "  f:b", "  loop:b", ":x"}));
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Rchts")),
                 (QStringList{"/", "  :x", "  :x", "self:b"}));
        // self exists on the right alone, so a search from the left does not select it.
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"f", "loop"}));
    }

    void badFilterOnLoadIsReportedOncePerSide_data() {
        QTest::addColumn<bool>("rightHasAFile");
        QTest::addColumn<int>("reports");
        QTest::newRow("both sides hold files") << true << 2;
        QTest::newRow("right side holds none") << false << 1;
    }

    void badFilterOnLoadIsReportedOncePerSide() {
        QFETCH(bool, rightHasAFile);
        QFETCH(int, reports);
        fx->file(L("f"), T);
        if (rightHasAFile)
            fx->file(R("g"), T);
        // The open bracket makes this an invalid regular expression, which shows up when the
        // filter is applied.
        open(QStringLiteral("(unclosed"));
        // A side reports the filter when it has a file to test it on. With an empty right side
        // there is one message, not two.
        QCOMPARE(boxes->boxes.size(), reports);
        QCOMPARE(boxes->boxes[0].caption, QStringLiteral("Ordovin — Fehler"));
        if (reports == 2)
            QCOMPARE(boxes->boxes[1].text, boxes->boxes[0].text);
    }

    void badFilterDuringSearchRestoresTheWindow() {
        fx->dir(L("D"));
        // The file lies below D and not in the root, so the search comes upon it while it reads
        // folders on its own.
        fx->file(L("D/f"), T);
        open(QStringLiteral("("));
        boxes->clear();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        // One failed search gives one message, counted after the messages of the loading were
        // cleared.
        QCOMPARE(boxes->boxes.size(), 1);
        // The search broke off half-way, and the cursor and the repainting of both trees still
        // have to be restored.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(ui<PairTreeView>(*w, "trv_Links")->updatesEnabled() &&
                ui<PairTreeView>(*w, "trv_Rchts")->updatesEnabled());
    }

    void missingRightRootKeepsPreviousTrees() {
        fx->file(L("a"), T);
        open();
        const QStringList before = shownRows(ui<PairTreeView>(*w, "trv_Links"));
        // The folder disappears after the window has read it, so the refresh meets a root that was
        // there before.
        QVERIFY(QDir(QFile::decodeName(fx->path("R"))).removeRecursively());
        boxes->clear();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_Refresh"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(boxes->texts(), QStringList{"Der rechte Pfad existiert nicht:\r\n" +
                                             QFile::decodeName(fx->path("R"))});
        // The roots have to be checked before the old rows are thrown away; otherwise the left
        // tree would be empty after the message.
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")), before);
    }

    // The profile shown was deleted in the profile dialog, which was then
    // cancelled: the list and the trees stay; "Neu einlesen" finds no
    // profile there any more, says so and reads nothing.
    void refreshWithoutProfileChangesNothing() {
        fx->file(L("a"), T);
        open();
        ProfileDialog* d = ui<ProfileDialog>(*w, "dlgProfile");
        // The steps are queued before the click that opens the dialog, because that click does not
        // return until the dialog is closed. They run in the dialog's own event loop.
        QTimer::singleShot(0, d, [d] {
            QTest::mouseClick(ui<QPushButton>(d, "bbt_Loeschen"), Qt::LeftButton);
            QTest::mouseClick(ui<QPushButton>(d, "bbt_Cancel"), Qt::LeftButton);
        });
        // The dialog is the context object of the timer, so the call is dropped if the dialog is
        // destroyed before the five seconds are over.
        QTimer::singleShot(5000, d, [d] { d->reject(); }); // never hang on a failed step
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_Profile"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(boxes->texts(), QStringList{"Es ist noch kein Profil vorhanden."});
        // Cancelling leaves the name in the list, although the profile itself is already gone.
        QCOMPARE(ui<QComboBox>(*w, "cmb_SelectProfil")->currentText(), QStringLiteral("P"));
        // This file would appear as a second row if the refresh read the disk after all.
        fx->file(L("b"), T);
        boxes->clear();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_Refresh"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")), QStringList{"a:b"});
        QCOMPARE(boxes->texts(), QStringList{"Es ist noch kein Profil vorhanden."});
        // The refresh clears the choice, so the list no longer names a profile that does not
        // exist.
        QCOMPARE(ui<QComboBox>(*w, "cmb_SelectProfil")->currentIndex(), -1);
    }

    void refreshReadsTheDiskAgain() {
        fx->file(L("a"), T);
        open();
        // The file is written after the loading, so its row can come from nothing but the refresh.
        fx->file(L("b"), T);
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_Refresh"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")), (QStringList{"a:b", "b:b"}));
        QCOMPARE(ui<QLabel>(*w, "lab_AnzRght")->text(), QStringLiteral("Ausgewählt: 0 Dateien"));
    }
};

OVN_TEST_MAIN_GUI(TestTrees)
#include "tst_trees.moc"

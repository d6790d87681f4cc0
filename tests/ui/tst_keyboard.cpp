// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "TestEnv.h"
#include "TreeTestKit.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace treekit;

// The trees and the window driven by keys as in a file manager, with the
// selection rules and counters of the mouse.
class TestKeyboard : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    // Declared before the references below, which are bound to its members when the class is
    // constructed. They refer to the smart pointers themselves, not to what these hold, so they
    // still reach the current fixture, message recorder and window after these are replaced
    // between tests.
    TwoRoots roots;
    std::unique_ptr<DirFixture>& fx = roots.fx;
    std::unique_ptr<RecordingPresenter>& boxes = roots.boxes;
    std::unique_ptr<MainWindow>& w = roots.w;

    // Newer on the left: each selects its partner on the right.
    void newerLeft(const QByteArray& rel, off_t size) {
        // Both files get the same size, so the time alone decides the category. The size is the
        // caller's choice: with 1, 20 and 300 the byte total in a label tells which files were
        // counted.
        fx->file("L/" + rel, T + 100, size);
        fx->file("R/" + rel, T, size);
    }

    PairTreeView* left() { return tree(*w, Side::Left); }
    PairTreeView* right() { return tree(*w, Side::Right); }

    // Reads the name from column 0 because the current index may lie in another column of the row.
    // Without a current row the result is an empty string.
    QString current(PairTreeView* view) {
        return view->currentIndex().siblingAtColumn(0).data().toString();
    }

    // Sends the key straight to the view and lets it settle, so the checks that follow see the
    // finished selection. Tests that must look at the state directly after the key call
    // QTest::keyClick themselves.
    void key(PairTreeView* view, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(view, k, mods);
        settle(view);
    }

    // Read from the window's labels rather than from the session, so a counter that is right
    // inside but not shown makes the test fail.
    QString leftLabel() { return ui<QLabel>(*w, "lab_AnzLeft")->text(); }
    QString rightLabel() { return ui<QLabel>(*w, "lab_AnzRght")->text(); }

private slots:
    // Runs once before the first init(), so every window of this class is built under the German
    // locale. A QLocale object that already exists would not follow a later change of the default.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() { roots.setUp(); }
    void cleanup() { roots.tearDown(); }

    // "a" and "b" have partners to select on the right, "c" exists only on the left. The moves go
    // down over all three, then jump with Home and End, and then start again from the right tree.
    void plainMovesStartANewSelectionOnBothSides() {
        newerLeft("a", 1);
        newerLeft("b", 20);
        fx->file("L/c", T, 300);
        open();
        click(left(), findRow(left(), "a"));
        key(left(), Qt::Key_Down);
        QCOMPARE(current(left()), QStringLiteral("b"));
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"b"});
        QCOMPARE(selectedNames(*w, Side::Right), QStringList{"b"});
        QCOMPARE(leftLabel(), QStringLiteral("Ausgewählt: 1 Dateien, 20 Bytes"));
        // The right side got its selection through the partner and shows a count without bytes.
        // The same label carries bytes at the end of this test, when the key is pressed in the
        // right tree.
        QCOMPARE(rightLabel(), QStringLiteral("Ausgewählt: 1 Dateien"));
        // A blue file selects nothing opposite; the move cleared the right side.
        key(left(), Qt::Key_Down);
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"c"});
        QVERIFY(selectedNames(*w, Side::Right).isEmpty());
        QCOMPARE(rightLabel(), QStringLiteral("Ausgewählt: 0 Dateien"));
        key(left(), Qt::Key_Home);
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"a"});
        key(left(), Qt::Key_End);
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"c"});
        // On the right side the same, counted there.
        click(right(), findRow(right(), "b"));
        // From "b" up to "a", which has 1 byte: the label must show that one byte and nothing of
        // the 20 of "b".
        key(right(), Qt::Key_Up);
        QCOMPARE(selectedNames(*w, Side::Right), QStringList{"a"});
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"a"});
        QCOMPARE(rightLabel(), QStringLiteral("Ausgewählt: 1 Dateien, 1 Bytes"));
    }

    void shiftExtendsFromTheAnchor() {
        // Counting from 100 gives every name three digits, f100 to f159, so the order by name is
        // also the order by number. Sixty rows leave room for a page move.
        for (int i = 0; i < 60; ++i)
            newerLeft(QByteArray("f") + QByteArray::number(100 + i), 10);
        open();
        click(left(), findRow(left(), "f100"));
        key(left(), Qt::Key_Down, Qt::ShiftModifier);
        key(left(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"f100", "f101", "f102"}));
        QCOMPARE(selectedNames(*w, Side::Right), (QStringList{"f100", "f101", "f102"}));
        QCOMPARE(leftLabel(), QStringLiteral("Ausgewählt: 3 Dateien, 30 Bytes"));
        // Back up: the row leaves the left selection, its partner stays (as a
        // Shift click would leave it).
        key(left(), Qt::Key_Up, Qt::ShiftModifier);
        // The anchor is still f100 and the current row is now f101, so two files of 10 bytes
        // remain on the left while the right side keeps its three.
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"f100", "f101"}));
        QCOMPARE(leftLabel(), QStringLiteral("Ausgewählt: 2 Dateien, 20 Bytes"));
        QCOMPARE(selectedNames(*w, Side::Right).size(), 3);
        // A page further: every row between the anchor and the new current one.
        key(left(), Qt::Key_PageDown, Qt::ShiftModifier);
        // The anchor is row 0, so the row number of the new current row plus one is the number of
        // selected rows: landing on f112, row 12, would mean 13. The check for more than 5 makes
        // sure that the key really moved by a page and not by a single step.
        const int below = findRow(left(), current(left())).row();
        QVERIFY(below > 5);
        // The selection is counted in two places, in the rows and in the session's counters. Both
        // must agree after a range was selected at one stroke.
        QCOMPARE(w->session().rows().selectedCount(Side::Left), below + 1);
        QCOMPARE(w->session().selection().count(Side::Left).files, below + 1);
        key(left(), Qt::Key_PageUp, Qt::ShiftModifier);
        QCOMPARE(current(left()), QStringLiteral("f100"));
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"f100"});
    }

    // Three ways to treat the selection apart from the current row: Ctrl with an arrow moves
    // without selecting, Space adds the current row, and Ctrl+Space turns its selection on or off.
    void ctrlMovesSpaceSelectsCtrlSpaceToggles() {
        newerLeft("a", 1);
        newerLeft("b", 20);
        newerLeft("c", 300);
        open();
        click(left(), findRow(left(), "a"));
        key(left(), Qt::Key_Down, Qt::ControlModifier);
        key(left(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(current(left()), QStringLiteral("c"));
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"a"});
        // Adds "c" to "a" and leaves out "b", which was only passed over: 1 + 300 = 301 bytes.
        key(left(), Qt::Key_Space);
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"a", "c"}));
        QCOMPARE(selectedNames(*w, Side::Right), (QStringList{"a", "c"}));
        QCOMPARE(leftLabel(), QStringLiteral("Ausgewählt: 2 Dateien, 301 Bytes"));
        // Space again keeps it; Ctrl+Space takes it out, its partner stays.
        key(left(), Qt::Key_Space);
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"a", "c"}));
        key(left(), Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"a"});
        QCOMPARE(selectedNames(*w, Side::Right), (QStringList{"a", "c"}));
        QCOMPARE(leftLabel(), QStringLiteral("Ausgewählt: 1 Dateien, 1 Bytes"));
        // The current row is still "c" although it is no longer selected, so one step up reaches
        // "b", and the toggle now selects instead of deselecting.
        key(left(), Qt::Key_Up, Qt::ControlModifier);
        key(left(), Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"a", "b"}));
    }

    // Right opens a closed folder and, on an open one, steps to its first child. Left goes from
    // the child to its folder and then closes it. Both trees must open and close together.
    void rightAndLeftOpenCloseAndStep() {
        fx->dir("L/D");
        fx->dir("R/D");
        // A file that differs gives "D" something to show when opened. "Equal" below holds files
        // of the same time and size, so its comparison finds nothing.
        newerLeft("D/inner", 7);
        fx->dir("L/Equal");
        fx->dir("R/Equal");
        fx->file("L/Equal/same", T);
        fx->file("R/Equal/same", T);
        open();
        const QModelIndex d = findRow(left(), "D");
        click(left(), d);
        key(left(), Qt::Key_Right);
        QVERIFY(left()->isExpanded(d));
        QVERIFY(right()->isExpanded(findRow(right(), "D")));
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"D"});
        key(left(), Qt::Key_Right);
        QCOMPARE(current(left()), QStringLiteral("inner"));
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"inner"});
        QCOMPARE(selectedNames(*w, Side::Right), QStringList{"inner"});
        key(left(), Qt::Key_Left);
        QCOMPARE(current(left()), QStringLiteral("D"));
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"D"});
        QVERIFY(selectedNames(*w, Side::Right).isEmpty());
        key(left(), Qt::Key_Left);
        QVERIFY(!left()->isExpanded(d));
        QVERIFY(!right()->isExpanded(findRow(right(), "D")));
        // From the right tree as well; a folder found equal stays closed on
        // both sides and loses its arrows.
        click(right(), findRow(right(), "Equal"));
        key(right(), Qt::Key_Right);
        QVERIFY(!left()->isExpanded(findRow(left(), "Equal")));
        key(right(), Qt::Key_Up, Qt::ControlModifier); // its frame off the arrow's place
        QVERIFY(!showsArrow(left(), findRow(left(), "Equal")));
        QVERIFY(!showsArrow(right(), findRow(right(), "Equal")));
        // Ctrl+Up left "Equal" for "D", the row above it. Opening "D" from the right tree must
        // open it in the left one too.
        key(right(), Qt::Key_Right);
        QVERIFY(left()->isExpanded(d));
    }

    void deleteKeyAsksAsTheMenu() {
        fx->file("L/a", T);
        fx->file("L/b", T);
        fx->file("R/r", T);
        open();
        // Nothing counted: the menu's error, no question.
        key(left(), Qt::Key_Delete);
        QCOMPARE(boxes->texts(), QStringList{"Keine Datei zu löschen!"});
        click(left(), findRow(left(), "a"));
        // The answer has to be set before the key is pressed, because the question is asked and
        // answered while the key is handled. With No, both the file and its selection must stay.
        boxes->answers = {MessagePresenter::No};
        key(left(), Qt::Key_Delete);
        // The last box is looked at because the list still holds the error from the first key
        // press.
        QCOMPARE(boxes->boxes.last().text,
                 QStringLiteral("Alle selektierten Dateien links löschen?\r\nDie Dateien kommen in "
                                "den Papierkorb."));
        QVERIFY(QFile::exists(QFile::decodeName(fx->path("L/a"))));
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"a"});
        click(right(), findRow(right(), "r"));
        boxes->answers = {MessagePresenter::Yes};
        key(right(), Qt::Key_Delete);
        QCOMPARE(
            boxes->boxes.last().text,
            QStringLiteral("Alle selektierten Dateien rechts löschen?\r\nDie Dateien kommen in "
                           "den Papierkorb."));
        // Only the right side was confirmed, so "a" on the left must survive. "r" had no partner,
        // so its whole row goes with the file.
        QVERIFY(!QFile::exists(QFile::decodeName(fx->path("R/r"))));
        QVERIFY(QFile::exists(QFile::decodeName(fx->path("L/a"))));
        QVERIFY(!findRow(right(), "r").isValid());
    }

    void windowKeysReloadAndQuit() {
        fx->file("L/a", T);
        open();
        // These keys are shortcuts of the window, and Qt matches shortcuts only in the active
        // window. The wait is needed because activation may come later than the request.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        left()->setFocus();
        // Made after the window has read the folders, so it can appear in the tree only through a
        // reload.
        fx->file("L/b", T);
        QTest::keyClick(left(), Qt::Key_F5);
        settle(left());
        QTRY_VERIFY(findRow(left(), "b").isValid());
        // Not while the panels are disabled, as their buttons: a key that
        // reaches its button clicks it at once.
        QSignalSpy clicked(ui<QPushButton>(*w, "bbt_Refresh"), &QPushButton::clicked);
        ui<QWidget>(*w, "pan_Oben")->setEnabled(false);
        fx->file("L/c", T);
        QTest::keyClick(left(), Qt::Key_F5);
        QCOMPARE(clicked.count(), 0);
        settle(left());
        QVERIFY(!findRow(left(), "c").isValid());
        ui<QWidget>(*w, "pan_Oben")->setEnabled(true);
        QTest::keyClick(left(), Qt::Key_F5);
        QCOMPARE(clicked.count(), 1);
        QTRY_VERIFY(findRow(left(), "c").isValid());
        settle(left());
        QTest::keyClick(left(), Qt::Key_Q, Qt::ControlModifier);
        settle(left());
        QTRY_VERIFY(!w->isVisible());
    }

    // "suchen" and "kopieren" have keys too, named in their hints: F3 and
    // F6 on the left, with Shift on the right. A disabled "kopieren" ignores
    // its key.
    void findAndCopyKeys() {
        // One file for each direction: "a" is newer on the left and is found by F3, "b" exists
        // only on the right and is found by Shift+F3.
        newerLeft("a", 1);
        fx->file("R/b", T, 2);
        open();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        left()->setFocus();
        // Builds the expected hint with the platform's own spelling of the key, so the comparison
        // does not depend on how modifiers are written there.
        const auto hint = [](const QString& text, QKeyCombination key) {
            return text + " (" + QKeySequence(key).toString(QKeySequence::NativeText) + ")";
        };
        QCOMPARE(ui<QPushButton>(*w, "bbt_FindLinks")->toolTip(),
                 hint("... Dateien, die nach rechts kopiert werden", Qt::Key_F3));
        QCOMPARE(ui<QPushButton>(*w, "bbt_FindRchts")->toolTip(),
                 hint("... Dateien, die nach links kopiert werden", Qt::SHIFT | Qt::Key_F3));
        QCOMPARE(ui<QPushButton>(*w, "bbt_CopyLeftToRght")->toolTip(),
                 hint("... aller ausgewählten Dateien nach rechts", Qt::Key_F6));
        QCOMPARE(ui<QPushButton>(*w, "bbt_CopyRghtToLeft")->toolTip(),
                 hint("... aller ausgewählten Dateien nach links", Qt::SHIFT | Qt::Key_F6));

        // With nothing selected yet, F6 must neither click the button nor bring up a question.
        // Once F3 has selected "a", the same key has to ask.
        QSignalSpy clicked(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), &QPushButton::clicked);
        QTest::keyClick(left(), Qt::Key_F6);
        QCOMPARE(clicked.count(), 0);
        settle(left());
        QVERIFY(boxes->boxes.isEmpty());
        QTest::keyClick(left(), Qt::Key_F3);
        settle(left());
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"a"});
        QCOMPARE(leftLabel(), QStringLiteral("Ausgewählt: 1 Dateien, 1 Bytes"));
        boxes->answers = {MessagePresenter::No};
        QTest::keyClick(left(), Qt::Key_F6);
        settle(left());
        QCOMPARE(boxes->texts().size(), 1);
        QVERIFY(boxes->texts()[0].startsWith(
            "Alle selektierten Dateien von\r\nlinks nach rechts kopieren?\r\n\r\n"));
        // The focus is still in the left tree: Shift decides the side, not the tree that has the
        // focus.
        QTest::keyClick(left(), Qt::Key_F3, Qt::ShiftModifier);
        settle(left());
        QCOMPARE(selectedNames(*w, Side::Right), QStringList{"b"});
        // Empties the record, so the count of 1 below means the question of this key press and not
        // the earlier one.
        boxes->clear();
        QTest::keyClick(left(), Qt::Key_F6, Qt::ShiftModifier);
        settle(left());
        QCOMPARE(boxes->texts().size(), 1);
        QVERIFY(boxes->texts()[0].startsWith(
            "Alle selektierten Dateien von\r\nrechts nach links kopieren?\r\n\r\n"));
    }

    // The keys are named where the commands are offered.
    void keysShownInMenusAndHints() {
        open();
        QCOMPARE(ui<QAction>(*w, "mpuLFDelete")->shortcut(), QKeySequence(Qt::Key_Delete));
        QCOMPARE(ui<QAction>(*w, "mpuRFDelete")->shortcut(), QKeySequence(Qt::Key_Delete));
        // Qt can leave shortcuts out of context menus, depending on the platform, so the action
        // has to ask for its key to be shown.
        QVERIFY(ui<QAction>(*w, "mpuLFDelete")->isShortcutVisibleInContextMenu());
        // The arrow keys as arrows, not by their names ("Rechts", "Links"),
        // which would read as the sides of the trees; also to a screen reader.
        for (const auto& [name, shown] :
             {std::pair{"mpuLDExpand", "→"}, std::pair{"mpuRDExpand", "→"},
              std::pair{"mpuLDCollapse", "←"}, std::pair{"mpuRDCollapse", "←"}}) {
            QAction* action = ui<QAction>(*w, name);
            QVERIFY(action->isShortcutVisibleInContextMenu());
            QCOMPARE(action->shortcut().toString(QKeySequence::NativeText),
                     QString::fromUtf8(shown));
            // If the action's parent is no menu, the cast gives null, no interface is found, the
            // loop does not run, and the check of the item fails instead of the test crashing.
            QMenu* menu = qobject_cast<QMenu*>(action->parent());
            QAccessibleInterface* item = nullptr;
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
            for (int i = 0; list && i < list->childCount(); ++i)
                if (list->child(i)->text(QAccessible::Name) == action->text())
                    item = list->child(i);
            QVERIFY(item);
            QCOMPARE(item->text(QAccessible::Accelerator), QString::fromUtf8(shown));
        }
        QCOMPARE(ui<QPushButton>(*w, "bbt_Refresh")->toolTip(),
                 QStringLiteral("... der Ordner auf beiden Seiten (F5)"));
        QCOMPARE(ui<QPushButton>(*w, "bbt_Beenden")->toolTip(),
                 "... des Programmes (" +
                     QKeySequence(Qt::CTRL | Qt::Key_Q).toString(QKeySequence::NativeText) + ")");
    }

private:
    // Outside the private slots, as Qt Test would otherwise run it as a test of its own. Tests
    // create their files before calling it, and files added later need a reload to show up.
    void open() { roots.openWindow(); }
};

OVN_TEST_MAIN_GUI(TestKeyboard)
#include "tst_keyboard.moc"

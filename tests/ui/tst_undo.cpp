// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "TestEnv.h"
#include "TreeSnapshot.h"
#include "TreeTestKit.h"
#include "base/StateFolder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <filesystem>

using namespace treekit;

// "Letzten Lauf rückgängig machen" under the trees, driven as a user does:
// each command that changes files is undone from its journal, and the
// undo is undone too.
class TestUndo : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    // The three references below bind to members of roots, so roots has to be declared first:
    // members are initialised in declaration order. They name the pointers themselves, so they
    // also see what setUp() or openWindow() puts there later.
    TwoRoots roots;
    std::unique_ptr<DirFixture>& fx = roots.fx;
    std::unique_ptr<RecordingPresenter>& boxes = roots.boxes;
    std::unique_ptr<MainWindow>& w = roots.w;

    QPushButton* undoButton() const { return ui<QPushButton>(*w, "bbt_Undo"); }
    QString status() const { return ui<QLabel>(*w, "lab_Status")->text(); }

    // Clicks near the left edge at half height, where the indicator is, because a checkbox can be
    // wider than the part that reacts to the mouse. A failed QVERIFY returns from tick() only; the
    // caller goes on.
    static void tick(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QVERIFY(box->isChecked());
    }

    // The command the test asks for, on the right side, answered with Yes.
    void change(const QString& command) {
        PairTreeView* right = ui<PairTreeView>(*w, "trv_Rchts");
        // Set before any click, so that the answer is ready when the command asks.
        boxes->answers = {MessagePresenter::Yes};
        if (command == "kopieren") {
            // Copying takes two steps: the first button's work has to settle before the copy
            // button is clicked.
            QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
            settle(*w);
            QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        } else if (command == "Löschen") {
            click(right, findRow(right, "only.txt"));
            // Control adds r.txt to the selection that the plain click on only.txt began, so one
            // run deletes both files.
            click(right, findRow(right, "r.txt"), Qt::ControlModifier);
            ui<QAction>(*w, "mpuRFDelete")->trigger();
        } else {
            tick(ui<QCheckBox>(*w, "cb_AllowDeleteDir"));
            contextMenu(right, findRow(right, "od"));
            closeMenus();
            ui<QAction>(*w, "mpuRDDelete")->trigger();
        }
        settle(*w);
    }

    // Clicks the command and answers its question.
    QString undo(int answer = MessagePresenter::Yes) {
        // Drops the boxes of earlier steps, so that the first box is this undo's question and the
        // count covers this undo alone.
        boxes->clear();
        boxes->answers = {answer};
        // QVERIFY expands to a bare return, which a function returning QString can't contain,
        // hence the lambda. A failure is recorded, but undo() still goes on to click.
        [&] { QVERIFY(undoButton()->isEnabled()); }();
        QTest::mouseClick(undoButton(), Qt::LeftButton);
        settle(*w);
        // The question comes first and a report may follow it. The result is empty if no box was
        // shown.
        return boxes->boxes.isEmpty() ? QString() : boxes->boxes.first().text;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() {
        roots.setUp();
        std::error_code ec;
        // Runs before every test row. Clearing the saved state lets each row start without an
        // earlier run, so its command is "Lauf 1" and its undo "Lauf 2". With the error code, a
        // failed removal doesn't throw.
        std::filesystem::remove_all(QFile::encodeName(StateFolder::path()).toStdString(), ec);
        // The left side has new.txt and d, which the right lacks, and a newer r.txt (T + 100
        // against T). Copying to the right therefore adds two entries and replaces one.
        fx->content(L("new.txt"), "new", T + 10);
        fx->dir(L("d"));
        fx->content(L("d/deep.txt"), "deep", T + 20);
        fx->content(L("r.txt"), "newer", T + 100);
        fx->content(R("r.txt"), "older", T);
        fx->content(R("only.txt"), "only", T + 30);
        fx->dir(R("od"));
        fx->content(R("od/x"), "x", T + 40);
        // Folder times come last, since creating an entry inside a folder changes that folder's
        // own time.
        fx->setTime(R("od"), T + 2);
        fx->setTime("R", T + 3);
    }
    void cleanup() { roots.tearDown(); }

    void eachCommandIsUndone_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("scope"); // of the question
        QTest::addColumn<QString>("said");  // in the line under the trees
        // Undoing the copy puts new.txt and d in the bin, d counting once together with deep.txt,
        // and brings back the old r.txt: 2 + 1 = 3 entries.
        QTest::newRow("kopieren")
            << "kopieren"
            << "Lauf 1 vom [0-9.]+ [0-9:]+: kopieren nach rechts\r\n\r\n0 Einträge zurück aus "
               "dem Papierkorb, 1 alte Versionen zurück, 2 Einträge in den Papierkorb; jeder nur, "
               "wo er noch ist, wie der Lauf ihn ließ."
            << "Lauf 1 rückgängig gemacht: 3 Einträge";
        QTest::newRow("Löschen")
            << "Löschen"
            << "Lauf 1 vom [0-9.]+ [0-9:]+: Löschen rechts\r\n\r\n2 Einträge zurück aus dem "
               "Papierkorb, 0 alte Versionen zurück, 0 Einträge in den Papierkorb; jeder nur, wo "
               "er noch ist, wie der Lauf ihn ließ."
            << "Lauf 1 rückgängig gemacht: 2 Einträge";
        // The folder od counts as one entry, although x lies inside it.
        QTest::newRow("Ordner löschen")
            << "Ordner löschen"
            << "Lauf 1 vom [0-9.]+ [0-9:]+: Löschen rechts\r\n\r\n1 Einträge zurück aus dem "
               "Papierkorb, 0 alte Versionen zurück, 0 Einträge in den Papierkorb; jeder nur, wo "
               "er noch ist, wie der Lauf ihn ließ."
            << "Lauf 1 rückgängig gemacht: 1 Einträge";
    }
    void eachCommandIsUndone() {
        QFETCH(QString, command);
        QFETCH(QString, scope);
        QFETCH(QString, said);
        roots.openWindow();
        // Nothing to undo yet.
        QVERIFY(!undoButton()->isEnabled());
        const auto before = treesnapshot::of(fx->path("R"));
        change(command);
        const auto changed = treesnapshot::of(fx->path("R"));
        // Without this check, a command that did nothing would pass the later comparison with
        // before.
        QVERIFY(changed != before);
        QVERIFY(undoButton()->isEnabled());
        QVERIFY2(undoButton()->toolTip().startsWith("Lauf 1 vom "),
                 qPrintable(undoButton()->toolTip()));

        // No changes nothing.
        undo(MessagePresenter::No);
        // The pattern is anchored, so the whole question must match, not just a part. Only the
        // date and time of the run are left open.
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(
                                        "Letzten Lauf rückgängig machen\\?\r\n" + scope))
                     .match(boxes->boxes.first().text)
                     .hasMatch(),
                 qPrintable(boxes->boxes.first().text));
        QCOMPARE(treesnapshot::of(fx->path("R")), changed);

        undo();
        const auto undone = treesnapshot::of(fx->path("R"));
        QVERIFY2(undone == before, qPrintable(treesnapshot::differences(before, undone)));
        QCOMPARE(status(), said);
        QCOMPARE(boxes->boxes.size(), 1); // the question alone: nothing was left

        // The undo is the newest run: undone, the command's changes are back.
        QVERIFY2(undo().contains("Lauf 2 vom "), qPrintable(boxes->boxes.first().text));
        const auto redone = treesnapshot::of(fx->path("R"));
        QVERIFY2(redone == changed, qPrintable(treesnapshot::differences(changed, redone)));
        QVERIFY(status().startsWith("Lauf 2 rückgängig gemacht"));
    }

    // What changed since the run stays, and the window says so.
    void whatChangedSinceIsLeft() {
        roots.openWindow();
        change("kopieren");
        // The edited file gets the same time as the left new.txt, T + 10, but other content and a
        // greater length, 12 bytes instead of 3.
        fx->content(R("new.txt"), "edited after", T + 10);
        undo();
        // Of the three entries the copy made, new.txt is left, so 3 - 1 = 2 are undone.
        QCOMPARE(status(), QStringLiteral("Lauf 1 rückgängig gemacht: 2 Einträge, 1 gelassen, "
                                          "wie sie sind"));
        // The question, then the report naming what was left.
        QCOMPARE(boxes->boxes.size(), 2);
        QVERIFY2(boxes->boxes.last().text.contains("new.txt — seit dem Lauf verändert"),
                 qPrintable(boxes->boxes.last().text));
        QFile edited(QFile::decodeName(fx->path(R("new.txt"))));
        QVERIFY(edited.open(QIODevice::ReadOnly));
        QCOMPARE(edited.readAll(), QByteArray("edited after"));
        // One entry left alone doesn't stop the others: r.txt has its old content again.
        QFile old(QFile::decodeName(fx->path(R("r.txt"))));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("older"));
    }
};

OVN_TEST_MAIN_GUI(TestUndo)
#include "tst_undo.moc"

/*
 * Plays a copy or trash operation against ShellProgressDialog by calling begin, step and finished,
 * and checks what the user would see. Three tests look the box up under a local parent widget and
 * check when it appears, what it shows and how a click on its button makes step return false. The
 * data-driven test passes failures to finished and reads the resulting message from
 * RecordingPresenter. Waits are derived from the dialog's own ShowAfterMs and UpdateEveryMs, so
 * they follow a change of either.
 */
#include "RecordingPresenter.h"
#include "TestEnv.h"
#include "app/ShellProgressDialog.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

// The windows' progress box and failure list of a copy or trash operation.
class TestShellProgress : public QObject {
    Q_OBJECT

    static QProgressDialog* box(QWidget& parent) {
        // Null as long as no such child exists, which is how a test sees that no box was made.
        return parent.findChild<QProgressDialog*>(QStringLiteral("dlgShellProgress"));
    }

private slots:
    void quickWorkShowsNoBox() {
        QWidget parent;
        ShellProgressDialog progress(&parent, ShellProgressDialog::Copy);
        // Constructing the dialog makes it the object shellProgress() returns, so the calls below
        // reach it. The cast gives QCOMPARE two pointers of one type.
        QCOMPARE(&shellProgress(), static_cast<ShellProgress*>(&progress));
        shellProgress().begin(2, 10);
        QVERIFY(shellProgress().step(0, 0, "/a"));
        QVERIFY(!box(parent));
    }

    void slowWorkShowsBoxAndCancelStops() {
        QWidget parent;
        parent.show();
        ShellProgressDialog progress(&parent, ShellProgressDialog::Copy);
        progress.begin(3, 300);
        QTest::qWait(ShellProgressDialog::ShowAfterMs + 50);
        QVERIFY(progress.step(1, 100, "/data/b.txt"));
        QProgressDialog* d = box(parent);
        QVERIFY(d && d->isVisible());
        QVERIFY(d->labelText().contains(QStringLiteral("/data/b.txt")));
        // The value counts in thousandths: 1 of 3 files and 100 of 300 both give 333.
        QCOMPARE(d->value(), 333);
        QTest::mouseClick(d->findChild<QPushButton*>(), Qt::LeftButton);
        QVERIFY(!progress.step(2, 200, "/data/c.txt"));
    }

    // Thousands of small files a second: the box follows at its own pace, and
    // still catches up with the file under way.
    void shownBoxIsUpdatedAtItsOwnPace() {
        QWidget parent;
        parent.show();
        ShellProgressDialog progress(&parent, ShellProgressDialog::Copy);
        progress.begin(1000, 1000);
        QTest::qWait(ShellProgressDialog::ShowAfterMs + 50);
        QVERIFY(progress.step(1, 1, "/data/first.txt"));
        QProgressDialog* d = box(parent);
        QVERIFY(d && d->isVisible());
        // Follows at once, within UpdateEveryMs, so the label must still name the first file.
        QVERIFY(progress.step(2, 2, "/data/second.txt"));
        QVERIFY(d->labelText().contains(QStringLiteral("/data/first.txt")));
        QTest::qWait(ShellProgressDialog::UpdateEveryMs + 20);
        QVERIFY(progress.step(500, 500, "/data/later.txt"));
        QVERIFY(d->labelText().contains(QStringLiteral("/data/later.txt")));
        QCOMPARE(d->value(), 500);
    }

    void failuresAreListedInOneMessage_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("lead");
        QTest::newRow("copy") << int(ShellProgressDialog::Copy)
                              << "Diese Dateien wurden nicht kopiert:";
        QTest::newRow("trash") << int(ShellProgressDialog::Trash)
                               << "Diese Dateien wurden nicht in den Papierkorb verschoben:";
    }

    void failuresAreListedInOneMessage() {
        QFETCH(int, operation);
        QFETCH(QString, lead);
        RecordingPresenter boxes;
        QWidget parent;
        {
            ShellProgressDialog progress(&parent, ShellProgressDialog::Operation(operation));
            progress.begin(2, 0);
            progress.finished({}, false);
            QVERIFY(boxes.boxes.isEmpty());
            progress.finished({{"/x/Größe.txt", "No such file or directory"}, {"/y", "Disk full"}},
                              false);
        }
        // Counted after the dialog is destroyed, so a message from its destructor would show up
        // here too.
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ordovin — Fehler"));
        // Each failure starts a line of its own, in the order given.
        QCOMPARE(boxes.boxes[0].text, lead + "\r\n/x/Größe.txt — No such file or directory"
                                             "\r\n/y — Disk full");
    }
};

OVN_TEST_MAIN_GUI(TestShellProgress)
#include "tst_shellprogress.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingPresenter.h"
#include "TestEnv.h"
#include "fileops/TransferRate.h"
#include "ui/OperationProgressDialog.h"
#include "ui/OperationRun.h"
#include "ui/QtMessagePresenter.h"
#include "ui/ReadableAmounts.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>

// The windows' progress box and failure list of a copy or trash operation.
class TestProgressDialog : public QObject {
    Q_OBJECT

    using Samples = QList<QPair<qint64, qint64>>; // ms, bytes done

    // Looks the box up by object name among the parent's descendants and gives null while there is
    // none, so tests can also check that no box exists.
    static QProgressDialog* box(QWidget& parent) {
        return parent.findChild<QProgressDialog*>(QStringLiteral("dlgShellProgress"));
    }

private slots:
    // Runs once before all tests. The expected texts use German number forms, such as "2,3 s" with
    // a decimal comma.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void quickWorkShowsNoBox() {
        QWidget parent;
        OperationProgressDialog progress(&parent, OperationProgressDialog::Copy);
        progress.begin(2, 10);
        // This step follows begin at once, well inside ShowAfterMs. The true it returns tells the
        // operation to go on.
        QVERIFY(progress.step(0, 0, "/a"));
        QVERIFY(!box(parent));
    }

    void slowWorkShowsBoxAndCancelStops() {
        QWidget parent;
        parent.show();
        OperationProgressDialog progress(&parent, OperationProgressDialog::Copy);
        // begin takes the number of files and the total bytes; step takes what is done of each,
        // and the path of the file under way.
        progress.begin(3, 300);
        QTest::qWait(OperationProgressDialog::ShowAfterMs + 50);
        QVERIFY(progress.step(1, 100, "/data/b.txt"));
        QProgressDialog* d = box(parent);
        QVERIFY(d && d->isVisible());
        QVERIFY(d->labelText().contains(QStringLiteral("/data/b.txt")));
        // The bar counts in thousandths: 100 of 300 bytes is 333.3, cut to 333. One of three files
        // gives the same value.
        QCOMPARE(d->value(), 333);
        // Cancel is the button found here. The operation learns of the click from the next step,
        // which returns false.
        QTest::mouseClick(d->findChild<QPushButton*>(), Qt::LeftButton);
        QVERIFY(!progress.step(2, 200, "/data/c.txt"));
    }

    // Thousands of small files a second: the box follows at its own pace, and
    // still catches up with the file under way.
    void shownBoxIsUpdatedAtItsOwnPace() {
        QWidget parent;
        parent.show();
        OperationProgressDialog progress(&parent, OperationProgressDialog::Copy);
        progress.begin(1000, 1000);
        QTest::qWait(OperationProgressDialog::ShowAfterMs + 50);
        QVERIFY(progress.step(1, 1, "/data/first.txt"));
        QProgressDialog* d = box(parent);
        QVERIFY(d && d->isVisible());
        // This step comes right after the one that showed the box, inside UpdateEveryMs, so the
        // label still names the first file; the operation is told to go on all the same.
        QVERIFY(progress.step(2, 2, "/data/second.txt"));
        QVERIFY(d->labelText().contains(QStringLiteral("/data/first.txt")));
        QTest::qWait(OperationProgressDialog::UpdateEveryMs + 20);
        QVERIFY(progress.step(500, 500, "/data/later.txt"));
        QVERIFY(d->labelText().contains(QStringLiteral("/data/later.txt")));
        // 500 of 1000 is 500 thousandths, so the bar has caught up along with the label.
        QCOMPARE(d->value(), 500);
    }

    // An operation on a thread of its own: its progress reaches the box on
    // the window's thread, Cancel reaches the operation, and its failures
    // are listed once it has ended; the window handles its events meanwhile.
    void operationOnAThreadOfItsOwn() {
        RecordingPresenter boxes;
        QWidget parent;
        parent.show();
        OperationRun run(&parent, OperationProgressDialog::Copy);
        // Both are written by the operation's thread and read by the test's, hence atomic.
        std::atomic<int> started{0};
        std::atomic<bool> stopped{false};
        OperationProgress& progress = run.progress();
        // The work captures locals of this function by reference, so it has to end before the
        // function returns; the wait for finished below sees to that.
        run.start([&] {
            constexpr int Files = 1000;
            progress.begin(Files, Files);
            int i = 0;
            for (; i < Files; ++i) {
                // step returns false once Cancel was pressed, and the loop is left with i below
                // Files.
                if (!progress.step(i, i, "/data/f" + QByteArray::number(i)))
                    break;
                started = i + 1;
                // With 1000 files the work takes at least 5 seconds, which leaves time for the box
                // to appear and for Cancel to be pressed midway.
                QThread::msleep(5);
            }
            stopped = i < Files;
            // Reports a failure although the operation was cancelled: the list has to appear in
            // that case too.
            progress.finished({{"/data/f0", QStringLiteral("Ziel ist schreibgeschützt")}}, stopped);
        });
        QSignalSpy finished(&run, &OperationRun::finished);
        // QTRY handles events while it waits, which the box needs in order to appear on this
        // thread.
        QTRY_VERIFY_WITH_TIMEOUT(box(parent) && box(parent)->isVisible(), 5000);
        QTRY_VERIFY(box(parent)->labelText().contains(QStringLiteral("/data/f")));
        // The operation is still running here, so the box was shown and filled during the work and
        // not after it.
        QVERIFY(finished.isEmpty());
        QTest::mouseClick(box(parent)->findChild<QPushButton*>(), Qt::LeftButton);
        QVERIFY(finished.wait(5000));
        QVERIFY(stopped);
        QVERIFY(started < 1000);
        QCOMPARE(boxes.texts(), QStringList{"Diese Dateien wurden nicht kopiert:\r\n/data/f0 — "
                                            "Ziel ist schreibgeschützt"});
        // The box goes away with the end of the operation; it is not merely hidden.
        QVERIFY(!box(parent));
    }

    // A copy that has run a moment says how fast it goes and how long it
    // will still take.
    void shownBoxTellsSpeedAndTimeLeft() {
        QWidget parent;
        parent.show();
        OperationProgressDialog progress(&parent, OperationProgressDialog::Copy);
        progress.begin(3, 3'000'000);
        QTest::qWait(OperationProgressDialog::ShowAfterMs + 50);
        // No bytes are done yet, so this step only sets the start of the measurement, and the
        // label's second line says that the speed is still being measured.
        QVERIFY(progress.step(0, 0, "/data/a"));
        QProgressDialog* d = box(parent);
        QVERIFY(d && d->isVisible());
        // value(1) gives an empty string if there is no second line, so a missing line fails the
        // comparison instead of reading past the list.
        QCOMPARE(d->labelText().split(u'\n').value(1),
                 QStringLiteral("Geschwindigkeit wird gemessen …"));
        QTest::qWait(TransferRate::LeastSpanMs + 50);
        QVERIFY(progress.step(1, 1'000'000, "/data/b"));
        // The true speed depends on the machine's timing, so only the form is checked, such as
        // "1,2 MB/s, noch etwa 1,7 s".
        static const QRegularExpression told(QStringLiteral("^[0-9,]+ [kMG]B/s, noch etwa .+ s$"));
        const QString line = d->labelText().split(u'\n').value(1);
        QVERIFY2(told.match(line).hasMatch(), qPrintable(line));
    }

    // A copy of small files says how many files a second it copies, and the
    // time left by the files still to come: their bytes say little.
    void smallFilesTellFilesASecond() {
        QWidget parent;
        parent.show();
        OperationProgressDialog progress(&parent, OperationProgressDialog::Copy);
        // 2000 files of 1000 bytes each, against 1,000,000 bytes a file in the test before; the
        // small average is what brings up files a second.
        progress.begin(2000, 2000 * 1000);
        QTest::qWait(OperationProgressDialog::ShowAfterMs + 50);
        QVERIFY(progress.step(0, 0, "/data/a"));
        QProgressDialog* d = box(parent);
        QVERIFY(d && d->isVisible());
        QTest::qWait(TransferRate::LeastSpanMs + 50);
        QVERIFY(progress.step(1000, 1000 * 1000, "/data/b"));
        // The dot is the German thousands separator, as in "1.900 Dateien/s". Time left may also
        // be "unter 0,1 s", which starts with a word and so has its own branch.
        static const QRegularExpression told(
            QStringLiteral("^[0-9.]+ Dateien/s, noch etwa (unter 0,1|[0-9,]+) s$"));
        const QString line = d->labelText().split(u'\n').value(1);
        QVERIFY2(told.match(line).hasMatch(), qPrintable(line));
    }

    // The speed is taken over the last seconds: it follows a copy that
    // slows down, and the time left follows the speed.
    void rateOverTheLastSeconds_data() {
        QTest::addColumn<Samples>("samples");
        QTest::addColumn<double>("perSecond");
        QTest::addColumn<qint64>("bytesLeft");
        // -1 stands for a time that cannot be told yet.
        QTest::addColumn<qint64>("msLeft");
        QTest::newRow("nothing yet") << Samples{} << 0.0 << qint64(100) << qint64(-1);
        // 5000 bytes in 200 ms would be 25,000 a second, but the span is too short to give a
        // speed.
        QTest::newRow("too soon") << Samples{{0, 0}, {200, 5000}} << 0.0 << qint64(100)
                                  << qint64(-1);
        // 2000 bytes in 2000 ms is 1000 a second, so 3000 bytes need 3000 ms.
        QTest::newRow("steady") << Samples{{0, 0}, {1000, 1000}, {2000, 2000}} << 1000.0
                                << qint64(3000) << qint64(3000);
        // Over the whole run it would be 110,000 bytes in 11 s, or 10,000 a second. Without the
        // fast first second, 10,000 bytes in 10 s give 1000 a second, so the oldest sample must no
        // longer count.
        QTest::newRow("slowed down")
            << Samples{{0, 0}, {1000, 100'000}, {6000, 105'000}, {11000, 110'000}} << 1000.0
            << qint64(1000) << qint64(1000);
        // Six seconds without a byte give speed 0; the time left must then be unknown rather than
        // a division by zero.
        QTest::newRow("stalled") << Samples{{0, 0}, {6000, 0}} << 0.0 << qint64(10) << qint64(-1);
    }
    void rateOverTheLastSeconds() {
        QFETCH(Samples, samples);
        QFETCH(double, perSecond);
        QFETCH(qint64, bytesLeft);
        QFETCH(qint64, msLeft);
        TransferRate rate;
        for (const auto& [ms, bytes] : samples)
            rate.add(ms, bytes);
        QCOMPARE(rate.bytesPerSecond(), perSecond);
        QCOMPARE(rate.msLeft(bytesLeft), msLeft);
    }

    void readableAmounts_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("size");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("duration");
        // One byte takes the singular, and 40 ms lies below the smallest time shown, a tenth of a
        // second.
        QTest::newRow("small") << qint64(1) << "1 Byte" << qint64(40) << "unter 0,1 s";
        QTest::newRow("bytes") << qint64(999) << "999 Bytes" << qint64(2340) << "2,3 s";
        // Units go in steps of 1000, not 1024. 9949 ms is still shown with a decimal, as 9,9.
        QTest::newRow("kB") << qint64(1000) << "1,0 kB" << qint64(9949) << "9,9 s";
        // Both values sit where rounding crosses a limit: 999,960 bytes would read "1000,0 kB" and
        // so move up to MB, and 9950 ms would round to 10,0 and so drop the decimal.
        QTest::newRow("almost a MB") << qint64(999'960) << "1,0 MB" << qint64(9950) << "10 s";
        QTest::newRow("MB") << qint64(3'400'000) << "3,4 MB" << qint64(65'000) << "1 min 5 s";
        // 7,380,000 ms is 7380 s: 2 hours take 7200, and the remaining 180 are 3 minutes.
        QTest::newRow("GB") << qint64(1'530'000'009) << "1,5 GB" << qint64(7'380'000)
                            << "2 h 3 min";
    }
    void readableAmounts() {
        QFETCH(qint64, bytes);
        QFETCH(QString, size);
        QFETCH(qint64, ms);
        QFETCH(QString, duration);
        QCOMPARE(readableSize(bytes), size);
        QCOMPARE(readableDuration(ms), duration);
    }

    void failuresAreListedInOneMessage_data() {
        // The operation travels as an int and is cast back in the test, so the enum needs no
        // metatype of its own.
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("lead");
        QTest::newRow("copy") << int(OperationProgressDialog::Copy)
                              << "Diese Dateien wurden nicht kopiert:";
        QTest::newRow("trash") << int(OperationProgressDialog::Trash)
                               << "Diese Dateien wurden nicht in den Papierkorb verschoben:";
    }

    void failuresAreListedInOneMessage() {
        QFETCH(int, operation);
        QFETCH(QString, lead);
        RecordingPresenter boxes;
        QWidget parent;
        {
            OperationProgressDialog progress(&parent,
                                             OperationProgressDialog::Operation(operation));
            progress.begin(2, 0);
            // An empty list of failures brings up no message at all.
            progress.finished({}, false);
            QVERIFY(boxes.boxes.isEmpty());
            progress.finished({{"/x/Größe.txt", "No such file or directory"}, {"/y", "Disk full"}},
                              false);
        }
        // The count is checked first, because the lines below index into the list.
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ordovin — Fehler"));
        QCOMPARE(boxes.boxes[0].text, lead + "\r\n/x/Größe.txt — No such file or directory"
                                             "\r\n/y — Disk full");
    }

    // Hundreds of failures in the real box: it stays on the screen with its
    // OK button, sums up, and lists every file in a list that scrolls and
    // can be copied.
    void longFailureListStaysOnScreen() {
        // The presenter is a local whose address is handed out, so it has to be unset before the
        // function ends. No check stands in between, as a failing one would return early and skip
        // that.
        QtMessagePresenter real;
        setMessagePresenter(&real);
        QWidget parent;
        parent.resize(400, 300);
        parent.show();
        OperationFailures failures;
        for (int i = 0; i < 500; ++i)
            failures.append({"/daten/ordner " + QByteArray::number(i) + "/eine recht lange Datei " +
                                 QByteArray::number(i) + ".txt",
                             QStringLiteral("Ziel ist neuer als die Quelle")});
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Results are gathered while the box is open and checked after it closed: a failing check
        // inside the lambda would leave only the lambda, with the box still up.
        QString summary, listed, copied;
        QRect box, ok;
        // -1 means that no list was found, 0 that the list was found but has nothing to scroll.
        int scrollRange = -1;
        bool seen = false;
        // Queued ahead of finished() below, which blocks in the box's own event loop; the timer
        // fires there.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            seen = true;
            box = modal->frameGeometry();
            if (auto* label = modal->findChild<QLabel*>(QStringLiteral("lab_Summary")))
                summary = label->text();
            if (auto* list = modal->findChild<QPlainTextEdit*>()) {
                listed = list->toPlainText();
                scrollRange = list->verticalScrollBar()->maximum();
                list->selectAll();
                list->copy();
                copied = QGuiApplication::clipboard()->text();
            }
            if (auto* buttons = modal->findChild<QDialogButtonBox*>()) {
                QPushButton* button = buttons->button(QDialogButtonBox::Ok);
                // A button's position is relative to its parent, so it is turned into screen
                // coordinates before it is compared with the screen.
                ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
                button->click();
            } else {
                // Without this, a box lacking its button row would stay open and finished() would
                // not return.
                modal->close();
            }
        });
        {
            OperationProgressDialog progress(&parent, OperationProgressDialog::Copy);
            // 800 is the total named in the summary, "500 von 800"; the 500 comes from the
            // failures.
            progress.begin(800, 0);
            progress.finished(failures, false);
        }
        setMessagePresenter(nullptr);

        QVERIFY(seen);
        QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("box %1,%2 %3x%4")
                                                      .arg(box.x())
                                                      .arg(box.y())
                                                      .arg(box.width())
                                                      .arg(box.height())));
        QVERIFY(screen.contains(ok));
        QCOMPARE(summary, QStringLiteral("500 von 800 Dateien wurden nicht kopiert."));
        QVERIFY(scrollRange > 0);
        const QStringList lines = listed.split(u'\n');
        // Exactly one line for each failure, so the list has no trailing line break either.
        QCOMPARE(lines.size(), 500);
        QCOMPARE(lines.first(), QStringLiteral("/daten/ordner 0/eine recht lange Datei 0.txt — "
                                               "Ziel ist neuer als die Quelle"));
        QCOMPARE(copied, listed);
    }
};

OVN_TEST_MAIN_GUI(TestProgressDialog)
#include "tst_progressdialog.moc"

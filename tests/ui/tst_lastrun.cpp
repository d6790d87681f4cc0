// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "TestEnv.h"
#include "TreeTestKit.h"
#include "profiles/LastRunFile.h"

#include <QDesktopServices>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace treekit;

// Catches what the window would hand to the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// The line under the trees about the chosen profile's last unattended run,
// from what ordovin-sync kept of real runs in the test home.
class TestLastRun : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    TwoRoots roots;
    std::unique_ptr<DirFixture>& fx = roots.fx;
    std::unique_ptr<MainWindow>& w = roots.w;

    // Runs ordovin-sync on the profile the window opens ("P", left to right).
    int sync(const QStringList& more = {}) {
        fixture::writeProfiles(
            {{"P", QFile::decodeName(fx->path("L")), QFile::decodeName(fx->path("R")), ".*"}});
        QProcess run;
        run.start(QCoreApplication::applicationDirPath() + "/ordovin-sync",
                  QStringList{"P", "--from", "left"} + more);
        if (!run.waitForFinished(60'000))
            return -1;
        return run.exitCode();
    }

    QLabel* line() const { return ui<QLabel>(*w, "lab_LastRun"); }
    QLabel* logLink() const { return ui<QLabel>(*w, "lab_LastRunLog"); }

    // The line as the user reads it, with the link when it shows.
    QString shown() const {
        return line()->text() + (logLink()->isVisible() ? " [Protokoll]" : "");
    }

    static QString date() { return QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d"); }

    void verifyShown(const QString& pattern) const {
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern))
                     .match(shown())
                     .hasMatch(),
                 qPrintable(shown()));
    }

private slots:
    void init() {
        roots.setUp();
        QDir(LastRunFile::folder()).removeRecursively();
    }
    void cleanup() { roots.tearDown(); }

    // A profile that never ran unattended has no such line.
    void noRunNoLine() {
        fx->file(L("a"), T, 1);
        roots.openWindow();
        QCOMPARE(line()->text(), QString());
        QVERIFY(!line()->isVisible());
        QVERIFY(!logLink()->isVisible());
    }

    // A run that left a conflict and kept a log file: when, what it did,
    // the first failure, and the log a click away.
    void failedRunWithItsLog() {
        fx->file(L("neu.txt"), T, 5);
        fx->file(L("x.txt"), T, 2);
        fx->file(R("x.txt"), T, 3);
        const QString log = QFile::decodeName(fx->path("sync.log"));
        QCOMPARE(sync({"--log-file", log}), 1);
        roots.openWindow();
        QVERIFY(line()->isVisible());
        verifyShown("Letzter Lauf ohne Fenster, " + date() +
                    ": nicht vollständig — 1 von 1 Dateien kopiert, 1 nicht kopiert; "
                    "x.txt — gleiche Zeit, andere Größe \\[Protokoll\\]");
        QVERIFY2(line()->toolTip().endsWith("\nProtokoll: " + QDir::toNativeSeparators(log)),
                 qPrintable(line()->toolTip()));
        OpenedUrls opened;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        emit logLink()->linkActivated(QStringLiteral("log"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(log)});
    }

    // The same conflict the next night: reported once, so the run is
    // complete and the line says the conflict is known.
    void knownConflictTheNextNight() {
        fx->file(L("x.txt"), T, 2);
        fx->file(R("x.txt"), T, 3);
        QCOMPARE(sync(), 1);
        QCOMPARE(sync(), 0);
        roots.openWindow();
        // Without a log file or a journal there is nothing to open.
        verifyShown("Letzter Lauf ohne Fenster, " + date() +
                    ": vollständig — 0 von 0 Dateien kopiert, 1 Konflikt schon gemeldet");
    }

    // A run that never got to its end (killed) is not taken for a good one.
    void runWithoutEnd() {
        fx->file(L("a"), T, 1);
        LastRun killed;
        killed.profile = "P";
        killed.started = QDateTime::currentDateTimeUtc();
        killed.invocation = "0123abcd";
        LastRunFile::write(killed);
        roots.openWindow();
        verifyShown("Letzter Lauf ohne Fenster, " + date() +
                    ": ohne Ergebnis beendet \\[Protokoll\\]");
        QVERIFY2(line()->toolTip().endsWith(
                     "Protokoll: journalctl --user _SYSTEMD_INVOCATION_ID=0123abcd"),
                 qPrintable(line()->toolTip()));
    }

    // What a copy in the window did is newer: it takes the line.
    void aCopyTakesTheLine() {
        fx->file(L("neu.txt"), T, 5);
        fx->file(L("x.txt"), T, 2);
        fx->file(R("x.txt"), T, 3);
        QCOMPARE(sync({"--dry-run"}), 1);
        // A dry run changes nothing and is not the last run.
        QVERIFY(!QFile::exists(LastRunFile::path("P")));
        fx->file(L("zwei.txt"), T, 5);
        QCOMPARE(sync(), 1);
        fx->file(L("drei.txt"), T, 7);
        roots.openWindow();
        QVERIFY(line()->isVisible());
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        roots.boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);
        QVERIFY(ui<QLabel>(*w, "lab_Status")->isVisible());
        QVERIFY(!line()->isVisible());
        QVERIFY(!logLink()->isVisible());
    }
};

OVN_TEST_MAIN_GUI(TestLastRun)
#include "tst_lastrun.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileFixture.h"
#include "SyncRun.h"
#include "TestEnv.h"

using namespace syncrun;

// ordovin-sync's options as rsync users type them: -n, -v, -q; the version
// only for --version; a value that begins with "-" only as --option=VALUE.
class TestSyncCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before each data row, so a profile
    // written for one row is gone when the next one starts.
    void init() { fixture::resetConfigDir(); }

    // Qt Test calls this to fill the table that options() then runs through once per row. The
    // values of a row are streamed in column order and must have the column's exact type. A bare
    // literal is stored as a QString, which suits "err", but "out" and "made" need an explicit
    // QByteArray.
    void options_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("readOnlyTarget"); // b.txt on the right may not be replaced
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        // Whether R/a.txt exists afterwards. It stays true when only b.txt fails.
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("err");     // what standard error holds; empty: nothing at all
        QTest::addColumn<QByteArray>("made"); // below the fixture, made by the run

        // a.txt exists only on the left, hence "+"; b.txt exists on both sides and would be
        // replaced, hence ">".
        const QByteArray plan("+ a.txt\n> b.txt\n");
        // The 8 bytes are "neu" (3) plus "neuer" (5), so changing the contents written in
        // options() means changing this text too.
        const QString dry = QStringLiteral("P: Probelauf: 2 Dateien, 8 Bytes, würden");
        const QString copied = QStringLiteral("P: 2 von 2 Dateien von links nach rechts kopiert");
        // Builds the refusal expected when such a value is given as a separate argument:
        // value("log-file", "-n") starts with "--log-file -n:" and ends with "--log-file=-n."
        const auto value = [](const char* option, const char* v) {
            return QStringLiteral("--%1 %2: ein Wert, der mit „-“ beginnt, gilt nur als --%1=%2.")
                .arg(QLatin1String(option), QLatin1String(v));
        };
        QTest::newRow("-n is the dry run") << QStringList{"P", "--from", "left", "-n"} << false << 0
                                           << plan << false << dry << QByteArray();
        QTest::newRow("--dry-run") << QStringList{"P", "--from", "left", "--dry-run"} << false << 0
                                   << plan << false << dry << QByteArray();
        QTest::newRow("-nv, as rsync users join them")
            << QStringList{"P", "--from", "left", "-nv"} << false << 0 << plan << false << dry
            << QByteArray();
        QTest::newRow("-v lists each entry as it is done")
            << QStringList{"P", "--from", "left", "-v"} << false << 0 << plan << true << copied
            << QByteArray();
        QTest::newRow("--verbose") << QStringList{"P", "--from", "left", "--verbose"} << false << 0
                                   << plan << true << copied << QByteArray();
        QTest::newRow("-q says nothing when all went well")
            << QStringList{"P", "--from", "left", "-q"} << false << 0 << QByteArray() << true
            << QString() << QByteArray();
        // One file fails and the other is still copied: exit code 1, where the rows with a wrong
        // command line expect 2 and nothing copied.
        QTest::newRow("--quiet says only what failed")
            << QStringList{"P", "--from", "left", "--quiet"} << true << 1 << QByteArray() << true
            << "P: Nicht kopiert:\nP: b.txt — Ziel ist schreibgeschützt\n"
            << QByteArray();
        // Quiet drops the summary on standard error, but the plan on standard output is the result
        // asked for and stays.
        QTest::newRow("-q with a dry run keeps its list")
            << QStringList{"P", "--from", "left", "-qn"} << false << 0 << plan << false << QString()
            << QByteArray();
        QTest::newRow("-v and -q")
            << QStringList{"P", "--from", "left", "-v", "-q"} << false << 2 << QByteArray() << false
            << "-v und -q schließen einander aus." << QByteArray();
        QTest::newRow("--version alone prints the version")
            << QStringList{"--version"} << false << 0
            << QByteArray("ordovin-sync " ORDOVIN_VERSION "\n") << false << QString()
            << QByteArray();
        // If --dry-run were swallowed as the folder's name, the run would copy for real; it must
        // stop with 2 before touching R.
        QTest::newRow("--versions --dry-run is no folder named --dry-run")
            << QStringList{"P", "--from", "left", "--versions", "--dry-run"} << false << 2
            << QByteArray() << false << value("versions", "--dry-run") << QByteArray();
        QTest::newRow("--versions=-old is one")
            << QStringList{"P", "--from", "left", "--versions=-old"} << false << 0 << QByteArray()
            << true << copied << QByteArray("-old");
        QTest::newRow("--log-file -n")
            << QStringList{"P", "--from", "left", "--log-file", "-n"} << false << 2 << QByteArray()
            << false << value("log-file", "-n") << QByteArray();
        QTest::newRow("--log-file=-n")
            << QStringList{"P", "--from", "left", "--log-file=-n"} << false << 0 << QByteArray()
            << true << "2 von 2 Dateien von links nach rechts kopiert" << QByteArray("-n");
        QTest::newRow("--exclude-from -n")
            << QStringList{"P", "--from", "left", "--exclude-from", "-n"} << false << 2
            << QByteArray() << false << value("exclude-from", "-n") << QByteArray();
        QTest::newRow("--left -L")
            << QStringList{"--left", "-L", "--right", "R", "--from", "left"} << false << 2
            << QByteArray() << false
            << "--left -L: ein Wert, der mit „-“ beginnt, gilt nur als --left=-L." << QByteArray();
        QTest::newRow("--exclude -n, a pattern")
            << QStringList{"P", "--from", "left", "--exclude", "-n"} << false << 2 << QByteArray()
            << false << value("exclude", "-n") << QByteArray();
        // The first -n is the pattern and matches neither file, so the plan is still complete; the
        // second -n is the dry run.
        QTest::newRow("--exclude=-n") << QStringList{"P", "--from", "left", "--exclude=-n", "-n"}
                                      << false << 0 << plan << false << dry << QByteArray();
        QTest::newRow("-- ends the options") << QStringList{"--from", "left", "-n", "--", "P"}
                                             << false << 0 << plan << false << dry << QByteArray();
        QTest::newRow("an unknown option")
            << QStringList{"P", "--from", "left", "--frobnicate"} << false << 2 << QByteArray()
            << false << "frobnicate" << QByteArray();
        QTest::newRow("an unknown short option")
            << QStringList{"P", "--from", "left", "-x"} << false << 2 << QByteArray() << false
            << "'x'" << QByteArray();
    }
    void options() {
        QFETCH(QStringList, args);
        QFETCH(bool, readOnlyTarget);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(bool, copied);
        QFETCH(QString, err);
        QFETCH(QByteArray, made);
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        fx.content("L/a.txt", "neu", t);
        fx.content("L/b.txt", "neuer", t);
        fx.content("R/b.txt", "alt", t - 100);
        // This has to follow the writing of R/b.txt. Only the file loses its write permission; the
        // folder R keeps its own, so a.txt can still be created there.
        if (readOnlyTarget)
            QVERIFY(QFile::setPermissions(QFile::decodeName(fx.path("R/b.txt")),
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        fixture::writeProfiles(
            {{"P", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});

        // The fixture's root goes along with the arguments because some rows name relative paths,
        // such as -old, which are looked for directly below that root afterwards.
        const Run r = run(args, QFile::decodeName(fx.root()));

        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.out, out);
        // a.txt is the one to look for: b.txt is on the right from the start, so its existence
        // would say nothing about the run.
        QCOMPARE(exists(fx.path("R/a.txt")), copied);
        // The empty case needs its own comparison, since contains() with an empty string is true
        // for whatever was printed.
        if (err.isEmpty())
            QCOMPARE(r.err, QString());
        else
            QVERIFY2(r.err.contains(err), qPrintable(r.err));
        if (!made.isEmpty())
            QVERIFY2(exists(fx.path(made)), made.constData());
    }

    // With --json standard output holds the document alone; -v lists the
    // entries beside it, on standard error.
    void verboseBesideJson() {
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.content("L/a.txt", "neu", DirFixture::DefaultTime);
        fixture::writeProfiles(
            {{"P", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        const Run r = run({"P", "--from", "left", "-v", "--json"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject doc = json(r.out);
        QCOMPARE(doc["counts"]["copied"].toInt(), 1);
        // Here the entry carries the prefix "P: ", unlike the bare "+ a.txt" that the -v rows of
        // options() expect on standard output.
        QVERIFY2(r.err.startsWith("P: + a.txt\n"), qPrintable(r.err));
    }

    // The help names every option, the short ones with their long names.
    void help() {
        const Run r = run({"--help"});
        QCOMPARE(r.exitCode, 0);
        const QString text = QString::fromUtf8(r.out);
        // In "\\#012" the compiler turns the doubled backslash into one, so the help has to show
        // \#012.
        for (const char* option : {"-n, --dry-run", "-v, --verbose", "-q, --quiet", "--version",
                                   "\\#012", "--option=WERT", "abgelehnt"})
            QVERIFY2(text.contains(QLatin1String(option)), option);
        // Qt's own addVersionOption() claims -v for the version; here -v must belong to --verbose
        // alone.
        QVERIFY2(!text.contains(QLatin1String("-v, --version")), qPrintable(text));
    }
};

OVN_TEST_MAIN_CORE(TestSyncCommandLine)
#include "tst_synccommandline.moc"

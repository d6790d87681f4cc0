// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirFixture.h"
#include "FuseExfat.h"
#include "PosixOnly.h"
#include "ProfileFixture.h"
#include "SyncRun.h"
#include "TestEnv.h"
#include "Unprivileged.h"
#include "profiles/LastRunFile.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#ifndef Q_OS_WIN
#include <sys/mount.h>
#include <sys/resource.h>
#endif
#include <sys/stat.h>

using namespace syncrun;

// ordovin-sync, run as cron or a timer would run it: no display, the
// profile file in the (temporary) home, the outcome in the exit code, on
// standard output and on standard error.
class TestSync : public QObject {
    Q_OBJECT

    // Standard error without the run's name before each line (a run without
    // --log-file puts it there); a line without it is marked, so it shows.
    static QString messages(const Run& r, const QString& name) {
        // Callers give the profile's name; "Gut" makes the prefix "Gut: ".
        const QString prefix = name + QStringLiteral(": ");
        QStringList lines = r.err.split(u'\n');
        // "Gut: a\nb\n" becomes "a\n<without name> b\n". The empty piece after the last newline is
        // no line and stays unmarked, while an empty line further up is marked.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(prefix))
                lines[i] = lines[i].mid(prefix.size());
            else if (i + 1 < lines.size() || !lines[i].isEmpty())
                lines[i] = QStringLiteral("<without name> ") + lines[i];
        }
        return lines.join(u'\n');
    }

    // The marked lines of a dry run: the paths of those marked mark, sorted.
    static QByteArrayList marked(const QByteArray& out, char mark) {
        QByteArrayList paths;
        // A marked line is the mark, a space and the rest, so "+ sub/a.txt" gives "sub/a.txt". For
        // a refused entry the rest includes the reason.
        for (const QByteArray& line : sortedLines(out))
            if (line.size() > 2 && line[0] == mark && line[1] == ' ')
                paths << line.mid(2);
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    static QJsonObject json(const Run& r) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
        // Text that does not parse only gives a warning here and an empty object. Missing fields
        // then read as 0, false or an empty string, so a comparison with 0 alone would not notice
        // it.
        if (error.error != QJsonParseError::NoError)
            qWarning("not JSON (%s): %s", qPrintable(error.errorString()), r.out.constData());
        return doc.object();
    }

    static QByteArrayList sortedLines(const QByteArray& text) {
        QByteArrayList lines = text.split('\n');
        // The newline that ends the output is not counted as one more, empty line; an empty line
        // in the middle is kept.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // What the settings folder holds, to show that a run leaves it alone.
    static QStringList settingsFiles() {
        return QDir(fixture::configDir())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A generated pair with the selections "suchen" must make on it.
    static void generatePair(const QString& out) {
        QProcess gen;
        gen.setProcessChannelMode(QProcess::ForwardedChannels);
        // The fixed seed gives the same tree in each run, so a failure can be repeated.
        gen.start(QStringLiteral(ORDOVIN_PYTHON),
                  {QStringLiteral(ORDOVIN_GEN_TREE_PAIR), "--seed", "7", "--files", "300", out});
        // A failure returns only from this helper, so the callers ask QTest::currentTestFailed()
        // before they use the pair.
        QVERIFY(gen.waitForFinished(60000));
        QCOMPARE(gen.exitCode(), 0);
    }

    // Every entry below dir, relative, sorted; a folder's with a trailing "/".
    static QStringList tree(const QByteArray& dir) {
        QStringList out;
        QDirIterator it(QFile::decodeName(dir),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f = it.nextFileInfo();
            out << QDir(QFile::decodeName(dir)).relativeFilePath(f.filePath()) +
                       (f.isDir() && !f.isSymLink() ? "/" : "");
        }
        out.sort();
        return out;
    }

    // A run of two folders given on the command line, without a profile.
    static Run runFolders(const DirFixture& fx, const QStringList& more,
                          const QByteArray& left = "L", const QByteArray& right = "R") {
        return run(QStringList{"--left", QFile::decodeName(fx.path(left)), "--right",
                               QFile::decodeName(fx.path(right)), "--from", "left"} +
                   more);
    }

#ifdef Q_OS_WIN
    // No tmpfs there: the tests that mount one are POSIX only.
    struct Tmpfs {
        QByteArray point;
        bool mounted = false;
        explicit Tmpfs(QByteArray at, const char* = nullptr) : point(std::move(at)) {}
        bool unmount() { return true; }
    };
#else
    // A tmpfs mounted at path until the end of the scope (or unmount()).
    struct Tmpfs {
        QByteArray point;
        bool mounted = false;
        Tmpfs(QByteArray at, const char* options = "size=16m") : point(std::move(at)) {
            mounted =
                ::geteuid() == 0 && ::mount("tmpfs", point.constData(), "tmpfs", 0, options) == 0;
        }
        ~Tmpfs() { unmount(); }
        bool unmount() {
            if (mounted && ::umount2(point.constData(), 0) != 0)
                ::umount2(point.constData(), MNT_DETACH);
            mounted = false;
            return true;
        }
    };
#endif

    // One pair for the dry runs, made when the first needs it (not in the
    // copy of this test that runs as another user).
    QString dryRunPair() {
        // Dry runs change nothing, so the cases can share one pair; a case that really copies has
        // to generate its own.
        if (!m_pairDir) {
            m_pairDir = std::make_unique<QTemporaryDir>();
            generatePair(m_pairDir->path());
        }
        return m_pairDir->path();
    }
    // Holds the folder for the life of the test object and removes it at the end.
    std::unique_ptr<QTemporaryDir> m_pairDir;

private slots:
    void init() {
        fixture::resetConfigDir();
    }

    // --dry-run lists, relative to the source root, exactly the files that
    // "suchen" selects on that side; --json gives the same plan and counts.
    void dryRunListsWhatTheSearchSelects_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("left") << "left" << false;
        QTest::newRow("right") << "right" << false;
        QTest::newRow("left, hidden") << "left" << true;
        QTest::newRow("right, hidden") << "right" << true;
    }
    void dryRunListsWhatTheSearchSelects() {
#ifdef Q_OS_WIN
        QSKIP("the pair is generated by a Python script of the build machine");
#else
        QFETCH(QString, from);
        QFETCH(bool, hidden);
        const QString pair = dryRunPair();
        if (QTest::currentTestFailed())
            return;
        fixture::writeProfiles({{"Erzeugt", pair + "/L", pair + "/R", ".*"}});
        const QByteArray prefix = from == "left" ? "searchL L " : "searchR R ";
        QByteArrayList expected;
        for (const QByteArray& line :
             readFile(pair + (hidden ? "/expected-hidden.txt" : "/expected.txt")).split('\n'))
            if (line.startsWith(prefix))
                expected << line.mid(prefix.size());
        std::sort(expected.begin(), expected.end());
        QVERIFY(!expected.isEmpty());

        QStringList args{"Erzeugt", "--from", from, "--dry-run"};
        if (hidden)
            args << "--hidden";
        // Conflicts (the same time, another size) are listed, not planned.
        const bool left = from == "left";
        QStringList conflicts;
        for (const QJsonValue c : QJsonDocument::fromJson(readFile(
                 pair + "/expected.json"))["conflicts"][hidden ? "hidden" : "plain"]
                                      .toArray())
            conflicts << c[left ? 0 : 1].toString();
        QVERIFY(!conflicts.isEmpty());
        const auto byBytes = [](const QString& a, const QString& b) {
            return a.toUtf8() < b.toUtf8();
        };
        std::sort(conflicts.begin(), conflicts.end(), byBytes);
        const QString reason = QStringLiteral(" — gleiche Zeit, andere Größe");

        const Run list = run(args);
        QCOMPARE(list.exitCode, 1);
        // Each planned file marked "+" (new) or ">" (replaces), each conflict "!".
        QByteArrayList planned = marked(list.out, '+') + marked(list.out, '>');
        std::sort(planned.begin(), planned.end());
        QCOMPARE(planned, expected);
        QStringList refused;
        for (const QByteArray& line : marked(list.out, '!'))
            refused << QString::fromUtf8(line);
        QCOMPARE(sortedLines(list.out).size(), expected.size() + refused.size());
        const QString err = messages(list, "Erzeugt");
        QStringList lines = err.split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("Nicht kopiert:"));
        QVERIFY2(lines.value(conflicts.size() + 1)
                     .startsWith(QStringLiteral("Probelauf: %1 Dateien, ").arg(expected.size())),
                 qPrintable(err));
        lines = lines.mid(1, conflicts.size());
        for (QString& c : conflicts)
            c += reason;
        // In tree order there, in byte order here.
        std::sort(lines.begin(), lines.end(), byBytes);
        QCOMPARE(lines, conflicts);
        std::sort(refused.begin(), refused.end(), byBytes);
        QCOMPARE(refused, conflicts);
        for (QString& c : conflicts)
            c.chop(reason.size());
        // Standard error is no terminal here: no progress.
        QVERIFY2(!list.err.contains(u'\r'), qPrintable(list.err));

        const Run plan = run(args << "--json");
        QCOMPARE(plan.exitCode, 1);
        const QJsonObject doc = json(plan);
        QCOMPARE(doc["dryRun"].toBool(), true);
        QCOMPARE(doc["from"].toString(), from);
        const QJsonObject counts = QJsonDocument::fromJson(readFile(
            pair +
            "/expected.json"))[hidden ? "hidden" : "plain"][from == "left" ? "searchL" : "searchR"]
                                       .toObject();
        QCOMPARE(doc["counts"]["conflicts"].toInt(), conflicts.size());
        QStringList jsonConflicts;
        for (const QJsonValue c : doc["conflicts"].toArray())
            jsonConflicts << c["relativePath"].toString();
        std::sort(jsonConflicts.begin(), jsonConflicts.end(), byBytes);
        QCOMPARE(jsonConflicts, conflicts);
        QCOMPARE(doc["conflicts"][0]["reason"].toString(),
                 QStringLiteral("gleiche Zeit, andere Größe"));
        QCOMPARE(doc["counts"]["files"].toInt(),
                 counts[left ? "anzDatLeft" : "anzDatRght"].toInt());
        QCOMPARE(doc["counts"]["bytes"].toInteger(),
                 counts[left ? "CountLeft" : "CountRght"].toInteger());
        planned.clear();
        for (const QJsonValue f : doc["files"].toArray()) {
            planned << f["relativePath"].toString().toUtf8();
            QCOMPARE(f["source"].toString(),
                     pair + (left ? "/L/" : "/R/") + f["relativePath"].toString());
            QVERIFY(f["target"].toString().startsWith(pair + (left ? "/R/" : "/L/")));
            QVERIFY(!f.toObject().contains("copied"));
            // ">" where the target is there to be replaced, "+" where it is not.
            QCOMPARE(f["mark"].toString(),
                     QFileInfo::exists(f["target"].toString()) ? QStringLiteral(">") : "+");
        }
        QCOMPARE(doc["conflicts"][0]["reasonCode"].toString(), QStringLiteral("conflict"));
        QCOMPARE(doc["conflicts"][0]["mark"].toString(), QStringLiteral("!"));
        std::sort(planned.begin(), planned.end());
        QCOMPARE(planned, expected);
        QCOMPARE(settingsFiles(), QStringList{"ovn_Profile.xml"});
#endif
    }

    // A real run copies the plan; a second search finds nothing left. The
    // profile file is read, never written.
    void realRunLeavesNothingToCopy() {
#ifdef Q_OS_WIN
        QSKIP("the pair is generated by a Python script of the build machine");
#else
        QTemporaryDir dir;
        generatePair(dir.path());
        if (QTest::currentTestFailed())
            return;
        fixture::writeProfiles({{"Kopie", dir.path() + "/L", dir.path() + "/R", ".*"}});
        const QString profileFile = fixture::configDir() + "/ovn_Profile.xml";
        const QByteArray profiles = readFile(profileFile);
        const QDateTime written = QFileInfo(profileFile).lastModified();

        // The pair holds conflicts, which are listed and never copied: exit 1.
        const Run copy = run({"Kopie", "--from", "left", "--json"});
        QCOMPARE(copy.exitCode, 1);
        const QJsonObject doc = json(copy);
        const int files = doc["counts"]["files"].toInt();
        QVERIFY(files > 0);
        QVERIFY(doc["counts"]["conflicts"].toInt() > 0);
        QCOMPARE(doc["counts"]["copied"].toInt(), files);
        QCOMPARE(doc["counts"]["notCopied"].toInt(), 0);
        QCOMPARE(doc["exitCode"].toInt(), 1);
        for (const QJsonValue c : doc["conflicts"].toArray())
            QVERIFY(readFile(c["target"].toString()) != readFile(c["source"].toString()));
        for (const QJsonValue f : doc["files"].toArray()) {
            QVERIFY(f["copied"].toBool());
            QCOMPARE(readFile(f["target"].toString()), readFile(f["source"].toString()));
        }
        QVERIFY2(
            messages(copy, "Kopie")
                .contains(
                    QStringLiteral("%1 von %1 Dateien von links nach rechts kopiert").arg(files)),
            qPrintable(copy.err));

        // What is left are the conflicts, each refused; reported by the run
        // before and unchanged, they make no failure again.
        const Run again = run({"Kopie", "--from", "left", "--dry-run"});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(marked(again.out, '!').size(), doc["conflicts"].toArray().size());
        QCOMPARE(sortedLines(again.out).size(), doc["conflicts"].toArray().size());
        const QString err = messages(again, "Kopie");
        QVERIFY2(err.startsWith(QStringLiteral("Nicht kopiert:\n")) &&
                     err.endsWith(QStringLiteral("\nNichts zu kopieren.\n%1 Konflikte (gleiche "
                                                 "Zeit, andere Größe): nicht kopiert.\n")
                                      .arg(doc["conflicts"].toArray().size())),
                 qPrintable(err));

        QCOMPARE(readFile(profileFile), profiles);
        QCOMPARE(QFileInfo(profileFile).lastModified(), written);
        QCOMPARE(settingsFiles(), QStringList{"ovn_Profile.xml"});
#endif
    }

    // A conflict stays until the user decides. The run that meets it first
    // fails; the next ones tell it as reported before and succeed, until
    // one of its files changes. A dry run keeps nothing, so what it met is
    // no report; the other direction is another conflict.
    void conflictReportedOnce_data() {
        QTest::addColumn<QString>("between");
        QTest::addColumn<int>("secondExit");
        QTest::newRow("nothing changed") << "nothing" << 0;
        QTest::newRow("target rewritten at the same time") << "target" << 1;
        QTest::newRow("source rewritten at the same time") << "source" << 1;
        QTest::newRow("first only a dry run") << "dry" << 1;
        QTest::newRow("then the other direction") << "right" << 1;
    }
    void conflictReportedOnce() {
        QFETCH(QString, between);
        QFETCH(int, secondExit);
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        const time_t t = DirFixture::DefaultTime;
        fx.content("L/x", "ten bytes.", t);
        fx.content("R/x", "twenty-eight bytes, saved on", t);
        fixture::writeProfiles(
            {{"Einmal", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        QStringList first{"Einmal", "--from", "left"};
        if (between == "dry")
            first << "--dry-run";
        QCOMPARE(run(first).exitCode, 1);
        if (between == "target")
            fx.content("R/x", "another size", t);
        if (between == "source")
            fx.content("L/x", "eleven byte", t);

        const QString side = between == "right" ? "right" : "left";
        const Run second = run({"Einmal", "--from", side, "--json"});
        QCOMPARE(second.exitCode, secondExit);
        const QJsonObject doc = json(second);
        QCOMPARE(doc["counts"]["conflicts"].toInt(), 1);
        QCOMPARE(doc["counts"]["knownConflicts"].toInt(), secondExit == 0 ? 1 : 0);
        QCOMPARE(doc["conflicts"][0]["known"].toBool(), secondExit == 0);
        QCOMPARE(doc["conflicts"][0]["reason"].toString(),
                 secondExit == 0 ? "gleiche Zeit, andere Größe (schon gemeldet, unverändert)"
                                 : "gleiche Zeit, andere Größe");
        // Known once, it stays known while nothing changes; listed all the same.
        const Run third = run({"Einmal", "--from", side});
        QCOMPARE(third.exitCode, 0);
        QCOMPARE(messages(third, "Einmal"),
                 QStringLiteral("Nicht kopiert:\nx — gleiche Zeit, andere Größe (schon gemeldet, "
                                "unverändert)\nNichts zu kopieren.\n1 Konflikt (gleiche Zeit, "
                                "andere Größe): nicht kopiert.\n"));
        QCOMPARE(QFileInfo(QFile::decodeName(fx.path("L/x"))).lastModified().toSecsSinceEpoch(),
                 qint64(t));
        QCOMPARE(QFileInfo(QFile::decodeName(fx.path("R/x"))).lastModified().toSecsSinceEpoch(),
                 qint64(t));
    }

    // Every real run of a profile keeps how it went, private to the user,
    // where the window and the notice of a failed run read it;
    // "--last-run" tells it. A dry run is no run to tell.
    void lastRunIsKept() {
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        const time_t t = DirFixture::DefaultTime;
        fx.content("L/neu", "neu", t);
        fx.content("L/x", "ten bytes.", t);
        fx.content("R/x", "twenty-eight bytes, saved on", t);
        fixture::writeProfiles(
            {{"Nacht", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        const QString record = LastRunFile::path("Nacht");
#ifdef Q_OS_WIN
        // Beside the settings, but in the local folder: the runs were on this computer.
        QVERIFY2(record.startsWith(qEnvironmentVariable("LOCALAPPDATA") +
                                   "\\qelbix\\Ordovin\\last-run\\"),
                 qPrintable(record));
#else
        QVERIFY(record.startsWith(testenv::home().path() + "/.local/state/Ordovin/last-run/"));
#endif
        QFile::remove(record);

        QCOMPARE(run({"Nacht", "--from", "left", "--dry-run"}).exitCode, 1);
        QVERIFY(!QFile::exists(record));
        QCOMPARE(run({"--last-run", "Nacht"}).exitCode, 1);

        QCOMPARE(run({"Nacht", "--from", "left"}).exitCode, 1);
#ifndef Q_OS_WIN
        // Permission bits: POSIX; Windows keeps AppData\Local to its user.
        for (const QString& folder :
             {LastRunFile::folder(), QFileInfo(LastRunFile::folder()).path()})
            QCOMPARE(QFileInfo(folder).permissions() &
                         ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
        const QRegularExpression date(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d"));
        // Run with one more variable in the environment (systemd's, here).
        const auto with = [](const char* name, const QByteArray& value, const QStringList& args) {
            qputenv(name, value);
            const Run r = run(args);
            qunsetenv(name);
            return r;
        };
        const auto told = [&](const QByteArray& failedRun = {}) {
            const Run r = failedRun.isEmpty()
                              ? run({"--last-run", "Nacht"})
                              : with("MONITOR_INVOCATION_ID", failedRun, {"--last-run", "Nacht"});
            return QString::fromUtf8(r.out).replace(date, QStringLiteral("<date>"));
        };
        QCOMPARE(told(), QStringLiteral("Sicherung „Nacht“ vom <date>: nicht vollständig\n"
                                        "1 von 1 Dateien kopiert, 1 nicht kopiert\n"
                                        "x — gleiche Zeit, andere Größe\n"));

        // The backup medium is missing: bad input, the reason in the record.
        QVERIFY(QDir(QFile::decodeName(fx.path("R"))).removeRecursively());
        QCOMPARE(with("INVOCATION_ID", "0123abcd", {"Nacht", "--from", "left"}).exitCode, 2);
        const QString gone = QStringLiteral("Sicherung „Nacht“ vom <date>: fehlgeschlagen\n"
                                            "Der rechte Pfad existiert nicht:\n%1\n"
                                            "Protokoll: journalctl --user "
                                            "_SYSTEMD_INVOCATION_ID=0123abcd\n")
                                 .arg(QFile::decodeName(fx.path("R")));
        QCOMPARE(told(), gone);
        // As the notice of that failed service run asks: its own record.
        QCOMPARE(told("0123abcd"), gone);
        // A failed run that never wrote its record is not taken for the last one.
        QCOMPARE(told("ffff0000"),
                 QStringLiteral("Sicherung „Nacht“: fehlgeschlagen\n"
                                "Der Lauf endete, bevor er sein Ergebnis festhielt.\n"
                                "Protokoll: journalctl --user _SYSTEMD_INVOCATION_ID=ffff0000\n"));
        QCOMPARE(settingsFiles(), QStringList{"ovn_Profile.xml"});
    }

    // "--list-profiles": the stored names, one a line, for scripts and the
    // shell's completion; no profile file yet is no profile.
    void listProfiles() {
        fixture::resetConfigDir();
        Run r = run({"--list-profiles"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, QString());
        fixture::writeProfiles({{"Fotos", "/l", "/r", ".*"},
                                {"Meine Fotos", "/l", "/r", ".*"},
                                {"Übersicht", "/l", "/r", ".*"}});
        r = run({"--list-profiles"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(sortedLines(r.out), (QByteArrayList{"Fotos", "Meine Fotos", "Übersicht"}));
        QCOMPARE(r.err, QString());
        r = run({"--list-profiles", "Fotos"});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(messages(r, "").contains("Unerwartetes Argument: Fotos"), qPrintable(r.err));
        r = run({"--list-profiles", "--last-run", "Fotos"});
        QCOMPARE(r.exitCode, 2);
        // A profile file that cannot be read is said so.
        QFile::remove(fixture::configDir() + "/ovn_Profile.xml");
        QVERIFY(QDir().mkdir(fixture::configDir() + "/ovn_Profile.xml"));
        r = run({"--list-profiles"});
        QDir(fixture::configDir() + "/ovn_Profile.xml").removeRecursively();
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QByteArray());
        QVERIFY(r.err.startsWith("Fehler beim Laden der Profile:"));
    }

    // Sizes and times as the unattended run meets them (their table stands
    // at the rule, compareFiles), from the right side, whose x is later by
    // seconds: the newer one is copied (exit 0), a conflict (the same time,
    // another size) is listed as not copied and left alone (exit 1).
    void sizeAndTime_data() {
        QTest::addColumn<bool>("sameSize");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("expected"); // "copied" or "conflict"
        QTest::newRow("same size, 3599 s") << true << 3599 << "copied";
        QTest::newRow("other size, 0 s") << false << 0 << "conflict";
    }
    void sizeAndTime() {
        QFETCH(bool, sameSize);
        QFETCH(int, seconds);
        QFETCH(QString, expected);
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        const time_t t = DirFixture::DefaultTime;
        fx.content("L/x", "ten bytes.", t);
        const QByteArray right = sameSize ? "TEN BYTES." : "twenty-eight bytes, saved on";
        fx.content("R/x", right, t + seconds);
        fixture::writeProfiles(
            {{"Paar", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});

        const Run r = run({"Paar", "--from", "right"});
        QCOMPARE(r.exitCode, expected == "conflict" ? 1 : 0);
        QCOMPARE(r.out, QByteArray());
        const QString err = messages(r, "Paar");
        if (expected == "copied")
            QCOMPARE(err, QStringLiteral("1 von 1 Dateien von rechts nach links kopiert, "
                                         "%1 Bytes.\n")
                              .arg(right.size()));
        else
            QCOMPARE(err, QStringLiteral("Nicht kopiert:\nx — gleiche Zeit, andere Größe\n"
                                         "Nichts zu kopieren.\n1 Konflikt (gleiche Zeit, andere "
                                         "Größe): nicht kopiert.\n"));
        QCOMPARE(readFile(fx.path("L/x")), expected == "copied" ? right : QByteArray("ten bytes."));
        QCOMPARE(readFile(fx.path("R/x")), right);
    }

    // A file backed up and rewritten with the same size 0.6 s later: where
    // both disks keep fractions of a second, the next run copies it, and
    // the one after that finds nothing to do.
    void anEditAMomentAfterTheBackupIsCopied() {
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        const QByteArray source = fx.path("L/notes.txt");
        DirFixture::write(source, "first", DirFixture::DefaultTime);
        fx.setTime("L/notes.txt", DirFixture::DefaultTime, 123456789);
        fixture::writeProfiles(
            {{"Moment", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        QCOMPARE(run({"Moment", "--from", "left"}).exitCode, 0);
        QCOMPARE(readFile(fx.path("R/notes.txt")), QByteArray("first"));

        DirFixture::write(source, "again", DirFixture::DefaultTime);
        fx.setTime("L/notes.txt", DirFixture::DefaultTime, 723456789);
        const Run second = run({"Moment", "--from", "left"});
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(messages(second, "Moment"),
                 QStringLiteral("1 von 1 Dateien von links nach rechts kopiert, 5 Bytes.\n"));
        QCOMPARE(readFile(fx.path("R/notes.txt")), QByteArray("again"));
        QCOMPARE(messages(run({"Moment", "--from", "left"}), "Moment"),
                 QStringLiteral("Nichts zu kopieren.\n"));
    }

    // Exit code 2: input the sync cannot work with, said clearly, nothing
    // copied and the settings left as they were.
    void badInput_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code"); // in the JSON document
        QTest::newRow("unknown profile")
            << QStringList{"Nirgends", "--from", "left"}
            << "Es gibt kein Profil „Nirgends“.\nVorhandene Profile: Doppelt, Gut, Klammer, "
            << QString("no-such-profile");
        QTest::newRow("name not exact")
            << QStringList{"gut", "--from", "left"} << "Es gibt kein Profil „gut“."
            << QString("no-such-profile");
        QTest::newRow("two profiles of that name")
            << QStringList{"Doppelt", "--from", "left"} << "2 Profile heißen „Doppelt“."
            << QString("ambiguous-profile");
        QTest::newRow("left folder missing")
            << QStringList{"OhneLinks", "--from", "right"} << "Der linke Pfad existiert nicht:\n"
            << QString("missing-folder");
        QTest::newRow("right folder missing")
            << QStringList{"OhneRechts", "--from", "left"} << "Der rechte Pfad existiert nicht:\n"
            << QString("missing-folder");
        QTest::newRow("bad filter") << QStringList{"Klammer", "--from", "left", "--dry-run"}
                                    << "Der Filter „(“ des Profils ist ungültig:\n"
                                    << QString("bad-filter");
        QTest::newRow("empty filter")
            << QStringList{"Leer", "--from", "left"} << "Der Filter „“ des Profils ist ungültig:\n"
            << QString("bad-filter");
        QTest::newRow("bad side") << QStringList{"Gut", "--from", "oben"}
                                  << "--from erwartet „left“ oder „right“, nicht „oben“."
                                  << QString("bad-arguments");
        QTest::newRow("no side") << QStringList{"Gut"} << "Die Seite fehlt"
                                 << QString("bad-arguments");
        QTest::newRow("no profile") << QStringList{"--from", "left"} << "Kein Profil angegeben."
                                    << QString("bad-arguments");
        QTest::newRow("two profiles named")
            << QStringList{"Gut", "Doppelt", "--from", "left"} << "Unerwartetes Argument: Doppelt"
            << QString("bad-arguments");
        QTest::newRow("unknown option") << QStringList{"Gut", "--from", "left", "--frobnicate"}
                                        << "frobnicate" << QString("bad-arguments");
        QTest::newRow("side without value")
            << QStringList{"Gut", "--from"} << "from" << QString("bad-arguments");
        QTest::newRow("two sides")
            << QStringList{"Gut", "--from", "left", "--from", "right"}
            << "--from darf nur einmal angegeben werden." << QString("bad-arguments");
        QTest::newRow("one side twice")
            << QStringList{"Gut", "--from=left", "--from", "left"}
            << "--from darf nur einmal angegeben werden." << QString("bad-arguments");
        // Without a profile: the same checks for the folders and the filter.
        QTest::newRow("left folder missing, no profile")
            << QStringList{"--left", "@L/fehlt", "--right", "@R", "--from", "right"}
            << "Der linke Pfad existiert nicht:\n"
            << QString("missing-folder");
        QTest::newRow("right folder missing, no profile")
            << QStringList{"--left", "@L", "--right", "@R/fehlt", "--from", "left"}
            << "Der rechte Pfad existiert nicht:\n"
            << QString("missing-folder");
        QTest::newRow("bad filter, no profile")
            << QStringList{"--left", "@L", "--right", "@R", "--filter", "(", "--from", "left"}
            << "Der Filter „(“ ist ungültig:\n"
            << QString("bad-filter");
        QTest::newRow("empty filter, no profile")
            << QStringList{"--left", "@L", "--right", "@R", "--filter", "", "--from", "left"}
            << "Der Filter „“ ist ungültig:\n"
            << QString("bad-filter");
        QTest::newRow("profile and folders")
            << QStringList{"Gut", "--left", "@L", "--right", "@R", "--from", "left"}
            << "Entweder ein Profil oder --left und --right, nicht beides."
            << QString("bad-arguments");
        QTest::newRow("left without right")
            << QStringList{"--left", "@L", "--from", "left"}
            << "--left und --right brauchen je einen Ordner." << QString("bad-arguments");
        QTest::newRow("filter with a profile")
            << QStringList{"Gut", "--filter", ".*", "--from", "left"}
            << "--filter gilt nur mit --left und --right" << QString("bad-arguments");
        QTest::newRow("two left folders")
            << QStringList{"--left", "@L", "--left", "@L", "--right", "@R", "--from", "left"}
            << "--left darf nur einmal angegeben werden." << QString("bad-arguments");
        for (const char* bad : {"-1", "zwei", "", "+3", "1.5"})
            QTest::newRow(qPrintable(QStringLiteral("--max-delete %1").arg(bad)))
                << QStringList{"Gut", "--from", "left", "--mirror", "--max-delete=" + QString(bad)}
                << QStringLiteral("--max-delete erwartet eine Anzahl (0 oder mehr), nicht „%1“.")
                       .arg(bad)
                << QString("bad-arguments");
        QTest::newRow("--max-delete without --mirror")
            << QStringList{"Gut", "--from", "left", "--max-delete", "5"}
            << "--max-delete gilt nur mit --mirror." << QString("bad-arguments");
    }
    void badInput() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QFETCH(QString, code);
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.file("L/neu.txt");
        const QString l = QFile::decodeName(fx.path("L"));
        const QString r = QFile::decodeName(fx.path("R"));
        fixture::writeProfiles({{"Gut", l, r, ".*"},
                                {"Doppelt", l, r, ".*"},
                                {"Doppelt", r, l, ".*"},
                                {"OhneLinks", l + "/fehlt", r, ".*"},
                                {"OhneRechts", l, r + "/fehlt", ".*"},
                                {"Klammer", l, r, "("},
                                {"Leer", l, r, ""}});
        const QByteArray profiles = readFile(fixture::configDir() + "/ovn_Profile.xml");
        args.replaceInStrings(QRegularExpression("^@L"), l);
        args.replaceInStrings(QRegularExpression("^@R"), r);

        const Run r2 = run(args);
        QCOMPARE(r2.exitCode, 2);
        // Once the profile is named, each line carries its name.
        QString err = r2.err;
        if (!args[0].startsWith(u'-'))
            err.remove(args[0] + QStringLiteral(": "));
        QVERIFY2(err.contains(message), qPrintable(r2.err));
        QCOMPARE(r2.out, QByteArray());
        QVERIFY(!QFile::exists(QFile::decodeName(fx.path("R/neu.txt"))));

        // With --json a document says it too.
        const Run asJson = run(args << "--json");
        QCOMPARE(asJson.exitCode, 2);
        const QJsonObject doc = json(asJson);
        QCOMPARE(doc["exitCode"].toInt(), 2);
        QCOMPARE(doc["error"]["code"].toString(), code);
        QVERIFY2(!doc["error"]["message"].toString().isEmpty(), asJson.out.constData());
        QVERIFY(!QFile::exists(QFile::decodeName(fx.path("R/neu.txt"))));
        QCOMPARE(readFile(fixture::configDir() + "/ovn_Profile.xml"), profiles);
        QCOMPARE(settingsFiles(), QStringList{"ovn_Profile.xml"});
    }

    // A relative folder on the command line is found from the working folder
    // as the shell and rsync find it: ".." after a link leads up from where
    // the link leads, not back to the link's own folder.
    void givenFoldersAsTheSystemFindsThem() {
        OVN_POSIX_ONLY("links made by symlink(): POSIX only; Windows takes \"..\" from the text");
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("far");
        fx.dir("far/away");
        fx.dir("far/away/sub");
        fx.dir("far/away/L");
        fx.dir("L");
        fx.dir("R");
        fx.content("far/away/L/echt.txt", "a", t);
        fx.content("L/falsch.txt", "b", t);
        QCOMPARE(::symlink("far/away/sub", fx.path("lnk").constData()), 0);
        const Run r = start(program(),
                            {"--left", "lnk/../L/", "--right", "./R//", "--from", "left", "--json"},
                            {}, QFile::decodeName(fx.root()));
        QCOMPARE(r.exitCode, 0);
        const QJsonObject doc = json(r);
        QCOMPARE(doc["sourceRoot"].toString(), QFile::decodeName(fx.path("far/away/L")));
        QCOMPARE(doc["targetRoot"].toString(), QFile::decodeName(fx.path("R")));
        QCOMPARE(readFile(fx.path("R/echt.txt")), QByteArray("a"));
        QVERIFY(!QFile::exists(QFile::decodeName(fx.path("R/falsch.txt"))));
    }

    // Two folders without a stored profile: the same search and copy, with
    // the filter given (all files without one); relative folders are taken
    // from the working folder. No settings folder is read or made.
    void withoutAProfile() {
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        fx.dir("L/sub");
        fx.content("L/sub/a.txt", "a", t);
        fx.content("L/b.jpg", "b", t);
        fx.content("R/old.txt", "old", t);
        QVERIFY(!QFileInfo::exists(fixture::configDir()));

        const Run dry = start(program(),
                              {"--left", "L", "--right", "R/", "--from", "left", "--dry-run",
                               "--mirror", "--max-delete", "1", "--filter", "\\.txt$"},
                              {}, QFile::decodeName(fx.root()));
        QCOMPARE(dry.exitCode, 0);
        QCOMPARE(dry.out, QByteArray("+ sub/a.txt\n- old.txt\n"));
        QVERIFY2(!dry.err.contains(": Probelauf"), qPrintable(dry.err));
        // One of each, said in the singular.
        QVERIFY2(dry.err.contains("Probelauf: 1 Datei, 1 Bytes, würde von links nach rechts "
                                  "kopiert.\nProbelauf: 1 Eintrag, der nur im Ziel steht, käme "
                                  "in den Papierkorb."),
                 qPrintable(dry.err));

        const Run r = start(program(), {"--left", "L", "--right", "R", "--from", "left", "--json"},
                            {}, QFile::decodeName(fx.root()));
        QCOMPARE(r.exitCode, 0);
        const QJsonObject doc = json(r);
        QVERIFY(doc["profile"].isNull());
        QCOMPARE(doc["sourceRoot"].toString(), QFile::decodeName(fx.path("L")));
        QCOMPARE(doc["counts"]["copied"].toInt(), 2);
        QCOMPARE(readFile(fx.path("R/b.jpg")), QByteArray("b"));
        QCOMPARE(readFile(fx.path("R/sub/a.txt")), QByteArray("a"));
        QVERIFY(!QFileInfo::exists(fixture::configDir()));
    }

    // On a terminal standard error shows how the search gets on; the list
    // on standard output stays the same.
    void progressOnATerminal() {
#ifdef Q_OS_WIN
        QSKIP("a terminal made by script(1): POSIX only");
#else
        const QString pair = dryRunPair();
        if (QTest::currentTestFailed())
            return;
        fixture::writeProfiles({{"Erzeugt", pair + "/L", pair + "/R", ".*"}});
        const Run plain = run({"Erzeugt", "--from", "left", "--dry-run"});
        // script(1) gives the program a terminal of its own for both streams.
        const Run r =
            start(QStringLiteral("script"),
                  {"-qec", "'" + program() + "' Erzeugt --from left --dry-run", "/dev/null"});
        if (r.exitCode != plain.exitCode && r.out.isEmpty())
            QSKIP("script(1) cannot provide a terminal here");
        QCOMPARE(r.exitCode, plain.exitCode);
        const QString shown = QString::fromUtf8(r.out);
        QVERIFY2(shown.contains(QStringLiteral("\r\x1b[K")) &&
                     shown.contains(QStringLiteral(" Ordner gelesen …")),
                 qPrintable(shown));
        for (const QByteArray& line : plain.out.split('\n'))
            QVERIFY(r.out.contains(line));
#endif
    }

    // A profile file that cannot be read is exit code 2; unlike the window,
    // the sync keeps no copy of it, and without a settings folder it makes none.
    void profileFileProblems() {
        QDir().mkpath(fixture::configDir());
        const QByteArray broken("<profiles>\n<profil id=\"a\">\n</profiles>");
        QFile f(fixture::configDir() + "/ovn_Profile.xml");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(broken);
        f.close();
        Run r = run({"a", "--from", "left"});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(messages(r, "a").startsWith("Fehler beim Laden der Profile:\n"),
                 qPrintable(r.err));
        QCOMPARE(readFile(f.fileName()), broken);
        QCOMPARE(settingsFiles(), QStringList{"ovn_Profile.xml"});

        fixture::resetConfigDir();
        r = run({"a", "--from", "left"});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(messages(r, "a").startsWith("Es ist noch kein Profil vorhanden.\n"),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(fixture::configDir()));
    }

    // A profile file nested or attributed far beyond what the store writes
    // is exit code 2 at once, where the parse would take minutes to days.
    void profileFileOfAnAbsurdShape_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("error");
        QTest::newRow("100,000 levels")
            << "<profiles><profil id=\"a\">" + QByteArray("<a>").repeated(100000) +
                   QByteArray("</a>").repeated(100000) + "</profil></profiles>"
            << ":1:212: mehr als 64 Ebenen tief verschachtelt, zu tief für eine Profil-Datei";
        QByteArray attributes = "<profiles><profil id=\"a\"";
        for (int i = 0; i < 200000; ++i)
            attributes += " a" + QByteArray::number(i) + "='x'";
        QTest::newRow("2.4 MB of attributes")
            << attributes + "/></profiles>"
            << ":1:11: ein Element mit mehr als 64 Attributen, zu viele für eine Profil-Datei";
    }
    void profileFileOfAnAbsurdShape() {
        QFETCH(QByteArray, xml);
        QFETCH(QString, error);
        QDir().mkpath(fixture::configDir());
        const QString file = fixture::configDir() + "/ovn_Profile.xml";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
        f.close();
        const Run r = run({"a", "--from", "left"});
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(messages(r, "a"), "Fehler beim Laden der Profile:\n" +
                                       QDir::toNativeSeparators(file) + error + "\n");
        const Run asJson = run({"a", "--from", "left", "--json"});
        QCOMPARE(asJson.exitCode, 2);
        QCOMPARE(json(asJson)["error"].toObject()["code"].toString(),
                 QStringLiteral("profile-file-error"));
        QCOMPARE(readFile(file), xml);
        QCOMPARE(settingsFiles(), QStringList{"ovn_Profile.xml"});
    }

    // A profile's folder that is no absolute path is refused (exit code 2),
    // wherever the sync is started: it would be taken from the working folder.
    void relativeFolderOfAProfile_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("message");
        QTest::newRow("left") << "L"
                              << "@/R"
                              << "Der linke Pfad ist nicht absolut:\nL";
        QTest::newRow("right, up to the root")
            << "@/L" << QString("../").repeated(40) + "etc"
            << "Der rechte Pfad ist nicht absolut:\n" + QString("../").repeated(40) + "etc";
        QTest::newRow("both: the left one") << "./L"
                                            << "R"
                                            << "Der linke Pfad ist nicht absolut:\n./L";
    }
    void relativeFolderOfAProfile() {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, message);
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.file("L/neu.txt");
        const QString root = QFile::decodeName(fx.root());
        left.replace("@", root);
        right.replace("@", root);
        fixture::writeProfiles({{"Relativ", left, right, ".*"}});
        const Run r = start(program(), {"Relativ", "--from", "left"}, {}, root);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(messages(r, "Relativ"), message + "\n");
        const Run asJson = start(program(), {"Relativ", "--from", "left", "--json"}, {}, root);
        QCOMPARE(asJson.exitCode, 2);
        QCOMPARE(json(asJson)["error"].toObject()["code"].toString(),
                 QStringLiteral("relative-folder"));
        QVERIFY(!QFile::exists(QFile::decodeName(fx.path("R/neu.txt"))));
    }

    // A profile file that is no regular file, or a huge one, is exit code 2
    // at once: a named pipe no longer keeps the sync waiting, a link to
    // /dev/zero no longer fills the memory. The message says what the file
    // is and nothing of overwriting it (the sync never writes it).
    void profileFileThatCannotBeRead_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString notRegular = QStringLiteral(
            "keine gewöhnliche Datei (ein Ordner, ein Gerät oder eine benannte Pipe)");
        QTest::newRow("named pipe") << "fifo" << notRegular;
        QTest::newRow("link to /dev/zero") << "zero" << notRegular;
        QTest::newRow("folder") << "folder" << notRegular;
        QTest::newRow("larger than 64 MiB")
            << "large" << QStringLiteral("größer als 64 MiB, zu groß für eine Profil-Datei");
    }
    void profileFileThatCannotBeRead() {
#ifdef Q_OS_WIN
        QSKIP("FIFOs: POSIX only");
#else
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QDir().mkpath(fixture::configDir());
        const QString file = fixture::configDir() + "/ovn_Profile.xml";
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
        else if (kind == "zero")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(file));
        else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize((qint64(64) << 20) + 1));
        }
        const Run r = run({"a", "--from", "left"});
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(messages(r, "a"),
                 "Fehler beim Laden der Profile:\n" + file + ": " + reason + "\n");
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(
            QDir(fixture::configDir())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"ovn_Profile.xml"});
#endif
    }

    // A profile file its user may not read: exit code 2, said as the system
    // says it, nothing of overwriting.
    void profileFileWithoutReadPermission() {
#ifdef Q_OS_WIN
        QSKIP("permission bits: POSIX only");
#else
        programBesideUnprivilegedCopy();
        OVN_RUN_UNPRIVILEGED();
        fixture::writeProfiles({{"a", "/l", "/r", ".*"}});
        const QString file = fixture::configDir() + "/ovn_Profile.xml";
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
        const Run r = run({"a", "--from", "left"});
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(messages(r, "a"), "Fehler beim Laden der Profile:\n" + file + ": " +
                                       QString::fromLocal8Bit(std::strerror(EACCES)) + "\n");
#endif
    }

    // SIGTERM or SIGINT while the last copies are flushed to the disk (the
    // signal delivered as the flush starts, by strace): the files are put in
    // place, and the exit code is 1 as for any stop.
    void stopDuringTheFinalFlush_data() {
        QTest::addColumn<QString>("signal");
        QTest::newRow("SIGTERM") << "SIGTERM";
        QTest::newRow("SIGINT") << "SIGINT";
    }
    void stopDuringTheFinalFlush() {
#ifdef Q_OS_WIN
        QSKIP("signals sent by strace: Linux only");
#else
        QFETCH(QString, signal);
        if (QProcess::execute(QStringLiteral("strace"), {"-qq", "-o", "/dev/null", "-e",
                                                         "inject=getpid:retval=1", "/bin/true"}) !=
            0)
            QSKIP("strace cannot trace here");
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.content("L/a.txt", "a", DirFixture::DefaultTime);
        fx.content("L/b.txt", "bb", DirFixture::DefaultTime);
        fixture::writeProfiles(
            {{"P", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        // LeakSanitizer cannot work under a tracer; the child alone goes without it.
        const QByteArray asan = qgetenv("ASAN_OPTIONS");
        qputenv("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
        const auto restore = qScopeGuard([&] { qputenv("ASAN_OPTIONS", asan); });
        const Run r =
            start(QStringLiteral("strace"),
                  {"-f", "-qq", "-o", "/dev/null", "-e", "trace=syncfs", "-e",
                   "inject=syncfs:signal=" + signal, program(), "P", "--from", "left", "--json"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(readFile(fx.path("R/a.txt")), QByteArray("a"));
        QCOMPARE(readFile(fx.path("R/b.txt")), QByteArray("bb"));
        QVERIFY2(messages(r, "P").contains("Auf Anfrage angehalten (SIGINT oder SIGTERM)"),
                 qPrintable(r.err));
        const QJsonObject doc = json(r);
        QCOMPARE(doc["stopped"].toBool(), true);
        QCOMPARE(doc["counts"]["copied"].toInt(), 2);
        QCOMPARE(doc["exitCode"].toInt(), 1);
        QCOMPARE(QDir(QFile::decodeName(fx.path("R")))
                     .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"a.txt", "b.txt"}));
#endif
    }

    // Exit code 1: a read-only target is not replaced unless asked, and is
    // listed with its reason; the other files are copied.
    void readOnlyTarget_data() {
        QTest::addColumn<bool>("asJson");
        QTest::newRow("text") << false;
        QTest::newRow("json") << true;
    }
    void readOnlyTarget() {
        QFETCH(bool, asJson);
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        fx.content("L/a.txt", "neu", t);
        fx.content("R/a.txt", "alt", t - 3600 * 24);
        QCOMPARE(::chmod(fx.path("R/a.txt").constData(), 0444), 0);
        fx.content("L/b.txt", "nur links", t);
        fixture::writeProfiles(
            {{"Schutz", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});

        QStringList args{"Schutz", "--from", "left"};
        if (asJson)
            args << "--json";
        const Run r = run(args);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(readFile(fx.path("R/a.txt")), QByteArray("alt"));
        QCOMPARE(readFile(fx.path("R/b.txt")), QByteArray("nur links"));
        const QString err = messages(r, "Schutz");
        QVERIFY2(err.contains("Nicht kopiert:\na.txt — Ziel ist schreibgeschützt\n"),
                 qPrintable(r.err));
        QVERIFY2(err.contains("1 von 2 Dateien von links nach rechts kopiert"), qPrintable(r.err));
        if (asJson) {
            const QJsonObject doc = json(r);
            QCOMPARE(doc["counts"]["files"].toInt(), 2);
            QCOMPARE(doc["counts"]["copied"].toInt(), 1);
            QCOMPARE(doc["counts"]["notCopied"].toInt(), 1);
            QCOMPARE(doc["exitCode"].toInt(), 1);
            for (const QJsonValue f : doc["files"].toArray()) {
                const bool a = f["relativePath"].toString() == "a.txt";
                QCOMPARE(f["copied"].toBool(), !a);
                QCOMPARE(f["reason"].toString(), a ? "Ziel ist schreibgeschützt" : QString());
                QCOMPARE(f["reasonCode"].toString(), a ? "target-read-only" : QString());
                QCOMPARE(f["mark"].toString(), a ? "!" : "+");
            }
        } else {
            QCOMPARE(r.out, QByteArray());
        }

        const Run allowed = run({"Schutz", "--from", "left", "--allow-read-only"});
        QCOMPARE(allowed.exitCode, 0);
        QCOMPARE(readFile(fx.path("R/a.txt")), QByteArray("neu"));
    }

    // Patterns given for one run leave files and folders out, beside the
    // profile's own; a file of patterns that is no plain file is bad input.
    void exclusionsForOneRun() {
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        for (const char* d : {"L", "R", "L/node_modules", "L/.cache", "L/sub"})
            fx.dir(d);
        for (const char* f : {"L/node_modules/x.js", "L/.cache/y", "L/a.tmp", "L/sub/b.tmp",
                              "L/keep.txt", "L/sub/keep.txt", "L/notes.bak"})
            DirFixture::write(fx.path(f), "x", t);
        fx.content("patterns", "# caches\n*.tmp\n\n.cache/\n", t);
#ifndef Q_OS_WIN
        QCOMPARE(::mkfifo(fx.path("pipe").constData(), 0644), 0);
#endif
        fixture::writeProfiles({{"Aus",
                                 QFile::decodeName(fx.path("L")),
                                 QFile::decodeName(fx.path("R")),
                                 ".*",
                                 {"*.bak"}}});

        const Run r =
            run({"Aus", "--from", "left", "--hidden", "--dry-run", "--exclude", "node_modules/",
                 "--exclude-from", QFile::decodeName(fx.path("patterns"))});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(sortedLines(r.out), (QByteArrayList{"+ keep.txt", "+ sub/keep.txt"}));

        const Run bad = run({"Aus", "--from", "left", "--dry-run", "--exclude-from",
                             QFile::decodeName(fx.path("pipe"))});
        QCOMPARE(bad.exitCode, 2);
        QVERIFY2(bad.err.contains("lässt sich nicht lesen"), qPrintable(bad.err));
    }

    // A replaced file is kept: in the trash by default, below a folder of
    // the run's own with --versions, not at all with --no-versions.
    void replacedFilesAreKept_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("kept"); // where the old version is, below the fixture
        QTest::newRow("trash") << QStringList() << QString("trash");
        QTest::newRow("folder") << QStringList{"--versions", "VERSIONS"} << QString("VERSIONS");
        QTest::newRow("none") << QStringList{"--no-versions"} << QString();
    }
    void replacedFilesAreKept() {
        QFETCH(QStringList, options);
        QFETCH(QString, kept);
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        fx.dir("L/sub");
        fx.dir("R/sub");
        fx.content("L/sub/a.txt", "new", t);
        fx.content("R/sub/a.txt", "last good", t - 3600 * 24);
        fixture::writeProfiles({{"Versionen", QFile::decodeName(fx.path("L")),
                                 QFile::decodeName(fx.path("R")), ".*"}});
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
        QDir(trash).removeRecursively();
        const QString versions = QFile::decodeName(fx.path("versions"));
        options.replaceInStrings("VERSIONS", versions);

        const Run r = run(QStringList{"Versionen", "--from", "left"} + options);

        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readFile(fx.path("R/sub/a.txt")), QByteArray("new"));
        const QStringList runs = QDir(versions).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (kept == "trash") {
#ifdef Q_OS_WIN
            // The recycle bin has it by the name it had beside the copy (the
            // Wine pass's tests share one).
            QStringList kept;
            for (const QString& name :
                 QDir(testenv::trashFiles()).entryList({QStringLiteral("a.txt.alt*")}))
                kept << readFile(testenv::trashFiles() + '/' + name);
            QVERIFY2(kept.contains(QByteArray("last good")), qPrintable(kept.join(", ")));
#else
            QCOMPARE(readFile(trash + "/files/a.txt"), QByteArray("last good"));
#endif
            QVERIFY(runs.isEmpty());
        } else if (kept == "VERSIONS") {
            QCOMPARE(runs.size(), 1);
            QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d$")
                         .match(runs[0])
                         .hasMatch(),
                     qPrintable(runs[0]));
            QCOMPARE(readFile(versions + '/' + runs[0] + "/sub/a.txt"), QByteArray("last good"));
            QVERIFY(!QFileInfo::exists(trash + "/files/a.txt"));
        } else {
            QVERIFY(!QFileInfo::exists(trash + "/files/a.txt"));
            QVERIFY(runs.isEmpty());
        }
    }

    // --mirror: after the copies, what only the target holds goes to the
    // trash, a folder as a whole, a folder holding what the profile leaves
    // out (a hidden file) only as far as it takes part; the trash keeps each
    // entry's original path. A dry run lists them first, a second dry run
    // after the run lists nothing.
    void mirrorLeavesNothingOnlyTheTargetHolds() {
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        for (const char* d : {"L", "R", "L/sub", "R/sub", "R/gone", "R/gone/b", "R/partial"})
            fx.dir(d);
        fx.content("L/keep.txt", "new", t);
        fx.content("R/keep.txt", "old", t - 3600 * 24);
        fx.content("L/sub/new.txt", "new", t);
        fx.content("L/sub/same.txt", "same", t);
        fx.content("R/sub/same.txt", "same", t);
        fx.content("R/sub/stale.txt", "stale", t);
        fx.content("R/gone/a", "a", t);
        fx.content("R/gone/b/c", "c", t);
        fx.content("R/partial/.hidden", "not part of the profile", t);
        fx.content("R/partial/v.txt", "v", t);
        fx.content("R/r.txt", "r", t);
        fixture::writeProfiles(
            {{"Spiegel", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
        QDir(trash).removeRecursively();

        // Seven of the target's eleven entries go: more than the half a
        // mirror moves unless told.
        const QStringList mirror{"--mirror", "--max-delete", "7"};
        const Run dry = run(QStringList{"Spiegel", "--from", "left", "--dry-run"} + mirror);
        QCOMPARE(dry.exitCode, 0);
        QCOMPARE(dry.out, QByteArray("- gone/\n- partial/v.txt\n+ sub/new.txt\n- sub/stale.txt\n"
                                     "> keep.txt\n- r.txt\n"));
        QVERIFY(QFileInfo::exists(QFile::decodeName(fx.path("R/gone/b/c"))));

        const Run r = run(QStringList{"Spiegel", "--from", "left", "--json"} + mirror);
        QCOMPARE(r.exitCode, 0);
        const QJsonObject doc = json(r);
        QCOMPARE(doc["counts"]["copied"].toInt(), 2);
        QCOMPARE(doc["counts"]["trash"].toInt(), 4);
        QCOMPARE(doc["counts"]["trashed"].toInt(), 4);
        QCOMPARE(doc["trash"][0]["relativePath"].toString(), QStringLiteral("gone/"));
        QCOMPARE(doc["trash"][0]["folder"].toBool(), true);
        QCOMPARE(readFile(fx.path("R/keep.txt")), QByteArray("new"));
        for (const char* rel : {"R/gone", "R/sub/stale.txt", "R/partial/v.txt", "R/r.txt"})
            QVERIFY2(!QFileInfo::exists(QFile::decodeName(fx.path(rel))), rel);
        QCOMPARE(readFile(fx.path("R/partial/.hidden")), QByteArray("not part of the profile"));
#ifdef Q_OS_WIN
        // Wine's recycle bin: the desktop trash of the Wine pass's own home,
        // which all its tests share (a name taken gets a suffix there).
        const auto inTrash = [](const QString& name, const QString& below) {
            const QString files = testenv::trashFiles();
            for (const QString& n : QDir(files).entryList({name + '*'}, QDir::AllEntries))
                if (QFileInfo::exists(files + '/' + n + below))
                    return readFile(files + '/' + n + below);
            return QByteArray("<missing>");
        };
        QCOMPARE(inTrash("gone", "/b/c"), QByteArray("c"));
        QCOMPARE(inTrash("stale.txt", ""), QByteArray("stale"));
        QCOMPARE(inTrash("keep.txt.alt", ""), QByteArray("old"));
#else
        QCOMPARE(readFile(trash + "/files/gone/b/c"), QByteArray("c"));
        QCOMPARE(readFile(trash + "/files/stale.txt"), QByteArray("stale"));
        QVERIFY(readFile(trash + "/info/gone.trashinfo").contains("Path=" + fx.path("R/gone")));
        // The replaced keep.txt was kept there too.
        QCOMPARE(readFile(trash + "/files/keep.txt"), QByteArray("old"));
#endif

        const Run again = run({"Spiegel", "--from", "left", "--mirror", "--dry-run"});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.out, QByteArray());
        QCOMPARE(messages(again, "Spiegel"), QStringLiteral("Nichts zu kopieren.\n"));
    }

    // Links are backed up as links with the same text, as cp -a and rsync -a
    // do: a link to a folder is no second folder, a dangling one fails
    // nothing, and a mirror moves a link only the backup holds to the trash
    // as a link, never what it points to. Copied with their own times, they
    // are equal on the next run.
    void linksAreBackedUpAsLinks() {
#ifdef Q_OS_WIN
        QSKIP("links made by symlink(): POSIX only");
#else
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        for (const char* d : {"L", "R", "elsewhere", "elsewhere/deep"})
            fx.dir(d);
        fx.content("elsewhere/keep.txt", "not the backup's", t);
        fx.content("elsewhere/deep/more.txt", "nor this", t);
        fx.content("L/real.conf", "real", t);
        const struct {
            const char* link;
            const char* text;
        } links[] = {{"L/docs", "../elsewhere"},
                     {"L/cfg", "real.conf"},
                     {"R/cfg", "old.conf"},
                     {"L/gone", "nowhere/at/all"},
                     {"R/old-link", "../elsewhere/keep.txt"},
                     {"R/old-folder", "../elsewhere"},
                     {"R/old-dangling", "nowhere"}};
        // The backup's cfg is older: replaced, and kept in the trash.
        const auto timeOf = [&](const char* link) {
            return QByteArray(link) == "R/cfg" ? t - 200 : t - 100;
        };
        for (const auto& l : links) {
            QCOMPARE(::symlink(l.text, fx.path(l.link).constData()), 0);
            fx.setTime(l.link, timeOf(l.link), 250'000'000);
        }
        fixture::writeProfiles(
            {{"Links", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
        QDir(trash).removeRecursively();

        // Three of the backup's four entries go: more than half, allowed.
        const Run dry =
            run({"Links", "--from", "left", "--mirror", "--max-delete", "3", "--dry-run"});
        QCOMPARE(dry.exitCode, 0);
        QCOMPARE(sortedLines(dry.out),
                 (QByteArrayList{"+ docs", "+ gone", "+ real.conf", "- old-dangling",
                                 "- old-folder", "- old-link", "> cfg"}));

        const Run r = run({"Links", "--from", "left", "--mirror", "--max-delete", "3"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(!r.err.contains("Nicht"), qPrintable(r.err));
        for (const auto& l : links) {
            const QByteArray rel = QByteArray(l.link).mid(2);
            const QByteArray at =
                l.link[0] == 'L' ? fx.path("R/" + rel) : QFile::encodeName(trash) + "/files/" + rel;
            struct stat st;
            QVERIFY2(::lstat(at.constData(), &st) == 0 && S_ISLNK(st.st_mode), at.constData());
            char text[256] = {};
            QCOMPARE(QByteArray(text, int(::readlink(at.constData(), text, sizeof text))),
                     QByteArray(l.text));
            QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(timeOf(l.link)));
        }
        QCOMPARE(readFile(fx.path("elsewhere/keep.txt")), QByteArray("not the backup's"));
        QCOMPARE(readFile(fx.path("elsewhere/deep/more.txt")), QByteArray("nor this"));
        QVERIFY(!QFileInfo::exists(trash + "/files/keep.txt"));

        const Run again = run({"Links", "--from", "left", "--mirror"});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(messages(again, "Links"), QStringLiteral("Nichts zu kopieren.\n"));
#endif
    }

    // A backup on exFAT through FUSE: names pair as the disk pairs them
    // (a newer Photo.JPG replaces the backup's photo.jpg, which a mirror
    // leaves alone), a link is mentioned once as one the disk cannot hold
    // (no failure), and a file copied there with a fraction of a second
    // (which that disk does not keep) is equal on the next run.
    void anExfatDiskThroughFuse() {
        DirFixture fx;
        fx.dir("L");
        FuseExfat disk;
        if (const QByteArray why = disk.mount(fx.path("exfat.img"), fx.path("R")); !why.isEmpty())
            QSKIP(why.constData());
        const time_t t = DirFixture::DefaultTime;
        fx.dir("R/Fotos");
        fx.content("R/photo.jpg", "old photo", t - 100);
        fx.content("R/Notes.TXT", "notes", t);
        fx.content("R/Fotos/a.jpg", "a", t);
        fx.dir("L/fotos");
        fx.content("L/Photo.JPG", "new photo", t);
        fx.content("L/notes.txt", "notes", t);
        fx.content("L/fotos/A.JPG", "a", t);
        fx.content("L/new.txt", "new", t);
        fx.setTime("L/new.txt", t, 123456789);
        QCOMPARE(::symlink("Photo.JPG", fx.path("L/link").constData()), 0);
        fixture::writeProfiles(
            {{"Stick", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        const QString linkNote =
            QStringLiteral("Das Ziel kann keine Links aufnehmen (etwa FAT, "
                           "exFAT); diese Links wurden nicht kopiert:\nlink\n");

        // Old versions beside it: this disk has no trash of its own.
        const QString kept = QFile::decodeName(fx.path("kept"));
        const Run r = run({"Stick", "--from", "left", "--mirror", "--versions", kept});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(messages(r, "Stick"),
                 linkNote + "2 von 2 Dateien von links nach rechts kopiert, 12 Bytes.\n");
        QCOMPARE(readFile(fx.path("R/photo.jpg")), QByteArray("new photo"));
        QCOMPARE(QDir(QFile::decodeName(fx.path("R")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"Fotos", "new.txt", "Notes.TXT", "photo.jpg"}));
        QCOMPARE(QDir(QFile::decodeName(fx.path("R/Fotos"))).entryList(QDir::Files),
                 QStringList{"a.jpg"});
        QDirIterator versions(kept, {"photo.jpg"}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY(versions.hasNext());
        QCOMPARE(readFile(versions.next()), QByteArray("old photo"));

        const Run again = run({"Stick", "--from", "left", "--mirror", "--versions", kept});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(messages(again, "Stick"), linkNote + "Nichts zu kopieren.\n");
    }

    // The marks of a dry run, one case each, on standard output and in the
    // JSON document with its reason code.
    void dryRunMarks_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("line"); // empty: nothing listed
        QTest::addColumn<QString>("code");    // of a "!" line
        QTest::newRow("new") << "new" << QStringList() << QByteArray("+ a.txt") << QString();
        QTest::newRow("replaces an older file")
            << "newer" << QStringList() << QByteArray("> a.txt") << QString();
        QTest::newRow("equal") << "equal" << QStringList() << QByteArray() << QString();
        QTest::newRow("older is not copied")
            << "older" << QStringList() << QByteArray() << QString();
        QTest::newRow("conflict") << "conflict" << QStringList()
                                  << QByteArray("! a.txt — gleiche Zeit, andere Größe")
                                  << "conflict";
        QTest::newRow("read-only target")
            << "read-only" << QStringList() << QByteArray("! a.txt — Ziel ist schreibgeschützt")
            << "target-read-only";
        QTest::newRow("read-only target, allowed")
            << "read-only" << QStringList{"--allow-read-only"} << QByteArray("> a.txt")
            << QString();
        QTest::newRow("special file")
            << "fifo" << QStringList()
            << QByteArray("! a.txt — besondere Datei (FIFO, Socket oder Gerät)") << "special-file";
        QTest::newRow("only in the target")
            << "target only" << QStringList() << QByteArray() << QString();
        QTest::newRow("only in the target, mirror")
            << "target only" << QStringList{"--mirror"} << QByteArray("- b.txt") << QString();
        QTest::newRow("folder only in the target, mirror")
            << "target folder" << QStringList{"--mirror", "--max-delete", "2"} << QByteArray("- d/")
            << QString();
    }
    void dryRunMarks() {
        QFETCH(QString, fixture);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, line);
        QFETCH(QString, code);
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        if (fixture == "fifo")
            OVN_POSIX_ONLY("FIFOs: POSIX only");
        if (fixture == "fifo")
            QCOMPARE(::mkfifo(fx.path("L/a.txt").constData(), 0644), 0);
        else if (fixture != "target only" && fixture != "target folder")
            fx.content("L/a.txt", "left", t);
        // A source that holds nothing would keep the mirror from the target.
        if (fixture == "target only" || fixture == "target folder") {
            fx.content("L/same.txt", "same", t);
            fx.content("R/same.txt", "same", t);
        }
        if (fixture == "newer" || fixture == "read-only")
            fx.content("R/a.txt", "right", t - 100);
        else if (fixture == "equal")
            fx.content("R/a.txt", "righ", t);
        else if (fixture == "older")
            fx.content("R/a.txt", "right", t + 100);
        else if (fixture == "conflict")
            fx.content("R/a.txt", "right", t);
        else if (fixture == "target only")
            fx.content("R/b.txt", "b", t);
        else if (fixture == "target folder") {
            fx.dir("R/d");
            fx.content("R/d/c.txt", "c", t);
        }
        if (fixture == "read-only")
            QCOMPARE(::chmod(fx.path("R/a.txt").constData(), 0444), 0);
        fixture::writeProfiles(
            {{"Marken", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        const QStringList args = QStringList{"Marken", "--from", "left", "--dry-run"} + options;
        const bool refused = line.startsWith('!') && code != "special-file";

        const Run r = run(args);
        QCOMPARE(r.out, line.isEmpty() ? QByteArray() : line + '\n');
        QCOMPARE(r.exitCode, refused ? 1 : 0);
        const Run j = run(args + QStringList{"--json"});
        QCOMPARE(j.exitCode, r.exitCode);
        const QJsonObject doc = json(j);
        QCOMPARE(doc["exitCode"].toInt(), r.exitCode);
        if (line.isEmpty())
            return;
        const QString mark = QString::fromLatin1(line.left(1));
        QJsonObject entry;
        if (mark == "-")
            entry = doc["trash"][0].toObject();
        else if (code == "conflict")
            entry = doc["conflicts"][0].toObject();
        else if (code == "special-file")
            entry = doc["refused"][0].toObject();
        else
            entry = doc["files"][0].toObject();
        QCOMPARE(entry["mark"].toString(), mark);
        QCOMPARE(entry["reasonCode"].toString(), code);
        QCOMPARE(entry["relativePath"].toString(),
                 QString::fromUtf8(line.mid(2).split(' ').first()));
        QCOMPARE(QFileInfo::exists(QFile::decodeName(fx.path("R/a.txt"))),
                 fixture != "new" && fixture != "fifo" && !fixture.startsWith("target"));
    }

    // --log-file appends each run: a line with date, time and profile, one
    // marked line per copied, trashed or refused entry, and a summary with
    // counts, bytes, duration and exit status. Standard error then goes
    // without the profile's name before each line; without it every line
    // carries it.
    void logFileKeepsEachRun() {
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        fx.content("L/neu.txt", "neu", t);
        fx.content("L/alt.txt", "neuer", t);
        fx.content("R/alt.txt", "alt", t - 100);
        fx.content("L/gleich.txt", "links", t);
        fx.content("R/gleich.txt", "rechts", t);
        fx.content("R/weg.txt", "weg", t);
        fixture::writeProfiles(
            {{"Log", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        const QString log = QFile::decodeName(fx.path("sync.log"));

        const Run dry = run({"Log", "--from", "left", "--mirror", "--dry-run", "--log-file", log});
        QCOMPARE(dry.exitCode, 1);
        QVERIFY2(dry.err.startsWith("Nicht kopiert:\ngleich.txt — gleiche Zeit"),
                 qPrintable(dry.err));
        const Run real = run({"Log", "--from", "left", "--mirror", "--log-file", log});
        QCOMPARE(real.exitCode, 1);
        QVERIFY2(!real.err.contains("Log: "), qPrintable(real.err));
        const Run plain = run({"Log", "--from", "left", "--dry-run"});
        QVERIFY2(plain.err.startsWith("Log: Nicht kopiert:\nLog: gleich.txt — "),
                 qPrintable(plain.err));

        const QStringList lines = QString::fromUtf8(readFile(log)).split(u'\n');
        const QString id = QStringLiteral(R"(^\[[0-9a-f]{8}\] )");
        const QString stamp = id + QStringLiteral(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )");
        const QStringList expected{
            stamp + "Probelauf von „Log“ von links nach rechts$",
            id + "> alt.txt$",
            id + "! gleich.txt — gleiche Zeit, andere Größe$",
            id + "\\+ neu.txt$",
            id + "- weg.txt$",
            stamp + R"(Ende des Probelaufs: 2 Dateien zu kopieren \(8 Bytes\), 0 abgelehnt; 1 )"
                    R"(Konflikte, 0 besondere Dateien, 0 Ordner nicht lesbar; 1 Einträge in den )"
                    R"(Papierkorb; \d+\.\d s; Rückgabewert 1$)",
            stamp + "Lauf von „Log“ von links nach rechts$",
            id + "> alt.txt$",
            id + "! gleich.txt — gleiche Zeit, andere Größe$",
            id + "\\+ neu.txt$",
            id + "- weg.txt$",
            stamp + R"(Ende: 2 von 2 Dateien kopiert \(8 Bytes\), 0 abgelehnt, 0 nicht )"
                    R"(begonnen; 1 Konflikte, 0 besondere Dateien, 0 Ordner nicht lesbar; 1 von 1 )"
                    R"(Einträgen in den Papierkorb; \d+\.\d s; Rückgabewert 1$)",
            "^$"};
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(QRegularExpression(expected[i]).match(lines[i]).hasMatch(),
                     qPrintable(QString::number(i) + ": " + lines[i]));

        // A run that cannot start says so there too; a log it cannot open is
        // said, and the run goes on without it.
        QCOMPARE(run({"Fehlt", "--from", "left", "--log-file", log}).exitCode, 2);
        QVERIFY(readFile(log).contains("Es gibt kein Profil „Fehlt“."));
        QVERIFY(QRegularExpression(stamp + "Ende mit Fehler; Rückgabewert 2$",
                                   QRegularExpression::MultilineOption)
                    .match(QString::fromUtf8(readFile(log)))
                    .hasMatch());
        const Run noLog = run({"Log", "--from", "left", "--log-file", log + "/nowhere"});
        QCOMPARE(noLog.exitCode, 1);
        QVERIFY2(noLog.err.startsWith("Log: Die Protokolldatei „" + log +
                                      "/nowhere“ lässt sich nicht öffnen: "),
                 qPrintable(noLog.err));
    }

    // A stop (SIGTERM, as "systemctl stop" sends it) while the copy runs:
    // the files not begun are counted, not listed one by one.
    void stopCountsTheFilesNotCopied() {
#ifdef Q_OS_WIN
        QSKIP("signals sent by strace: Linux only");
#else
        if (QProcess::execute(QStringLiteral("strace"), {"-qq", "-o", "/dev/null", "-e",
                                                         "inject=getpid:retval=1", "/bin/true"}) !=
            0)
            QSKIP("strace cannot trace here");
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        for (int i = 0; i < 20; ++i)
            DirFixture::write(fx.path("L/f" + QByteArray::number(100 + i)), "data",
                              DirFixture::DefaultTime);
        fixture::writeProfiles(
            {{"Halt", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        const QByteArray asan = qgetenv("ASAN_OPTIONS");
        qputenv("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
        const auto restore = qScopeGuard([&] { qputenv("ASAN_OPTIONS", asan); });
        // The signal comes as the first file's data is copied.
        const Run r = start(QStringLiteral("strace"),
                            {"-f", "-qq", "-o", "/dev/null", "-e", "trace=copy_file_range", "-e",
                             "inject=copy_file_range:signal=SIGTERM:when=1", program(), "Halt",
                             "--from", "left", "--json"});
        QCOMPARE(r.exitCode, 1);
        const QJsonObject doc = json(r);
        const int copied = doc["counts"]["copied"].toInt();
        const int notStarted = doc["counts"]["notStarted"].toInt();
        QVERIFY2(copied >= 1 && copied < 20, r.out.constData());
        QCOMPARE(copied + notStarted, 20);
        QCOMPARE(doc["files"].toArray().size(), copied);
        QCOMPARE(doc["stopped"].toBool(), true);
        QCOMPARE(QDir(QFile::decodeName(fx.path("R"))).entryList(QDir::Files).size(), copied);
        const QString err = messages(r, "Halt");
        QVERIFY2(
            err.contains(QStringLiteral("%1 Dateien wurden nicht mehr begonnen.").arg(notStarted)),
            qPrintable(err));
        QVERIFY2(!err.contains("Nicht kopiert:"), qPrintable(err));
#endif
    }

    // A read-only source gives a read-only copy: that is no protection the
    // user put on the backup, and the next version replaces it, night after
    // night, without the switch.
    void readOnlyCopyTakesItsNextVersion() {
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        fx.content("L/ro.txt", "version 1", t);
        QCOMPARE(::chmod(fx.path("L/ro.txt").constData(), 0444), 0);
        fixture::writeProfiles(
            {{"Lesen", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        QCOMPARE(run({"Lesen", "--from", "left"}).exitCode, 0);
        QVERIFY(
            !(QFileInfo(QFile::decodeName(fx.path("R/ro.txt"))).permissions() & QFile::WriteOwner));
        QCOMPARE(::chmod(fx.path("L/ro.txt").constData(), 0644), 0);
        fx.content("L/ro.txt", "version 2", t + 100);
        QCOMPARE(::chmod(fx.path("L/ro.txt").constData(), 0444), 0);

        const Run r = run({"Lesen", "--from", "left"});

        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readFile(fx.path("R/ro.txt")), QByteArray("version 2"));
    }

    // Exit code 1: a write the disk refuses, even to root (here a file-size
    // limit), leaves the old target as it was and is listed with its reason;
    // the other files are copied.
    void failedWriteKeepsTheTarget() {
#ifdef Q_OS_WIN
        QSKIP("a file size limit (RLIMIT_FSIZE): POSIX only");
#else
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        fx.content("L/gross.bin", QByteArray(256 * 1024, 'n'), t);
        fx.content("R/gross.bin", "alt", t - 3600 * 24);
        fx.content("L/klein.txt", "klein", t);
        fixture::writeProfiles(
            {{"Voll", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});

        const Run r = run({"Voll", "--from", "left"}, [] {
            struct rlimit limit;
            if (::getrlimit(RLIMIT_FSIZE, &limit) == 0) {
                limit.rlim_cur = 64 * 1024;
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
        });
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        const QString err = messages(r, "Voll");
        QVERIFY2(err.contains(QRegularExpression(R"(Nicht kopiert:\ngross\.bin — \S[^\n]*\n)")),
                 qPrintable(r.err));
        QVERIFY2(err.contains("1 von 2 Dateien von links nach rechts kopiert"), qPrintable(r.err));
        QCOMPARE(readFile(fx.path("R/gross.bin")), QByteArray("alt"));
        QCOMPARE(readFile(fx.path("R/klein.txt")), QByteArray("klein"));
        // No half-written temporary file is left beside the target.
        QCOMPARE(QDir(QFile::decodeName(fx.path("R")))
                     .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                 (QStringList{"gross.bin", "klein.txt"}));
#endif
    }

    // Exit code 1: a folder that cannot be read is listed; the rest is copied.
    void unreadableFolder() {
#ifdef Q_OS_WIN
        QSKIP("permission bits: POSIX only");
#else
        programBesideUnprivilegedCopy();
        OVN_RUN_UNPRIVILEGED();
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.dir("L/zu");
        fx.file("L/zu/x.txt");
        fx.file("L/offen.txt");
        fixture::writeProfiles(
            {{"Zu", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        QCOMPARE(::chmod(fx.path("L/zu").constData(), 0), 0);
        const Run dry = run({"Zu", "--from", "left", "--dry-run"});
        const Run r = run({"Zu", "--from", "left", "--json"});
        ::chmod(fx.path("L/zu").constData(), 0755);
        QCOMPARE(dry.exitCode, 1);
        QCOMPARE(dry.out, "! zu/ — Quellordner nicht lesbar: " +
                              QString::fromLocal8Bit(std::strerror(EACCES)).toLocal8Bit() +
                              "\n+ offen.txt\n");
        if (QDir(QFile::decodeName(fx.path("R/zu"))).exists())
            QFAIL("a folder that could not be read was copied as empty");
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(messages(r, "Zu").startsWith("Diese Ordner konnten nicht gelesen werden:\n" +
                                              QFile::decodeName(fx.path("L/zu")) + " — "),
                 qPrintable(r.err));
        QVERIFY(QFile::exists(QFile::decodeName(fx.path("R/offen.txt"))));
        const QJsonObject doc = json(r);
        QCOMPARE(doc["counts"]["unreadableFolders"].toInt(), 1);
        QCOMPARE(doc["counts"]["copied"].toInt(), 1);
        QCOMPARE(doc["exitCode"].toInt(), 1);
        QCOMPARE(doc["refused"][0]["reasonCode"].toString(), QStringLiteral("unreadable-folder"));
        QCOMPARE(doc["refused"][0]["side"].toString(), QStringLiteral("source"));
        QCOMPARE(doc["refused"][0]["error"].toString(), QStringLiteral("EACCES"));
#endif
    }

    // What looks like a temporary of a copy but is the user's own file is
    // listed and copied like any other; a FIFO or a socket is mentioned
    // once and never opened, and makes no failure.
    void lookalikesAreCopiedSpecialFilesMentioned() {
#ifdef Q_OS_WIN
        QSKIP("FIFOs: POSIX only");
#else
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        fx.content("L/.thesis.ovn-draft1", "draft", t);
        fx.content("L/.x.ovn-ABC123", "mine", t);
        fx.content("R/.cfg.ovn-legacy", "kept", t);
        fx.content("L/plain.txt", "plain", t);
        QCOMPARE(::mkfifo(fx.path("L/pipe").constData(), 0644), 0);
        fixture::writeProfiles(
            {{"Aehnlich", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});

        const Run dry = run({"Aehnlich", "--from", "left", "--hidden", "--dry-run"});
        QCOMPARE(dry.exitCode, 0);
        QCOMPARE(sortedLines(dry.out),
                 (QByteArrayList{"! pipe — besondere Datei (FIFO, Socket oder Gerät)",
                                 "+ .thesis.ovn-draft1", "+ .x.ovn-ABC123", "+ plain.txt"}));
        const Run r = run({"Aehnlich", "--from", "left", "--hidden", "--json"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readFile(fx.path("R/.thesis.ovn-draft1")), QByteArray("draft"));
        QCOMPARE(readFile(fx.path("R/.cfg.ovn-legacy")), QByteArray("kept"));
        QVERIFY2(
            messages(r, "Aehnlich")
                .contains("Besondere Dateien (FIFO, Socket, Gerät) werden nie kopiert:\npipe\n"),
            qPrintable(r.err));
        QCOMPARE(r.err.count("pipe"), 1);
        QCOMPARE(json(r)["refused"][0]["reasonCode"].toString(), QStringLiteral("special-file"));
        QCOMPARE(json(r)["specialFiles"].toArray(), QJsonArray{"pipe"});
        QVERIFY(!QFileInfo::exists(QFile::decodeName(fx.path("R/pipe"))));
#endif
    }

    // A link in the backup where a folder belongs (another user's, pointing
    // into a folder of root's) takes no write: run as root, the file behind
    // it keeps its content and mode; the file is listed, exit 1.
    void noWriteThroughALinkInTheBackup() {
#ifdef Q_OS_WIN
        QSKIP("links made by symlink(): POSIX only");
#else
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        fx.dir("L/zzz");
        fx.dir("private");
        fx.content("private/victim.conf", "root's", t - 100);
        QCOMPARE(::chmod(fx.path("private/victim.conf").constData(), 0600), 0);
        QCOMPARE(::symlink(fx.path("private").constData(), fx.path("R/zzz").constData()), 0);
        if (::geteuid() == 0)
            QCOMPARE(::lchown(fx.path("R/zzz").constData(), 65534, 65534), 0);
        fx.content("L/zzz/victim.conf", "attacker's", t);
        fixture::writeProfiles(
            {{"Link", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});

        const Run r = run({"Link", "--from", "left", "--allow-newer"});

        QCOMPARE(r.exitCode, 1);
        QCOMPARE(readFile(fx.path("private/victim.conf")), QByteArray("root's"));
        QCOMPARE(uint(QFileInfo(QFile::decodeName(fx.path("private/victim.conf"))).permissions()),
                 uint(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
        QVERIFY2(messages(r, "Link").contains(
                     "Nicht kopiert:\nzzz/victim.conf — im Ziel steht ein Link, wo ein "
                     "Ordner sein muss\n"),
                 qPrintable(r.err));
#endif
    }

    // A medium that goes away during the run: the rest is listed as not
    // copied, nothing lands in the empty mount point, exit 1.
    void aMediumThatGoesAwayFillsNoOtherDisk() {
#ifdef Q_OS_WIN
        QSKIP("mounting a tmpfs: Linux only");
#else
        if (::geteuid() != 0)
            QSKIP("mounting a tmpfs needs root");
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("mnt");
        if (::mount("tmpfs", fx.path("mnt").constData(), "tmpfs", 0, "size=512m") != 0)
            QSKIP("cannot mount a tmpfs");
        struct Unmount {
            QByteArray point;
            ~Unmount() { ::umount2(point.constData(), MNT_DETACH); }
        } unmount{fx.path("mnt")};
        fx.dir("mnt/backup");
        fx.dir("L/d");
        for (int i = 0; i < 200; ++i)
            DirFixture::write(fx.path("L/d/f" + QByteArray::number(i)),
                              QByteArray(1024 * 1024, 'x'), t);
        fixture::writeProfiles({{"Medium", QFile::decodeName(fx.path("L")),
                                 QFile::decodeName(fx.path("mnt/backup")), ".*"}});
        // Unmounted as soon as the copy has made the first folder, with the
        // copy held still meanwhile.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        QProcess sync;
        sync.setProcessEnvironment(env);
        sync.start(program(), {"Medium", "--from", "left"});
        QVERIFY(sync.waitForStarted());
        const QByteArray made = fx.path("mnt/backup/d");
        bool unmounted = false;
        while (sync.state() != QProcess::NotRunning && !unmounted) {
            struct stat st;
            if (::stat(made.constData(), &st) == 0) {
                ::kill(pid_t(sync.processId()), SIGSTOP);
                unmounted = ::umount2(fx.path("mnt").constData(), MNT_DETACH) == 0;
                ::kill(pid_t(sync.processId()), SIGCONT);
            } else {
                ::usleep(200);
            }
        }
        QVERIFY(sync.waitForFinished(60000));
        QVERIFY(unmounted);
        Run r;
        r.exitCode = sync.exitCode();
        r.err = QString::fromLocal8Bit(sync.readAllStandardError());

        QCOMPARE(r.exitCode, 1);
        QCOMPARE(QDir(QFile::decodeName(fx.path("mnt")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        QVERIFY2(messages(r, "Medium").contains("der Zielordner ist nicht mehr der durchsuchte"),
                 qPrintable(r.err));
#endif
    }

    // A source folder that holds nothing at all opposite a target folder
    // that holds entries (a medium not mounted, its empty mount point left):
    // the mirror moves nothing of that target folder, says why, exit 1; the
    // rest of the mirror goes. A source that holds something, be it only
    // what the run leaves out, is no such folder.
    void mirrorHoldsBackOppositeAnEmptySource_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // held back: the folders named
        QTest::addColumn<QStringList>("trashed");
        QTest::newRow("an empty folder")
            << "empty" << QStringList() << 1
            << "Der Quellordner „./“ ist leer, der Zielordner „./“ nicht" << QStringList();
        QTest::newRow("a link to an empty folder")
            << "link" << QStringList() << 1
            << "Der Quellordner „./“ ist leer, der Zielordner „./“ nicht" << QStringList();
        QTest::newRow("a medium not mounted")
            << "unmounted" << QStringList() << 1
            << "Der Quellordner „./“ ist leer, der Zielordner „./“ nicht" << QStringList();
        QTest::newRow("a medium inside the source not mounted")
            << "inner mount" << QStringList() << 1
            << "Der Quellordner „photos/“ ist leer, der Zielordner „photos/“ nicht"
            << QStringList{"stale.txt"};
        QTest::newRow("a source holding only what is left out")
            << "hidden only" << QStringList{"--max-delete", "4"} << 0 << QString()
            << QStringList{"a.txt", "photos/"};
        QTest::newRow("a source folder holding one file")
            << "one file" << QStringList() << 0 << QString()
            << QStringList{"photos/p2.jpg", "stale.txt"};
    }
    void mirrorHoldsBackOppositeAnEmptySource() {
        QFETCH(QString, source);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(QStringList, trashed);
        if (source == "link")
            OVN_POSIX_ONLY("links made by symlink(): POSIX only");
        if (source == "unmounted" || source == "inner mount")
            OVN_POSIX_ONLY("mounting a tmpfs: Linux only");
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        for (const char* d : {"L", "R", "R/photos", "empty"})
            fx.dir(d);
        for (const char* f : {"R/a.txt", "R/photos/p1.jpg", "R/photos/p2.jpg"})
            DirFixture::write(fx.path(f), f, t);
        QByteArray left = "L";
        std::optional<Tmpfs> medium;
        if (source == "link") {
            QCOMPARE(::symlink(fx.path("empty").constData(), fx.path("link").constData()), 0);
            left = "link";
        } else if (source == "unmounted" || source == "inner mount") {
            // Mounted, the source holds what the target holds; then unmounted.
            if (source == "inner mount") {
                fx.dir("L/photos");
                fx.content("L/a.txt", "R/a.txt", t);
                fx.content("R/stale.txt", "gone from the source", t);
            }
            medium.emplace(fx.path(source == "unmounted" ? "L" : "L/photos"));
            if (!medium->mounted)
                QSKIP("mounting a tmpfs needs root");
            if (source == "unmounted") {
                fx.content("L/a.txt", "R/a.txt", t);
                fx.dir("L/photos");
            }
            for (const char* f : {"photos/p1.jpg", "photos/p2.jpg"})
                DirFixture::write(fx.path("L/" + QByteArray(f)), "R/" + QByteArray(f), t);
            fx.setTime("L/photos", t);
            QCOMPARE(runFolders(fx, {"--dry-run"}).out, QByteArray());
            medium->unmount();
        } else if (source == "hidden only") {
            fx.content("L/.hidden", "not part of the run", t);
        } else if (source == "one file") {
            fx.dir("L/photos");
            fx.content("L/photos/p1.jpg", "R/photos/p1.jpg", t);
            fx.content("L/a.txt", "R/a.txt", t);
            fx.content("R/stale.txt", "gone from the source", t);
        }
        const QStringList before = tree(fx.path("R"));

        const Run r = runFolders(fx, QStringList{"--mirror", "--json"} + options, left);
        QCOMPARE(r.exitCode, exitCode);
        QStringList gone;
        for (const QString& e : before)
            if (!tree(fx.path("R")).contains(e) && !gone.contains(e.section('/', 0, 0) + '/'))
                gone << e;
        QCOMPARE(gone, trashed);
        if (message.isEmpty()) {
            QVERIFY2(!r.err.contains("ist leer"), qPrintable(r.err));
            return;
        }
        QVERIFY2(r.err.contains(message + ": nichts darin kommt in den Papierkorb. Ist ein "
                                          "Datenträger nicht eingehängt?"),
                 qPrintable(r.err));
        const QJsonObject doc = json(r);
        QCOMPARE(doc["exitCode"].toInt(), 1);
        QVERIFY(doc["failures"].toArray().first().toString().startsWith(message));
    }

    // The source disk unmounted after its root was checked and before it is
    // read (strace holds the first open of the root a moment): the empty
    // mount point read is held to be empty, and nothing of the target moves.
    void aSourceUnmountedBeforeItsFirstRead() {
        OVN_POSIX_ONLY("mounting a tmpfs: Linux only");
        if (!canTrace())
            QSKIP("strace cannot trace here");
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        Tmpfs medium(fx.path("L"));
        if (!medium.mounted)
            QSKIP("mounting a tmpfs needs root");
        for (int i = 0; i < 3; ++i) {
            const QByteArray name = "/f" + QByteArray::number(i);
            DirFixture::write(fx.path("L") + name, "same", t);
            DirFixture::write(fx.path("R") + name, "same", t);
        }
        const QByteArray log = fx.path("strace.log");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QByteArray asan = env.value("ASAN_OPTIONS").toLocal8Bit();
        env.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
        QProcess sync;
        sync.setProcessEnvironment(env);
        sync.start(QStringLiteral("strace"),
                   {"-f", "-qq", "-o", QFile::decodeName(log), "-e", "trace=openat,open", "-P",
                    QFile::decodeName(fx.path("L")), "-e", "inject=openat,open:delay_enter=3000000",
                    program(), "--left", QFile::decodeName(fx.path("L")), "--right",
                    QFile::decodeName(fx.path("R")), "--from", "left", "--mirror"});
        QVERIFY(sync.waitForStarted());
        // The open is held once strace has written its beginning.
        bool unmounted = false;
        while (sync.state() != QProcess::NotRunning && !unmounted) {
            if (readFile(QFile::decodeName(log)).contains("open")) {
                unmounted = medium.unmount();
                break;
            }
            sync.waitForFinished(1);
        }
        QVERIFY(unmounted);
        QVERIFY(sync.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(sync.readAllStandardError());
        QCOMPARE(sync.exitCode(), 1);
        QVERIFY2(err.contains("Der Quellordner „./“ ist leer"), qPrintable(err));
        QCOMPARE(tree(fx.path("R")), (QStringList{"f0", "f1", "f2"}));
    }

    // By default a mirror moves at most half of the target's entries (a
    // folder counts with all it holds); --max-delete sets the limit as a
    // number of entries. More than allowed moves nothing: said, exit 1. A
    // dry run says the same of its plan.
    void mirrorMovesNoMoreThanAllowed_data() {
        QTest::addColumn<int>("alone");   // files only in the target
        QTest::addColumn<int>("equal");   // files on both sides
        QTest::addColumn<bool>("folder"); // the ones alone in a folder of their own
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("refusal"); // empty: moved
        QTest::newRow("half") << 2 << 2 << false << QStringList() << QString();
        QTest::newRow("more than half")
            << 3 << 2 << false << QStringList()
            << "Nichts in den Papierkorb verschoben: 3 der 5 Einträge des Ziels kämen hinein, mehr "
               "als die Hälfte. Fehlt ein Teil der Quelle? Mit --max-delete ANZAHL lässt sich "
               "mehr erlauben.";
        QTest::newRow("a folder with what it holds, half")
            << 2 << 3 << true << QStringList() << QString();
        QTest::newRow("a folder with what it holds, more than half")
            << 2 << 2 << true << QStringList()
            << "Nichts in den Papierkorb verschoben: 3 der 5 Einträge";
        QTest::newRow("--max-delete at its limit")
            << 3 << 2 << false << QStringList{"--max-delete", "3"} << QString();
        QTest::newRow("--max-delete exceeded")
            << 3 << 2 << false << QStringList{"--max-delete", "2"}
            << "Nichts in den Papierkorb verschoben: 3 Einträge, die nur im Ziel stehen, kämen "
               "hinein, mehr als --max-delete 2 erlaubt.";
        QTest::newRow("--max-delete 0") << 1 << 5 << false << QStringList{"--max-delete", "0"}
                                        << "mehr als --max-delete 0 erlaubt.";
        QTest::newRow("a dry run, more than half")
            << 3 << 2 << false << QStringList{"--dry-run"} << "3 der 5 Einträge des Ziels";
    }
    void mirrorMovesNoMoreThanAllowed() {
        QFETCH(int, alone);
        QFETCH(int, equal);
        QFETCH(bool, folder);
        QFETCH(QStringList, options);
        QFETCH(QString, refusal);
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        for (int i = 0; i < equal; ++i) {
            const QByteArray name = "/same" + QByteArray::number(i);
            DirFixture::write(fx.path("L") + name, "same", t);
            DirFixture::write(fx.path("R") + name, "same", t);
        }
        const QByteArray dir = folder ? QByteArray("R/old") : QByteArray("R");
        if (folder)
            fx.dir(dir);
        for (int i = 0; i < alone; ++i)
            DirFixture::write(fx.path(dir) + "/alone" + QByteArray::number(i), "alone", t);
        const QStringList before = tree(fx.path("R"));
        const bool dry = options.contains("--dry-run");

        const Run r = runFolders(fx, QStringList{"--mirror"} + options);
        QCOMPARE(r.exitCode, refusal.isEmpty() ? 0 : 1);
        QVERIFY2(refusal.isEmpty() ? !r.err.contains("Nichts in den Papierkorb")
                                   : r.err.contains(refusal),
                 qPrintable(r.err));
        if (dry)
            QCOMPARE(marked(r.out, '-').size(), alone);
        const QStringList after = tree(fx.path("R"));
        if (dry || !refusal.isEmpty()) {
            QCOMPARE(after, before);
        } else {
            QCOMPARE(after.size(), equal);
            QVERIFY2(r.err.contains("in den Papierkorb verschoben."), qPrintable(r.err));
        }
        if (!dry && !refusal.isEmpty())
            QVERIFY2(r.err.contains(QStringLiteral("0 von %1 Einträgen, die nur im Ziel standen")
                                        .arg(folder ? 1 : alone)),
                     qPrintable(r.err));
    }

    // An entry of the source removed between the listing of its folder and
    // the look at it (strace holds the look a moment, meanwhile it goes):
    // it is reported as vanished, its counterpart stays in the target, exit
    // 24 as rsync has it.
    void aVanishedEntryKeepsItsCounterpart() {
        if (!canTrace())
            QSKIP("strace cannot trace here");
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        for (const char* d : {"L", "R", "L/d", "R/d"})
            fx.dir(d);
        for (const char* f : {"keep.txt", "d/vanishing-entry.txt", "d/also.txt"}) {
            DirFixture::write(fx.path("L/" + QByteArray(f)), f, t);
            DirFixture::write(fx.path("R/" + QByteArray(f)), f, t);
        }
        fx.content("R/d/stale.txt", "only in the target", t);
        const QStringList args{"--left",     QFile::decodeName(fx.path("L")),
                               "--right",    QFile::decodeName(fx.path("R")),
                               "--from",     "left",
                               "--mirror",   "--json",
                               "--log-file", QFile::decodeName(fx.path("sync.log"))};
        const QByteArray log = fx.path("strace.log");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QByteArray asan = env.value("ASAN_OPTIONS").toLocal8Bit();
        env.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
        QProcess sync;
        sync.setProcessEnvironment(env);
        sync.start(QStringLiteral("strace"),
                   QStringList{"-f", "-qq", "-y", "-o", QFile::decodeName(log), "-e",
                               "trace=newfstatat,statx", "-P", "vanishing-entry.txt", "-e",
                               "inject=newfstatat,statx:delay_enter=3000000:when=1", program()} +
                       args);
        QVERIFY(sync.waitForStarted());
        // The source's look has begun: the entry goes before it is answered.
        const QByteArray look = fx.path("L/d") + ">, \"vanishing-entry.txt\"";
        bool removed = false;
        while (sync.state() != QProcess::NotRunning && !removed) {
            if (readFile(QFile::decodeName(log)).contains(look)) {
                removed = ::unlink(fx.path("L/d/vanishing-entry.txt").constData()) == 0;
                break;
            }
            sync.waitForFinished(1);
        }
        QVERIFY(removed);
        QVERIFY(sync.waitForFinished(60000));
        Run r;
        r.exitCode = sync.exitCode();
        r.out = sync.readAllStandardOutput();
        r.err = QString::fromLocal8Bit(sync.readAllStandardError());

        QCOMPARE(r.exitCode, 24);
        QVERIFY(QFileInfo::exists(QFile::decodeName(fx.path("R/d/vanishing-entry.txt"))));
        // The rest of the mirror goes.
        QVERIFY(!QFileInfo::exists(QFile::decodeName(fx.path("R/d/stale.txt"))));
        QVERIFY2(r.err.contains("Verschwunden, während sie gelesen wurden (ihr Gegenstück bleibt, "
                                "wo es ist):\nd/vanishing-entry.txt\n"),
                 qPrintable(r.err));
        const QJsonObject doc = json(r);
        QCOMPARE(doc["exitCode"].toInt(), 24);
        QCOMPARE(doc["vanished"].toArray(), QJsonArray{"d/vanishing-entry.txt"});
        QCOMPARE(doc["counts"]["trashed"].toInt(), 1);
        QVERIFY(readFile(fx.path("sync.log"))
                    .contains("d/vanishing-entry.txt — verschwunden, während es gelesen wurde\n"));
    }

    // The temporary files of a run (what a mirror trashes, the lists of its
    // JSON document) on a file system that is full, or that fails a read,
    // a seek or a stat of them (strace): nothing is counted as done that
    // was not, the run says what it did not do, exit 1; a failed write
    // loses nothing (the records stay in memory), so no list is cut.
    void temporaryFilesThatFail_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("trashed");    // what the mirror found went to the trash
        QTest::addColumn<QString>("message"); // of the temporary file; empty: none
        QTest::newRow("full") << "full" << true << "ließ sich nicht schreiben: ";
        QTest::newRow("write fails") << "write,pwrite64" << true << "ließ sich nicht schreiben: ";
        QTest::newRow("read fails") << "read,pread64" << false << "ließ sich nicht lesen: ";
        // Never needed: nothing fails.
        QTest::newRow("seek fails") << "lseek" << true << QString();
        QTest::newRow("stat fails") << "statx,fstat,newfstatat" << true << QString();
    }
    void temporaryFilesThatFail() {
        QFETCH(QString, fault);
        QFETCH(bool, trashed);
        QFETCH(QString, message);
#ifdef Q_OS_WIN
        Q_UNUSED(trashed);
        QSKIP("a full tmpfs and faults injected by strace: Linux only");
#else
        if (fault != "full" && !canTrace())
            QSKIP("strace cannot trace here");
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        fx.dir("tmp");
        Tmpfs tmp(fx.path("tmp"), "size=1m");
        if (!tmp.mounted)
            QSKIP("mounting a tmpfs needs root");
        // Conflicts enough that their list fills more than a buffer.
        constexpr int conflicts = 600;
        constexpr int alone = 300;
        for (int i = 0; i < conflicts; ++i) {
            const QByteArray name = "/conflict" + QByteArray::number(i);
            DirFixture::write(fx.path("L") + name, "left", t);
            DirFixture::write(fx.path("R") + name, "right!", t);
        }
        for (int i = 0; i < alone; ++i)
            DirFixture::write(fx.path("R") + "/alone" + QByteArray::number(i), "alone", t);
        QStringList faults;
        if (fault == "full") {
            // Filled to the last block.
            QFile filler(QFile::decodeName(fx.path("tmp/filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) {
            }
        } else {
            // A fresh tmpfs numbers its files one after the other: the run's
            // temporary files are the next ones after this probe.
            const int probe = ::open(fx.path("tmp").constData(), O_TMPFILE | O_RDWR, 0600);
            QVERIFY(probe >= 0);
            struct stat st;
            QVERIFY(::fstat(probe, &st) == 0);
            ::close(probe);
            if (st.st_ino > 1000)
                QSKIP("this tmpfs does not number its files in order");
            for (quint64 ino = st.st_ino + 1; ino < st.st_ino + 9; ++ino)
                faults << "-P" << QFile::decodeName(fx.path("tmp")) + "/#" + QString::number(ino);
            faults << "-e"
                   << "inject=" + fault + ":error=EIO";
        }
        const QStringList args{"--left",   QFile::decodeName(fx.path("L")),
                               "--right",  QFile::decodeName(fx.path("R")),
                               "--from",   "left",
                               "--mirror", "--json"};
        QProcessEnvironment env;
        env.insert(QStringLiteral("TMPDIR"), QFile::decodeName(fx.path("tmp")));
        const Run r =
            fault == "full" ? traced({"-e", "trace=none"}, args, env) : traced(faults, args, env);

        // The conflicts alone make it 1.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Die temporäre Datei in „" + QFile::decodeName(fx.path("tmp")) +
                                "“ " + message) != message.isEmpty(),
                 qPrintable(r.err));
        int left = 0;
        for (const QString& e : tree(fx.path("R")))
            left += e.startsWith("alone");
        QCOMPARE(left, trashed ? 0 : alone);
        const QJsonObject doc = json(r);
        QCOMPARE(doc["exitCode"].toInt(), r.exitCode);
        QCOMPARE(doc["counts"]["conflicts"].toInt(), conflicts);
        QCOMPARE(doc["counts"]["trashed"].toInt(), trashed ? alone : 0);
        QCOMPARE(doc["counts"]["notTrashed"].toInt(), trashed ? 0 : alone);
        if (trashed) {
            // Nothing cut.
            QCOMPARE(doc["conflicts"].toArray().size(), conflicts);
            QCOMPARE(doc["trash"].toArray().size(), alone);
            QVERIFY(!doc.contains("incompleteLists"));
        } else {
            QVERIFY2(r.err.contains(QStringLiteral("Darum kamen %1 Einträge nicht in den "
                                                   "Papierkorb.")
                                        .arg(alone)),
                     qPrintable(r.err));
            // What could not be read back is said to be cut.
            QVERIFY(doc["conflicts"].toArray().size() == conflicts ||
                    doc["incompleteLists"].toArray().contains("conflicts"));
        }
#endif
    }

    // Ordovin's own files and a medium's housekeeping are no data: the run's
    // --versions folder and --log-file, wherever they lie, and ".Trash/",
    // ".Trash-<uid>/" and "lost+found/" at a medium's top are never compared,
    // copied or moved to the trash; the same names below the top are data.
    void ownFilesAndHousekeepingAreNoData() {
        OVN_POSIX_ONLY("mounting a tmpfs: Linux only");
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("medium");
        Tmpfs medium(fx.path("medium"));
        if (!medium.mounted)
            QSKIP("mounting a tmpfs needs root");
        for (const char* d : {"medium/lost+found", "medium/.Trash-0", "medium/.Trash-0/files",
                              "medium/.Trash-1000", "medium/.Trash", "medium/Versionen",
                              "medium/Versionen/2026-01-01_00.00.00", "L/sub", "L/sub/lost+found"})
            fx.dir(d);
        for (const char* f : {"medium/.Trash-0/files/old.txt", "medium/lost+found/#123",
                              "medium/Versionen/2026-01-01_00.00.00/a.txt", "medium/sync.log",
                              "L/sub/lost+found/data.txt", "L/quelle.log"})
            DirFixture::write(fx.path(f), f, t);
        fx.content("L/a.txt", "a", t);
        const QStringList own{"--versions", QFile::decodeName(fx.path("medium/Versionen")),
                              "--log-file", QFile::decodeName(fx.path("medium/sync.log"))};
        const QStringList housekeeping{".Trash-0/",
                                       ".Trash-0/files/",
                                       ".Trash-0/files/old.txt",
                                       ".Trash-1000/",
                                       ".Trash/",
                                       "Versionen/",
                                       "Versionen/2026-01-01_00.00.00/",
                                       "Versionen/2026-01-01_00.00.00/a.txt",
                                       "lost+found/",
                                       "lost+found/#123"};

        // Into the medium, mirrored: its own things stay, the data arrives;
        // a "lost+found" below the top is data, copied as any folder.
        const Run r =
            runFolders(fx, QStringList{"--mirror", "--hidden", "--json"} + own, "L", "medium");
        QCOMPARE(r.exitCode, 0);
        const QJsonObject doc = json(r);
        QCOMPARE(doc["counts"]["trash"].toInt(), 0);
        QStringList expected =
            housekeeping +
            QStringList{
                "a.txt",   "quelle.log", "sub/", "sub/lost+found/", "sub/lost+found/data.txt",
                "sync.log"};
        expected.sort();
        QCOMPARE(tree(fx.path("medium")), expected);
        // From the medium back, mirrored: nothing of it is copied or trashed;
        // this run's log file, in its target, is neither compared nor
        // trashed (another run's old versions and log are data now).
        const QStringList logInSource{"--log-file", QFile::decodeName(fx.path("L/quelle.log"))};
        const Run back = run(QStringList{"--left", QFile::decodeName(fx.path("L")), "--right",
                                         QFile::decodeName(fx.path("medium")), "--from", "right",
                                         "--mirror", "--hidden", "--dry-run"} +
                             logInSource);
        QCOMPARE(back.exitCode, 0);
        QCOMPARE(back.out, QByteArray("+ Versionen/2026-01-01_00.00.00/a.txt\n+ sync.log\n"));
    }

    // A root folder that cannot be looked at (an I/O error, given by strace)
    // is no missing folder: what happened is said, exit 1.
    void aRootThatCannotBeRead() {
        if (!canTrace())
            QSKIP("strace cannot trace here");
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        const Run r = traced({"-P", QFile::decodeName(fx.path("L")), "-e",
                              "inject=newfstatat,fstat,statx,stat,lstat:error=EIO"},
                             {"--left", QFile::decodeName(fx.path("L")), "--right",
                              QFile::decodeName(fx.path("R")), "--from", "left", "--json"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Der linke Ordner lässt sich nicht lesen: " +
                                QString::fromLocal8Bit(std::strerror(EIO)) + "\n" +
                                QFile::decodeName(fx.path("L"))),
                 qPrintable(r.err));
        QVERIFY2(!r.err.contains("existiert nicht"), qPrintable(r.err));
        const QJsonObject doc = json(r);
        QCOMPARE(doc["error"]["code"].toString(), QStringLiteral("unreadable-folder"));
    }

    void helpAndVersion() {
        Run r = run({"--help"});
        QCOMPARE(r.exitCode, 0);
        // A list of what the help has to mention; its wording and order are left open.
        for (const char* option :
             {"--from", "--dry-run", "--mirror", "--allow-newer", "--allow-read-only", "--hidden",
              "--json", "--log-file", "--left", "--right", "--filter", "--lang", "--version",
              "PROFIL"})
            QVERIFY2(r.out.contains(option), option);
        // Help that was asked for is the result of the run and belongs on standard output alone.
        QVERIFY(r.err.isEmpty());
        // The language can be chosen for the help too, whatever the environment says.
        r = run({"--help", "--lang", "en"});
        QVERIFY2(r.out.contains("Runs a stored profile without a window"), r.out.constData());
        r = run({"--version"});
        QCOMPARE(r.exitCode, 0);
        // The literals join with the version macro into one string, so the output is this single
        // line and nothing more.
        QCOMPARE(r.out, QByteArray("ordovin-sync " ORDOVIN_VERSION "\n"));
    }

    // It runs where there is no display at all (every run above has none),
    // because it links no part of Qt that draws or talks to a network.
    void linksNoGuiWidgetsOrNetwork() {
#ifdef Q_OS_WIN
        QSKIP("ldd: Linux only; the program folder lists the DLLs");
#else
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {program()});
        if (!ldd.waitForStarted())
            QSKIP("ldd is not available");
        QVERIFY(ldd.waitForFinished(20000));
        const QString libs = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY2(libs.contains("libQt6Core.so"), qPrintable(libs));
        for (const char* lib : {"libQt6Gui", "libQt6Widgets", "libQt6Network", "libQt6DBus"})
            QVERIFY2(!libs.contains(lib), qPrintable(libs));
#endif
    }
};

OVN_TEST_MAIN_CORE(TestSync)
#include "tst_sync.moc"

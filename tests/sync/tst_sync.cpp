// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirFixture.h"
#include "ProfileFixture.h"
#include "TestEnv.h"
#include "Unprivileged.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

// ordovin-sync, run as cron or a timer would run it: no display, the
// profile file in the (temporary) home, the outcome in the exit code, on
// standard output and on standard error.
class TestSync : public QObject {
    Q_OBJECT

    struct Run {
        int exitCode = -1;
        QByteArray out;
        QString err;
    };

    static QString program() { return QCoreApplication::applicationDirPath() + "/ordovin-sync"; }

    static Run run(const QStringList& args, const std::function<void()>& inChild = {}) {
        return start(program(), args, inChild);
    }

    // inChild runs in the child before the program starts.
    static Run start(const QString& command, const QStringList& args,
                     const std::function<void()>& inChild = {}, const QString& workingDir = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QProcess p;
        p.setProcessEnvironment(env);
        if (inChild)
            p.setChildProcessModifier(inChild);
        if (!workingDir.isEmpty())
            p.setWorkingDirectory(workingDir);
        p.start(command, args);
        Run r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    // Standard error without the run's name before each line (a run without
    // --log-file puts it there); a line without it is marked, so it shows.
    static QString messages(const Run& r, const QString& name) {
        const QString prefix = name + QStringLiteral(": ");
        QStringList lines = r.err.split(u'\n');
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
        for (const QByteArray& line : sortedLines(out))
            if (line.size() > 2 && line[0] == mark && line[1] == ' ')
                paths << line.mid(2);
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    static QJsonObject json(const Run& r) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
        if (error.error != QJsonParseError::NoError)
            qWarning("not JSON (%s): %s", qPrintable(error.errorString()), r.out.constData());
        return doc.object();
    }

    static QByteArrayList sortedLines(const QByteArray& text) {
        QByteArrayList lines = text.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static void writeFile(const QByteArray& path, const QByteArray& bytes, time_t mtime) {
        QFile f(QFile::decodeName(path));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const timespec times[2] = {{mtime, 0}, {mtime, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    }

    // What the settings folder holds, to show that a run leaves it alone.
    static QStringList settingsFiles() {
        return QDir(fixture::konfigDir())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A generated pair with the selections "suchen" must make on it.
    static void generatePair(const QString& out) {
        QProcess gen;
        gen.setProcessChannelMode(QProcess::ForwardedChannels);
        gen.start(QStringLiteral(ORDOVIN_PYTHON),
                  {QStringLiteral(ORDOVIN_GEN_TREE_PAIR), "--seed", "7", "--files", "300", out});
        QVERIFY(gen.waitForFinished(60000));
        QCOMPARE(gen.exitCode(), 0);
    }

    // One pair for the dry runs, made when the first needs it (not in the
    // copy of this test that runs as another user).
    QString dryRunPair() {
        if (!m_pairDir) {
            m_pairDir = std::make_unique<QTemporaryDir>();
            generatePair(m_pairDir->path());
        }
        return m_pairDir->path();
    }
    std::unique_ptr<QTemporaryDir> m_pairDir;

private slots:
    void init() { fixture::resetKonfigDir(); }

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
    }

    // A real run copies the plan; a second search finds nothing left. The
    // profile file is read, never written.
    void realRunLeavesNothingToCopy() {
        QTemporaryDir dir;
        generatePair(dir.path());
        if (QTest::currentTestFailed())
            return;
        fixture::writeProfiles({{"Kopie", dir.path() + "/L", dir.path() + "/R", ".*"}});
        const QString profileFile = fixture::konfigDir() + "/ovn_Profile.xml";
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

        // What is left are the conflicts, each refused.
        const Run again = run({"Kopie", "--from", "left", "--dry-run"});
        QCOMPARE(again.exitCode, 1);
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
    }

    // Sizes and times as the unattended run meets them, from the right
    // side, whose x is later by seconds: equal files are not copied (exit
    // 0), the newer one is (exit 0), a conflict (the same time, another
    // size) is listed as not copied and left alone (exit 1).
    void sizeAndTime_data() {
        QTest::addColumn<bool>("sameSize");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("expected"); // "equal", "copied" or "conflict"
        const struct {
            int seconds;
            bool sameSizeEqual;
        } rows[] = {{0, true},     {1, true},    {2, true},   {3, true},
                    {3599, false}, {3600, true}, {3601, true}};
        for (const auto& row : rows) {
            QTest::addRow("same size, %d s", row.seconds)
                << true << row.seconds << (row.sameSizeEqual ? "equal" : "copied");
            QTest::addRow("other size, %d s", row.seconds)
                << false << row.seconds << (row.seconds == 0 ? "conflict" : "copied");
        }
    }
    void sizeAndTime() {
        QFETCH(bool, sameSize);
        QFETCH(int, seconds);
        QFETCH(QString, expected);
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        const time_t t = DirFixture::DefaultTime;
        writeFile(fx.path("L/x"), "ten bytes.", t);
        const QByteArray right = sameSize ? "TEN BYTES." : "twenty-eight bytes, saved on";
        writeFile(fx.path("R/x"), right, t + seconds);
        fixture::writeProfiles(
            {{"Paar", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});

        const Run r = run({"Paar", "--from", "right"});
        QCOMPARE(r.exitCode, expected == "conflict" ? 1 : 0);
        QCOMPARE(r.out, QByteArray());
        const QString err = messages(r, "Paar");
        if (expected == "equal")
            QCOMPARE(err, QStringLiteral("Nichts zu kopieren.\n"));
        else if (expected == "copied")
            QCOMPARE(err, QStringLiteral("1 von 1 Dateien von rechts nach links kopiert, "
                                         "%1 Bytes.\n")
                              .arg(right.size()));
        else
            QCOMPARE(err, QStringLiteral("Nicht kopiert:\nx — gleiche Zeit, andere Größe\n"
                                         "Nichts zu kopieren.\n1 Konflikt (gleiche Zeit, andere "
                                         "Größe): nicht kopiert.\n"));
        QCOMPARE(readFile(QFile::decodeName(fx.path("L/x"))),
                 expected == "copied" ? right : QByteArray("ten bytes."));
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/x"))), right);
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
        const QByteArray profiles = readFile(fixture::konfigDir() + "/ovn_Profile.xml");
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
        QCOMPARE(readFile(fixture::konfigDir() + "/ovn_Profile.xml"), profiles);
        QCOMPARE(settingsFiles(), QStringList{"ovn_Profile.xml"});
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
        writeFile(fx.path("L/sub/a.txt"), "a", t);
        writeFile(fx.path("L/b.jpg"), "b", t);
        writeFile(fx.path("R/old.txt"), "old", t);
        QVERIFY(!QFileInfo::exists(fixture::konfigDir()));

        const Run dry = start(program(),
                              {"--left", "L", "--right", "R/", "--from", "left", "--dry-run",
                               "--mirror", "--filter", "\\.txt$"},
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
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/b.jpg"))), QByteArray("b"));
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/sub/a.txt"))), QByteArray("a"));
        QVERIFY(!QFileInfo::exists(fixture::konfigDir()));
    }

    // On a terminal standard error shows how the search gets on; the list
    // on standard output stays the same.
    void progressOnATerminal() {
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
    }

    // A profile file that cannot be read is exit code 2; unlike the window,
    // the sync keeps no copy of it, and without a settings folder it makes none.
    void profileFileProblems() {
        QDir().mkpath(fixture::konfigDir());
        const QByteArray broken("<profiles>\n<profil id=\"a\">\n</profiles>");
        QFile f(fixture::konfigDir() + "/ovn_Profile.xml");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(broken);
        f.close();
        Run r = run({"a", "--from", "left"});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(messages(r, "a").startsWith("Fehler beim Laden der Profile:\n"),
                 qPrintable(r.err));
        QCOMPARE(readFile(f.fileName()), broken);
        QCOMPARE(settingsFiles(), QStringList{"ovn_Profile.xml"});

        fixture::resetKonfigDir();
        r = run({"a", "--from", "left"});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(messages(r, "a").startsWith("Es ist noch kein Profil vorhanden.\n"),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(fixture::konfigDir()));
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
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QDir().mkpath(fixture::konfigDir());
        const QString file = fixture::konfigDir() + "/ovn_Profile.xml";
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
            QDir(fixture::konfigDir())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"ovn_Profile.xml"});
    }

    // A profile file its user may not read: exit code 2, said as the system
    // says it, nothing of overwriting.
    void profileFileWithoutReadPermission() {
        if (::geteuid() == 0) {
            const QString beside =
                QFileInfo(unprivileged::programCopy()).absolutePath() + "/ordovin-sync";
            if (!QFile::exists(beside))
                QVERIFY(QFile::copy(program(), beside));
        }
        OVN_RUN_UNPRIVILEGED();
        fixture::writeProfiles({{"a", "/l", "/r", ".*"}});
        const QString file = fixture::konfigDir() + "/ovn_Profile.xml";
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
        const Run r = run({"a", "--from", "left"});
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(messages(r, "a"), "Fehler beim Laden der Profile:\n" + file + ": " +
                                       QString::fromLocal8Bit(std::strerror(EACCES)) + "\n");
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
        QFETCH(QString, signal);
        if (QProcess::execute(QStringLiteral("strace"), {"-qq", "-o", "/dev/null", "-e",
                                                         "inject=getpid:retval=1", "/bin/true"}) !=
            0)
            QSKIP("strace cannot trace here");
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        writeFile(fx.path("L/a.txt"), "a", DirFixture::DefaultTime);
        writeFile(fx.path("L/b.txt"), "bb", DirFixture::DefaultTime);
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
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/a.txt"))), QByteArray("a"));
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/b.txt"))), QByteArray("bb"));
        QVERIFY2(messages(r, "P").contains("Auf Anfrage angehalten (SIGINT oder SIGTERM)"),
                 qPrintable(r.err));
        const QJsonObject doc = json(r);
        QCOMPARE(doc["stopped"].toBool(), true);
        QCOMPARE(doc["counts"]["copied"].toInt(), 2);
        QCOMPARE(doc["exitCode"].toInt(), 1);
        QCOMPARE(QDir(QFile::decodeName(fx.path("R")))
                     .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"a.txt", "b.txt"}));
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
        writeFile(fx.path("L/a.txt"), "neu", t);
        writeFile(fx.path("R/a.txt"), "alt", t - 3600 * 24);
        QCOMPARE(::chmod(fx.path("R/a.txt").constData(), 0444), 0);
        writeFile(fx.path("L/b.txt"), "nur links", t);
        fixture::writeProfiles(
            {{"Schutz", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});

        QStringList args{"Schutz", "--from", "left"};
        if (asJson)
            args << "--json";
        const Run r = run(args);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/a.txt"))), QByteArray("alt"));
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/b.txt"))), QByteArray("nur links"));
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
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/a.txt"))), QByteArray("neu"));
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
            writeFile(fx.path(f), "x", t);
        writeFile(fx.path("patterns"), "# caches\n*.tmp\n\n.cache/\n", t);
        QCOMPARE(::mkfifo(fx.path("pipe").constData(), 0644), 0);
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
        writeFile(fx.path("L/sub/a.txt"), "new", t);
        writeFile(fx.path("R/sub/a.txt"), "last good", t - 3600 * 24);
        fixture::writeProfiles({{"Versionen", QFile::decodeName(fx.path("L")),
                                 QFile::decodeName(fx.path("R")), ".*"}});
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
        QDir(trash).removeRecursively();
        const QString versions = QFile::decodeName(fx.path("versions"));
        options.replaceInStrings("VERSIONS", versions);

        const Run r = run(QStringList{"Versionen", "--from", "left"} + options);

        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/sub/a.txt"))), QByteArray("new"));
        const QStringList runs = QDir(versions).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (kept == "trash") {
            QCOMPARE(readFile(trash + "/files/a.txt"), QByteArray("last good"));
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
        writeFile(fx.path("L/keep.txt"), "new", t);
        writeFile(fx.path("R/keep.txt"), "old", t - 3600 * 24);
        writeFile(fx.path("L/sub/new.txt"), "new", t);
        writeFile(fx.path("L/sub/same.txt"), "same", t);
        writeFile(fx.path("R/sub/same.txt"), "same", t);
        writeFile(fx.path("R/sub/stale.txt"), "stale", t);
        writeFile(fx.path("R/gone/a"), "a", t);
        writeFile(fx.path("R/gone/b/c"), "c", t);
        writeFile(fx.path("R/partial/.hidden"), "not part of the profile", t);
        writeFile(fx.path("R/partial/v.txt"), "v", t);
        writeFile(fx.path("R/r.txt"), "r", t);
        fixture::writeProfiles(
            {{"Spiegel", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
        QDir(trash).removeRecursively();

        const Run dry = run({"Spiegel", "--from", "left", "--mirror", "--dry-run"});
        QCOMPARE(dry.exitCode, 0);
        QCOMPARE(dry.out, QByteArray("- gone/\n- partial/v.txt\n+ sub/new.txt\n- sub/stale.txt\n"
                                     "> keep.txt\n- r.txt\n"));
        QVERIFY(QFileInfo::exists(QFile::decodeName(fx.path("R/gone/b/c"))));

        const Run r = run({"Spiegel", "--from", "left", "--mirror", "--json"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject doc = json(r);
        QCOMPARE(doc["counts"]["copied"].toInt(), 2);
        QCOMPARE(doc["counts"]["trash"].toInt(), 4);
        QCOMPARE(doc["counts"]["trashed"].toInt(), 4);
        QCOMPARE(doc["trash"][0]["relativePath"].toString(), QStringLiteral("gone/"));
        QCOMPARE(doc["trash"][0]["folder"].toBool(), true);
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/keep.txt"))), QByteArray("new"));
        for (const char* rel : {"R/gone", "R/sub/stale.txt", "R/partial/v.txt", "R/r.txt"})
            QVERIFY2(!QFileInfo::exists(QFile::decodeName(fx.path(rel))), rel);
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/partial/.hidden"))),
                 QByteArray("not part of the profile"));
        QCOMPARE(readFile(trash + "/files/gone/b/c"), QByteArray("c"));
        QCOMPARE(readFile(trash + "/files/stale.txt"), QByteArray("stale"));
        QVERIFY(readFile(trash + "/info/gone.trashinfo").contains("Path=" + fx.path("R/gone")));
        // The replaced keep.txt was kept there too.
        QCOMPARE(readFile(trash + "/files/keep.txt"), QByteArray("old"));

        const Run again = run({"Spiegel", "--from", "left", "--mirror", "--dry-run"});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.out, QByteArray());
        QCOMPARE(messages(again, "Spiegel"), QStringLiteral("Nichts zu kopieren.\n"));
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
            << "target folder" << QStringList{"--mirror"} << QByteArray("- d/") << QString();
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
            QCOMPARE(::mkfifo(fx.path("L/a.txt").constData(), 0644), 0);
        else if (fixture != "target only" && fixture != "target folder")
            writeFile(fx.path("L/a.txt"), "left", t);
        if (fixture == "newer" || fixture == "read-only")
            writeFile(fx.path("R/a.txt"), "right", t - 100);
        else if (fixture == "equal")
            writeFile(fx.path("R/a.txt"), "righ", t);
        else if (fixture == "older")
            writeFile(fx.path("R/a.txt"), "right", t + 100);
        else if (fixture == "conflict")
            writeFile(fx.path("R/a.txt"), "right", t);
        else if (fixture == "target only")
            writeFile(fx.path("R/b.txt"), "b", t);
        else if (fixture == "target folder") {
            fx.dir("R/d");
            writeFile(fx.path("R/d/c.txt"), "c", t);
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
        writeFile(fx.path("L/neu.txt"), "neu", t);
        writeFile(fx.path("L/alt.txt"), "neuer", t);
        writeFile(fx.path("R/alt.txt"), "alt", t - 100);
        writeFile(fx.path("L/gleich.txt"), "links", t);
        writeFile(fx.path("R/gleich.txt"), "rechts", t);
        writeFile(fx.path("R/weg.txt"), "weg", t);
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
        if (QProcess::execute(QStringLiteral("strace"), {"-qq", "-o", "/dev/null", "-e",
                                                         "inject=getpid:retval=1", "/bin/true"}) !=
            0)
            QSKIP("strace cannot trace here");
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        for (int i = 0; i < 20; ++i)
            writeFile(fx.path("L/f" + QByteArray::number(100 + i)), "data",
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
    }

    // A read-only source gives a read-only copy: that is no protection the
    // user put on the backup, and the next version replaces it, night after
    // night, without the switch.
    void readOnlyCopyTakesItsNextVersion() {
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        writeFile(fx.path("L/ro.txt"), "version 1", t);
        QCOMPARE(::chmod(fx.path("L/ro.txt").constData(), 0444), 0);
        fixture::writeProfiles(
            {{"Lesen", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        QCOMPARE(run({"Lesen", "--from", "left"}).exitCode, 0);
        QVERIFY(
            !(QFileInfo(QFile::decodeName(fx.path("R/ro.txt"))).permissions() & QFile::WriteOwner));
        QCOMPARE(::chmod(fx.path("L/ro.txt").constData(), 0644), 0);
        writeFile(fx.path("L/ro.txt"), "version 2", t + 100);
        QCOMPARE(::chmod(fx.path("L/ro.txt").constData(), 0444), 0);

        const Run r = run({"Lesen", "--from", "left"});

        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/ro.txt"))), QByteArray("version 2"));
    }

    // Exit code 1: a write the disk refuses, even to root (here a file-size
    // limit), leaves the old target as it was and is listed with its reason;
    // the other files are copied.
    void failedWriteKeepsTheTarget() {
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        writeFile(fx.path("L/gross.bin"), QByteArray(256 * 1024, 'n'), t);
        writeFile(fx.path("R/gross.bin"), "alt", t - 3600 * 24);
        writeFile(fx.path("L/klein.txt"), "klein", t);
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
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/gross.bin"))), QByteArray("alt"));
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/klein.txt"))), QByteArray("klein"));
        // No half-written temporary file is left beside the target.
        QCOMPARE(QDir(QFile::decodeName(fx.path("R")))
                     .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                 (QStringList{"gross.bin", "klein.txt"}));
    }

    // Exit code 1: a folder that cannot be read is listed; the rest is copied.
    void unreadableFolder() {
        if (::geteuid() == 0) {
            // The copy of this test that runs as nobody starts the program beside it.
            const QString beside =
                QFileInfo(unprivileged::programCopy()).absolutePath() + "/ordovin-sync";
            if (!QFile::exists(beside))
                QVERIFY(QFile::copy(program(), beside));
        }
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
    }

    // What looks like a temporary of a copy but is the user's own file is
    // listed and copied like any other; a FIFO or a socket is mentioned
    // once and never opened, and makes no failure.
    void lookalikesAreCopiedSpecialFilesMentioned() {
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        writeFile(fx.path("L/.thesis.ovn-draft1"), "draft", t);
        writeFile(fx.path("L/.x.ovn-ABC123"), "mine", t);
        writeFile(fx.path("R/.cfg.ovn-legacy"), "kept", t);
        writeFile(fx.path("L/plain.txt"), "plain", t);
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
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/.thesis.ovn-draft1"))), QByteArray("draft"));
        QCOMPARE(readFile(QFile::decodeName(fx.path("R/.cfg.ovn-legacy"))), QByteArray("kept"));
        QVERIFY2(
            messages(r, "Aehnlich")
                .contains("Besondere Dateien (FIFO, Socket, Gerät) werden nie kopiert:\npipe\n"),
            qPrintable(r.err));
        QCOMPARE(r.err.count("pipe"), 1);
        QCOMPARE(json(r)["refused"][0]["reasonCode"].toString(), QStringLiteral("special-file"));
        QCOMPARE(json(r)["specialFiles"].toArray(), QJsonArray{"pipe"});
        QVERIFY(!QFileInfo::exists(QFile::decodeName(fx.path("R/pipe"))));
    }

    // A link in the backup where a folder belongs (another user's, pointing
    // into a folder of root's) takes no write: run as root, the file behind
    // it keeps its content and mode; the file is listed, exit 1.
    void noWriteThroughALinkInTheBackup() {
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        fx.dir("L/zzz");
        fx.dir("private");
        writeFile(fx.path("private/victim.conf"), "root's", t - 100);
        QCOMPARE(::chmod(fx.path("private/victim.conf").constData(), 0600), 0);
        QCOMPARE(::symlink(fx.path("private").constData(), fx.path("R/zzz").constData()), 0);
        if (::geteuid() == 0)
            QCOMPARE(::lchown(fx.path("R/zzz").constData(), 65534, 65534), 0);
        writeFile(fx.path("L/zzz/victim.conf"), "attacker's", t);
        fixture::writeProfiles(
            {{"Link", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});

        const Run r = run({"Link", "--from", "left", "--allow-newer"});

        QCOMPARE(r.exitCode, 1);
        QCOMPARE(readFile(QFile::decodeName(fx.path("private/victim.conf"))), QByteArray("root's"));
        QCOMPARE(uint(QFileInfo(QFile::decodeName(fx.path("private/victim.conf"))).permissions()),
                 uint(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
        QVERIFY2(messages(r, "Link").contains(
                     "Nicht kopiert:\nzzz/victim.conf — im Ziel steht ein Link, wo ein "
                     "Ordner sein muss\n"),
                 qPrintable(r.err));
    }

    // A medium that goes away during the run: the rest is listed as not
    // copied, nothing lands in the empty mount point, exit 1.
    void aMediumThatGoesAwayFillsNoOtherDisk() {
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
            writeFile(fx.path("L/d/f" + QByteArray::number(i)), QByteArray(1024 * 1024, 'x'), t);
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
    }

    void helpAndVersion() {
        Run r = run({"--help"});
        QCOMPARE(r.exitCode, 0);
        for (const char* option :
             {"--from", "--dry-run", "--mirror", "--allow-newer", "--allow-read-only", "--hidden",
              "--json", "--log-file", "--left", "--right", "--filter", "--lang", "--version",
              "PROFIL"})
            QVERIFY2(r.out.contains(option), option);
        QVERIFY(r.err.isEmpty());
        r = run({"--help", "--lang", "en"});
        QVERIFY2(r.out.contains("Runs a stored profile without a window"), r.out.constData());
        r = run({"--version"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("ordovin-sync " ORDOVIN_VERSION "\n"));
    }

    // It runs where there is no display at all (every run above has none),
    // because it links no part of Qt that draws or talks to a network.
    void linksNoGuiWidgetsOrNetwork() {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {program()});
        if (!ldd.waitForStarted())
            QSKIP("ldd is not available");
        QVERIFY(ldd.waitForFinished(20000));
        const QString libs = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY2(libs.contains("libQt6Core.so"), qPrintable(libs));
        for (const char* lib : {"libQt6Gui", "libQt6Widgets", "libQt6Network", "libQt6DBus"})
            QVERIFY2(!libs.contains(lib), qPrintable(libs));
    }
};

OVN_TEST_MAIN_CORE(TestSync)
#include "tst_sync.moc"

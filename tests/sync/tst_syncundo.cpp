// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirFixture.h"
#include "ProfileFixture.h"
#include "SyncRun.h"
#include "TestEnv.h"
#include "TreeSnapshot.h"
#include "Unprivileged.h"
#include "base/StateFolder.h"
#include "fs/TemporaryName.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <dirent.h>
#include <filesystem>

using namespace syncrun;

// A run of ordovin-sync undone with --undo: the tree it changed is as it was
// before, byte for byte and time for time, wherever the disk still shows
// what the run left; what it cannot undo it leaves and names.
class TestSyncUndo : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    std::unique_ptr<DirFixture> fx;

    // Runs here follow kills or are killed: none checks for leaks.
    static Run sync(const QStringList& args) {
        return start(program(), args, {}, {}, withoutLeakCheck());
    }

    QByteArray L(const QByteArray& rel = {}) const {
        return fx->path(rel.isEmpty() ? "L" : "L/" + rel);
    }
    QByteArray R(const QByteArray& rel = {}) const {
        return fx->path(rel.isEmpty() ? "R" : "R/" + rel);
    }

    static treesnapshot::Snapshot snapshot(const QByteArray& root) {
        return treesnapshot::of(root);
    }
    static QString differences(const treesnapshot::Snapshot& a, const treesnapshot::Snapshot& b) {
        return treesnapshot::differences(a, b);
    }

    static QByteArray trash() { return qgetenv("XDG_DATA_HOME") + "/Trash"; }
    static QByteArrayList inTrash() {
        QByteArrayList out;
        DIR* dir = ::opendir((trash() + "/files").constData());
        if (!dir)
            return out;
        while (const dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                out << QByteArray(e->d_name);
        ::closedir(dir);
        std::sort(out.begin(), out.end());
        return out;
    }
    static void emptyState() {
        std::error_code ec;
        std::filesystem::remove_all(QFile::encodeName(StateFolder::path()).toStdString(), ec);
        std::filesystem::remove_all(trash().toStdString(), ec);
    }

    // A pair with one of each: new files (one in new folders), a newer file
    // to replace, a file and a folder the target holds alone, names that
    // need escaping.
    void mixedPair() {
        fx->dir("L", T);
        fx->dir("R", T);
        DirFixture::write(L("new.txt"), "new", T + 10);
        fx->dir("L/d", T);
        fx->dir("L/d/e", T);
        DirFixture::write(L("d/e/deep.txt"), "deep", T + 20);
        DirFixture::write(L("r.txt"), "newer", T + 100);
        DirFixture::write(R("r.txt"), "older", T);
        DirFixture::write(R("only.txt"), "only", T + 30);
        fx->dir("R/od", T);
        fx->dir("R/od/sub", T);
        DirFixture::write(R("od/sub/x"), "x", T + 40);
        DirFixture::setTimeOf(R("od/sub"), T + 1);
        DirFixture::setTimeOf(R("od"), T + 2);
        DirFixture::write(L("odd name\n%2F.txt"), "odd", T + 50);
        DirFixture::write(R("\xff only"), "latin", T + 60);
        // Links, copied and moved as links.
        QCOMPARE(::symlink("new.txt", L("ln").constData()), 0);
        DirFixture::setTimeOf(L("ln"), T + 70);
        QCOMPARE(::symlink("nowhere", R("dangling").constData()), 0);
        DirFixture::setTimeOf(R("dangling"), T + 80);
        // What both sides hold alike: a mirror moves no more than half the target.
        for (const char* same : {"same1", "same2", "same3", "same4", "same5", "same6"}) {
            DirFixture::write(L(same), same, T);
            DirFixture::write(R(same), same, T);
        }
        DirFixture::setTimeOf(L(), T);
        DirFixture::setTimeOf(R(), T + 3);
    }

    QStringList pair() const {
        return {"--left", QFile::decodeName(L()), "--right", QFile::decodeName(R())};
    }

private slots:
    void init() {
        fixture::resetConfigDir();
        emptyState();
        fx = std::make_unique<DirFixture>();
    }
    void cleanup() { fx.reset(); }

    // What the run did, undone, and what changed since left with its reason.
    void undoPutsBackWhatTheRunLeft_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("after");    // what happens between the run and the undo
        QTest::addColumn<QStringList>("left"); // what the undo leaves, with "!"
        QTest::newRow("made, replaced, trashed") << QStringList{} << "" << QStringList{};
        QTest::newRow("versions in --versions DIR")
            << QStringList{"--versions", "VERSIONS"} << "" << QStringList{};
        QTest::newRow("a file changed after the run")
            << QStringList{} << "change new.txt"
            << QStringList{"! new.txt — seit dem Lauf verändert"};
        QTest::newRow("a replaced file changed after the run")
            << QStringList{} << "change r.txt" << QStringList{"! r.txt — seit dem Lauf verändert"};
        QTest::newRow("a place taken after the run")
            << QStringList{} << "take only.txt"
            << QStringList{"! only.txt — an seinem Platz steht jetzt etwas anderes"};
        QTest::newRow("a folder's place taken after the run")
            << QStringList{} << "take od"
            << QStringList{"! od/ — an seinem Platz steht jetzt etwas anderes"};
        QTest::newRow("the old version gone from the trash")
            << QStringList{} << "empty the trash of r.txt"
            << QStringList{"! r.txt — nicht mehr im Papierkorb oder Versionsordner, wohin der "
                           "Lauf es tat"};
        QTest::newRow("no old versions kept")
            << QStringList{"--no-versions"} << ""
            << QStringList{"! r.txt — der Lauf hat die alte Version nicht aufbewahrt"};
    }
    void undoPutsBackWhatTheRunLeft() {
        QFETCH(QStringList, options);
        QFETCH(QString, after);
        QFETCH(QStringList, left);
        mixedPair();
        const QByteArray versions = fx->path("versions");
        options.replaceInStrings(QStringLiteral("VERSIONS"), QFile::decodeName(versions));
        const auto before = snapshot(R());
        const Run run = sync(pair() + QStringList{"--from", "left", "--mirror"} + options);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(readFile(R("r.txt")), QByteArray("newer"));
        QVERIFY(!exists(R("only.txt")));

        QSet<QByteArray> changed;
        if (after == "change new.txt") {
            DirFixture::write(R("new.txt"), "edited", T + 10);
            changed << "new.txt";
        } else if (after == "change r.txt") {
            DirFixture::write(R("r.txt"), "edited", T + 100);
            changed << "r.txt";
        } else if (after == "take only.txt") {
            DirFixture::write(R("only.txt"), "another", T + 30);
            changed << "only.txt";
        } else if (after == "take od") {
            fx->dir("R/od", T);
            changed << "od"
                    << "od/sub"
                    << "od/sub/x";
        } else if (after == "empty the trash of r.txt") {
            QCOMPARE(::unlink((trash() + "/files/r.txt").constData()), 0);
            changed << "r.txt";
        }
        if (options.contains("--no-versions"))
            changed << "r.txt";
        const auto afterRun = snapshot(R());

        // The plan with the marks of a dry run, and nothing changed. The
        // two odd names are written as a sync's dry run writes them.
        const Run dry = sync(pair() + QStringList{"--undo", "--dry-run"});
        QCOMPARE(dry.exitCode, left.isEmpty() ? 0 : 1);
        QByteArrayList plain{"+ dangling", "+ od/",     "+ only.txt", "- d/e/deep.txt",
                             "- ln",       "- new.txt", "> r.txt"};
        for (const QString& l : left) {
            const QByteArray path = l.toUtf8().mid(2, l.toUtf8().indexOf(" — ") - 2);
            for (const char* mark : {"+ ", "- ", "> "})
                plain.removeAll(QByteArray(mark) + path);
            plain << l.toUtf8();
        }
        QByteArrayList lines;
        for (const QByteArray& line : dry.out.split('\n'))
            if (line.size() > 2 && QByteArrayView("+->!").contains(line[0]) && line[1] == ' ')
                lines << line;
        QByteArrayList odd;
        for (const QByteArray& line : std::as_const(lines))
            if (!plain.contains(line))
                odd << line.left(2);
        std::sort(odd.begin(), odd.end());
        QCOMPARE(odd, (QByteArrayList{"+ ", "- "}));
        for (const QByteArray& line : std::as_const(plain))
            QVERIFY2(lines.contains(line), dry.out.constData());
        QCOMPARE(lines.size(), plain.size() + 2);
        QCOMPARE(snapshot(R()), afterRun);

        const Run undo = sync(pair() + QStringList{"--undo"});
        QCOMPARE(undo.exitCode, left.isEmpty() ? 0 : 1);
        for (const QString& l : left)
            QVERIFY2(undo.err.contains(l.mid(2)), qPrintable(undo.err));
        // As before the run, but what changed since, left as it is now.
        auto expectedTree = before;
        for (const QByteArray& path : changed) {
            expectedTree.remove(path);
            if (afterRun.contains(path))
                expectedTree.insert(path, afterRun.value(path));
        }
        const auto now = snapshot(R());
        QVERIFY2(now == expectedTree, qPrintable(differences(expectedTree, now)));
        // What the run left and the undo took away is in the trash, never
        // deleted; what came back from it left no record there.
        if (left.isEmpty() && !options.contains("--no-versions")) {
            QCOMPARE(readFile(R("r.txt")), QByteArray("older"));
            const QByteArrayList trashed = inTrash();
            QCOMPARE(trashed.size(), 5);
            QVERIFY(trashed.contains("new.txt") && trashed.contains("deep.txt") &&
                    trashed.contains("ln"));
            QDir info(QFile::decodeName(trash() + "/info"));
            QCOMPARE(info.entryList(QDir::Files).size(), 5);
        }
    }

    // A run killed at each of the calls that change the tree, undone from
    // the journal it left: the tree is as before the run.
    void aKilledRunIsUndoneFromItsJournal_data() {
        QTest::addColumn<QString>("calls");
        QTest::newRow("renames and links") << "rename,renameat,renameat2,linkat";
        QTest::newRow("folders made") << "mkdir,mkdirat";
        QTest::newRow("journal writes") << "write";
    }
    void aKilledRunIsUndoneFromItsJournal() {
        QFETCH(QString, calls);
        // The nth call of the whole run, whichever thread makes it (strace
        // counts each thread by itself: the calls it reached moved with the
        // timing of the copies).
        const QString killat = QCoreApplication::applicationDirPath() + "/killat.so";
        if (!QFile::exists(killat))
            QSKIP("killat.so was not built (no C compiler)");
        int n = 1;
        int aborted = 0; // kills the journal shows as such
        for (; n < 200; ++n) {
            init();
            mixedPair();
            const auto before = snapshot(R());
            QProcessEnvironment kill;
            kill.insert(QStringLiteral("LD_PRELOAD"), killat);
            kill.insert(QStringLiteral("KILLAT_CALLS"), calls);
            kill.insert(QStringLiteral("KILLAT_WHEN"), QString::number(n));
            const Run killed = start(program(), pair() + QStringList{"--from", "left", "--mirror"},
                                     {}, {}, withoutLeakCheck(kill));
            const QByteArray when = "killed at " + calls.toLatin1() + " " + QByteArray::number(n);
            if (killed.signal == 0) {
                QVERIFY2(killed.exitCode == 0, qPrintable(killed.err));
                break;
            }
            const Run runs = sync(pair() + QStringList{"--runs"});
            QVERIFY2(runs.exitCode == 0, qPrintable(runs.err));
            const Run undo = sync(pair() + QStringList{"--undo"});
            // A kill before the first change leaves no journal: nothing to undo.
            if (runs.out.isEmpty()) {
                QVERIFY2(undo.exitCode == 1, (when + ": " + undo.err.toUtf8()).constData());
            } else {
                aborted += runs.out.contains("abgebrochen");
                QVERIFY2(undo.exitCode == 0, (when + ": " + undo.err.toUtf8()).constData());
            }
            // A link's copy killed between its making under a marked name and
            // its rename stays for the next copy into its folder a minute
            // later (it holds no lock to tell it from one a copy still uses);
            // nothing lists it meanwhile.
            auto now = snapshot(R());
            now.removeIf([](const auto& entry) {
                return entry.value().startsWith("120") &&
                       TemporaryName::matches(entry.key().mid(entry.key().lastIndexOf('/') + 1));
            });
            QVERIFY2(now == before, (when + ":\n" + differences(before, now).toUtf8()).constData());
        }
        QVERIFY2(n > 3 && aborted > 0, "the run was never killed while it changed the tree");
    }

    // An undo is a run too: undone, the first run's changes are back.
    void anUndoIsUndoneToo() {
        mixedPair();
        const auto before = snapshot(R());
        QCOMPARE(sync(pair() + QStringList{"--from", "left", "--mirror"}).exitCode, 0);
        const auto afterRun = snapshot(R());
        const Run first = sync(pair() + QStringList{"--undo"});
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        QCOMPARE(snapshot(R()), before);
        const Run second = sync(pair() + QStringList{"--undo"});
        QVERIFY2(second.exitCode == 0, qPrintable(second.err));
        QVERIFY2(snapshot(R()) == afterRun, qPrintable(differences(afterRun, snapshot(R()))));
        const Run third = sync(pair() + QStringList{"--undo"});
        QVERIFY2(third.exitCode == 0, qPrintable(third.err));
        QVERIFY2(snapshot(R()) == before, qPrintable(differences(before, snapshot(R()))));

        const Run runs = sync(pair() + QStringList{"--runs"});
        QCOMPARE(runs.exitCode, 0);
        const QStringList lines = QString::fromUtf8(runs.out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        static const QRegularExpression form(
            QStringLiteral("^(\\d+)  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  (.*)$"));
        QStringList described;
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = form.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            described << m.captured(1) + u' ' + m.captured(2);
        }
        QCOMPARE(described,
                 (QStringList{"4 macht Lauf 3 rückgängig, rechts  5 zurück, 5 in den Papierkorb",
                              "3 macht Lauf 2 rückgängig, rechts  5 zurück, 5 in den Papierkorb  "
                              "rückgängig gemacht (Lauf 4)",
                              "2 macht Lauf 1 rückgängig, rechts  5 zurück, 5 in den Papierkorb",
                              "1 ordovin-sync nach rechts  4 neu, 1 ersetzt, 4 in den Papierkorb  "
                              "rückgängig gemacht (Lauf 2)"}));
    }

    // A chosen run is undone only when no later run that stands touched
    // the same entries.
    void aChosenRunWaitsForLaterOnesOnItsEntries() {
        fx->dir("L", T);
        fx->dir("R", T);
        DirFixture::write(L("a.txt"), "a1", T + 10);
        QCOMPARE(sync(pair() + QStringList{"--from", "left"}).exitCode, 0);
        DirFixture::write(L("b.txt"), "b", T + 10);
        QCOMPARE(sync(pair() + QStringList{"--from", "left"}).exitCode, 0);
        DirFixture::write(L("a.txt"), "a2", T + 20);
        QCOMPARE(sync(pair() + QStringList{"--from", "left"}).exitCode, 0);
        // Run 3 replaced what run 1 made: run 1 waits for it.
        const Run refused = sync(pair() + QStringList{"--undo", "1"});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("Lauf 3 hat danach dieselben Einträge geändert"),
                 qPrintable(refused.err));
        QCOMPARE(readFile(R("a.txt")), QByteArray("a2"));
        // Run 2 touched other entries: it goes on its own.
        const Run second = sync(pair() + QStringList{"--undo", "2"});
        QVERIFY2(second.exitCode == 0, qPrintable(second.err));
        QVERIFY(!exists(R("b.txt")));
        QCOMPARE(readFile(R("a.txt")), QByteArray("a2"));
        QCOMPARE(sync(pair() + QStringList{"--undo", "2"}).exitCode, 1);
        QCOMPARE(sync(pair() + QStringList{"--undo", "3"}).exitCode, 0);
        QCOMPARE(readFile(R("a.txt")), QByteArray("a1"));
        QCOMPARE(sync(pair() + QStringList{"--undo", "1"}).exitCode, 0);
        QVERIFY(!exists(R("a.txt")));
        QCOMPARE(sync(pair() + QStringList{"--undo", "99"}).exitCode, 1);
    }

    // The root the run changed must still be the one it found: another
    // folder in its place (a medium mounted there, a copy) takes nothing.
    void anotherRootTakesNothing() {
        mixedPair();
        QCOMPARE(sync(pair() + QStringList{"--from", "left", "--mirror"}).exitCode, 0);
        QCOMPARE(::rename(R().constData(), fx->path("R.moved").constData()), 0);
        const auto moved = snapshot(fx->path("R.moved"));
        std::filesystem::copy(fx->path("R.moved").toStdString(), R().toStdString(),
                              std::filesystem::copy_options::recursive);
        const auto copied = snapshot(R());
        const Run undo = sync(pair() + QStringList{"--undo"});
        QCOMPARE(undo.exitCode, 1);
        QVERIFY2(undo.err.contains("nicht mehr der durchsuchte"), qPrintable(undo.err));
        QCOMPARE(snapshot(R()), copied);
        QCOMPARE(snapshot(fx->path("R.moved")), moved);
    }

    // The journals are the user's alone, follow no link, and the old ones go.
    void journalsArePrivateAndPruned() {
        fx->dir("L", T);
        fx->dir("R", T);
        DirFixture::write(L("f0"), "0", T);
        QCOMPARE(sync(pair() + QStringList{"--from", "left"}).exitCode, 0);
        const QByteArray runs = QFile::encodeName(StateFolder::path()) + "/runs";
        QDir pairs(QFile::decodeName(runs));
        const QStringList found = pairs.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(found.size(), 1);
        const QByteArray pairFolder = runs + '/' + found[0].toUtf8();
        struct stat st;
        for (const QByteArray& f : {runs, pairFolder}) {
            QCOMPARE(::lstat(f.constData(), &st), 0);
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
        }
        QCOMPARE(::lstat((pairFolder + "/1.journal").constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        const QByteArray journal = readFile(pairFolder + "/1.journal");
        QVERIFY2(journal.startsWith("ordovin-journal 1\nrun 1\n"), journal.constData());
        QVERIFY2(QRegularExpression(QStringLiteral("\nmade \\d+ f0 f,1,1600000000.000000000,"))
                     .match(QString::fromUtf8(journal))
                     .hasMatch(),
                 journal.constData());
        QVERIFY2(journal.endsWith(" done\n"), journal.constData());

        // 25 runs: the 20 newest stay; an old one goes by its age.
        for (int i = 1; i < 25; ++i) {
            DirFixture::write(L("f" + QByteArray::number(i)), "x", T);
            QCOMPARE(sync(pair() + QStringList{"--from", "left"}).exitCode, 0);
        }
        QStringList kept = QDir(QFile::decodeName(pairFolder)).entryList(QDir::Files);
        QCOMPARE(kept.size(), 20);
        QVERIFY(kept.contains("25.journal") && kept.contains("6.journal") &&
                !kept.contains("5.journal"));
        QByteArray old = readFile(pairFolder + "/10.journal");
        const qsizetype at = old.indexOf("started ");
        old = old.left(at) + "started 2020-01-01T00:00:00.000Z" + old.mid(old.indexOf('\n', at));
        DirFixture::write(pairFolder + "/10.journal", old, T);
        DirFixture::write(L("f-last"), "x", T);
        QCOMPARE(sync(pair() + QStringList{"--from", "left"}).exitCode, 0);
        kept = QDir(QFile::decodeName(pairFolder)).entryList(QDir::Files);
        QVERIFY2(!kept.contains("10.journal") && kept.contains("11.journal") &&
                     kept.contains("26.journal"),
                 qPrintable(kept.join(u' ')));

        // A link where the journals' folder is: followed nowhere, and the
        // run that cannot keep its journal says so.
        emptyState();
        const QByteArray elsewhere = fx->path("elsewhere");
        fx->dir("elsewhere", T);
        QDir().mkpath(StateFolder::path());
        QCOMPARE(::symlink(elsewhere.constData(), runs.constData()), 0);
        DirFixture::write(L("g"), "g", T);
        const Run linked = sync(pair() + QStringList{"--from", "left"});
        QCOMPARE(linked.exitCode, 1);
        QVERIFY2(linked.err.contains("Das Journal des Laufs ließ sich nicht schreiben"),
                 qPrintable(linked.err));
        QCOMPARE(readFile(R("g")), QByteArray("g"));
        QVERIFY(QDir(QFile::decodeName(elsewhere)).isEmpty());
    }

    // With another user's HOME (as sudo -E leaves it to root) nothing is
    // made in that user's folders: the run keeps its journal in its own
    // home, or says that it keeps none.
    void noJournalInAnotherUsersHome() {
        static QTemporaryDir foreign(QDir::tempPath() + "/ordovin-foreign-XXXXXX");
        if (::geteuid() == 0) {
            const QString beside =
                QFileInfo(unprivileged::programCopy()).absolutePath() + "/ordovin-sync";
            if (!QFile::exists(beside))
                QVERIFY(QFile::copy(program(), beside));
            // Root's, and open to anybody: only the rule keeps others out.
            QCOMPARE(::chmod(QFile::encodeName(foreign.path()).constData(), 0777), 0);
            qputenv("OVN_FOREIGN_HOME", QFile::encodeName(foreign.path()));
        }
        OVN_RUN_UNPRIVILEGED();
        const QByteArray home = qgetenv("OVN_FOREIGN_HOME");
        if (home.isEmpty())
            QSKIP("only root makes a home of another user");
        fx->dir("L", T);
        fx->dir("R", T);
        DirFixture::write(L("a"), "a", T);
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), QFile::decodeName(home));
        env.insert(QStringLiteral("XDG_STATE_HOME"), QFile::decodeName(home) + "/.local/state");
        const Run r =
            start(program(), pair() + QStringList{"--from", "left"}, {}, {}, withoutLeakCheck(env));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Das Journal des Laufs ließ sich nicht schreiben"),
                 qPrintable(r.err));
        QCOMPARE(readFile(R("a")), QByteArray("a"));
        QVERIFY(QDir(QFile::decodeName(home)).isEmpty());
    }

    // The command line: what goes with --undo and --runs, and what does not.
    void undoOptions_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("runs and undo") << QStringList{"P", "--runs", "--undo"} << 2;
        QTest::newRow("undo with --mirror") << QStringList{"P", "--undo", "--mirror"} << 2;
        QTest::newRow("undo with --from") << QStringList{"P", "--undo", "--from", "left"} << 2;
        QTest::newRow("runs with --dry-run") << QStringList{"P", "--runs", "--dry-run"} << 2;
        QTest::newRow("a run that is no number") << QStringList{"P", "--undo", "x"} << 2;
        QTest::newRow("two runs") << QStringList{"P", "--undo", "1", "2"} << 2;
        QTest::newRow("no profile") << QStringList{"--undo"} << 2;
        QTest::newRow("no such profile") << QStringList{"Q", "--runs"} << 2;
        QTest::newRow("nothing to undo") << QStringList{"P", "--undo"} << 1;
        QTest::newRow("no runs yet") << QStringList{"P", "--runs"} << 0;
    }
    void undoOptions() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        fx->dir("L", T);
        fx->dir("R", T);
        fixture::writeProfiles({{"P", QFile::decodeName(L()), QFile::decodeName(R()), ".*"}});
        const Run r = sync(args);
        QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
    }
};

OVN_TEST_MAIN_CORE(TestSyncUndo)
#include "tst_syncundo.moc"

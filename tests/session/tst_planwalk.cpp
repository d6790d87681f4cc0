// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanRecorder.h"
#include "SessionPairs.h"
#include "TestEnv.h"
#include "Unprivileged.h"
#include "base/OvnError.h"
#include "fs/MemoryFileSystem.h"
#include "session/ComparisonSession.h"
#include "session/PairWalk.h"
#include "session/PlanTeller.h"
#include "session/PlanWalk.h"
#include "session/TreePairs.h"

#include <QProcess>
#include <algorithm>
#include <memory>

using namespace sessionpairs;

// The walk over the disk, folder by folder with a bounded read-ahead, as the
// unattended sync reads, tells exactly what the walk over the rows a
// window's session has read tells after its search: the sources hand over
// the same folder pairs with the same facts (the same copies with the same
// targets and expectations, conflicts, special files, folders that could not
// be read, entries of one side alone), in the same order.
class TestPlanWalk : public QObject {
    Q_OBJECT

    // Both ways compared, from each side.
    static void compareBoth(const SessionSettings& s) {
        for (Side from : {Side::Left, Side::Right}) {
            PlanRecorder bySession, byWalk;
            ComparisonSession session;
            QCOMPARE(session.load(s), QStringList());
            QVERIFY(session.search(from) >= 0);
            TreePairs rows(session.rows(), session.records());
            PlanTeller teller(bySession);
            QCOMPARE(PairWalk(rows, teller, {.from = from, .targetOnly = true}).run(),
                     PairWalk::Step::Done);
            PlanWalk walk(s);
            QCOMPARE(walk.begin(), QStringList());
            QVERIFY(walk.walk(from, byWalk, true));
            QVERIFY(bySession.events.size() > 1);
            QCOMPARE(byWalk.events, bySession.events);
            bySession.leftoverFolders.sort();
            byWalk.leftoverFolders.sort();
            QCOMPARE(byWalk.leftoverFolders, bySession.leftoverFolders);
        }
    }

private slots:
    void tricky_data() {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QString>("filter");
        QTest::newRow("plain") << false << false << ".*";
        QTest::newRow("hidden") << true << false << ".*";
        QTest::newRow("case ignored") << false << true << ".*";
        QTest::newRow("filter") << false << false << "^(?!.*\\.tmp$)";
    }
    void tricky() {
        QFETCH(bool, hidden);
        QFETCH(bool, ignoreCase);
        QFETCH(QString, filter);
        DirFixture fx;
        sessionpairs::tricky(fx);
        SessionSettings s = settings(fx.path("L"), fx.path("R"), hidden, filter);
        s.ignoreCase = ignoreCase;
        compareBoth(s);
    }

    // Folders that cannot be read (as a user the permission bits stop), on
    // either side, with much below them on the other side, which the
    // read-ahead drops; and a root that cannot be read.
    void unreadable() {
#ifdef Q_OS_WIN
        QSKIP("permission bits: POSIX only");
#else
        OVN_RUN_UNPRIVILEGED();
        DirFixture fx;
        sessionpairs::tricky(fx);
        for (const char* d : {"L/zu", "R/zu", "R/zu/x", "R/r-zu", "L/a/zu2", "R/a/zu2"})
            fx.dir(d);
        for (int i = 0; i < 50; ++i) {
            fx.dir("R/zu/x/d" + QByteArray::number(i));
            fx.file("R/zu/x/d" + QByteArray::number(i) + "/f", T, 1);
        }
        fx.file("R/r-zu/f", T, 1);
        fx.file("L/a/zu2/f", T, 1);
        for (const char* d : {"L/zu", "R/r-zu", "R/a/zu2"})
            QCOMPARE(::chmod(fx.path(d).constData(), 0), 0);
        compareBoth(settings(fx.path("L"), fx.path("R"), false));
        QCOMPARE(::chmod(fx.path("L").constData(), 0), 0);
        compareBoth(settings(fx.path("L"), fx.path("R"), false));
        QCOMPARE(::chmod(fx.path("L").constData(), 0755), 0);
        for (const char* d : {"L/zu", "R/r-zu", "R/a/zu2"})
            QCOMPARE(::chmod(fx.path(d).constData(), 0755), 0);
#endif
    }

    // Faults of the disk that only a server or a broken medium gives (a
    // folder that cannot be opened, a listing that fails half-way, an entry
    // the server refuses to describe), on a disk in memory: both walks tell
    // the same unreadable folder and plan nothing from it.
    void faultsOnADiskInMemory_data() {
        QTest::addColumn<int>("call"); // MemoryFileSystem::Call
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("skip");
        QTest::addColumn<QString>("unreadable"); // the event of the folder
        using Call = MemoryFileSystem::Call;
        QTest::newRow("a folder not opened") << int(Call::OpenFolder) << QByteArray("zu") << 0
                                             << QStringLiteral("unreadable 1 /R/zu/ %1").arg(EIO);
        QTest::newRow("a listing failing half-way")
            << int(Call::List) << QByteArray("zu") << 1
            << QStringLiteral("unreadable 0 /L/zu/ %1").arg(EIO);
        QTest::newRow("an entry not described")
            << int(Call::Status) << QByteArray("f7") << 0
            << QStringLiteral("unreadable 0 /L/zu/ %1").arg(EIO);
    }
    void faultsOnADiskInMemory() {
#ifdef Q_OS_WIN
        QSKIP("Windows lists folders by their paths, not yet through the file-system layer");
#endif
        QFETCH(int, call);
        QFETCH(QByteArray, name);
        QFETCH(int, skip);
        QFETCH(QString, unreadable);
        MemoryFileSystem left;
        MemoryFileSystem right;
        left.addFile("/L/a.txt", "new", {T + 100, 0});
        right.addFile("/R/a.txt", "old", {T, 0});
        for (int i = 0; i < 3000; ++i)
            left.addFile("/L/zu/f" + QByteArray::number(i), "x", {T, 0});
        right.addFile("/R/zu/old", "x", {T, 0});
        left.addFile("/L/sub/b.txt", "b", {T, 0});
        right.addFolder("/R/sub");
        // The right side's listing gets no further than its first run; the
        // left side's big folder fails in the middle.
        (unreadable.contains("/R/") ? right : left)
            .fail(MemoryFileSystem::Call(call), EIO, name, -1, skip);
        SessionSettings s = settings("/L", "/R", false);
        s.fileSystems = {&left, &right};
        compareBoth(s);
        PlanWalk walk(s);
        QCOMPARE(walk.begin(), QStringList());
        PlanRecorder recorder;
        QVERIFY(walk.walk(Side::Left, recorder, true));
        QVERIFY2(recorder.events.contains(unreadable), qPrintable(recorder.events.join('\n')));
        for (const QString& e : recorder.events)
            QVERIFY2(!e.contains("/zu/f"), qPrintable(e)); // nothing planned from it
        // The rest is planned as ever.
        QVERIFY(std::any_of(recorder.events.begin(), recorder.events.end(),
                            [](const QString& e) { return e.startsWith("copy /L/sub/b.txt"); }));
    }

    // A generated pair of a few thousand files: every kind of difference
    // the benchmark pairs hold, with a read-ahead far smaller than the tree.
    void generatedPair_data() {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("plain") << false;
        QTest::newRow("hidden") << true;
    }
    void generatedPair() {
#ifdef Q_OS_WIN
        QSKIP("the pair is generated by a Python script of the build machine");
#else
        QFETCH(bool, hidden);
        if (!m_pair) {
            m_pair = std::make_unique<QTemporaryDir>();
            QProcess gen;
            gen.setProcessChannelMode(QProcess::ForwardedChannels);
            gen.start(QStringLiteral(ORDOVIN_PYTHON),
                      {QStringLiteral(ORDOVIN_GEN_TREE_PAIR), "--seed", "11", "--files", "3000",
                       m_pair->path()});
            QVERIFY(gen.waitForFinished(120000));
            QCOMPARE(gen.exitCode(), 0);
        }
        const QByteArray root = QFile::encodeName(m_pair->path());
        compareBoth(settings(root + "/L", root + "/R", hidden));
#endif
    }

    // A source folder that holds nothing at all opposite a target folder
    // that holds entries (the root or below): both tell it alike, and
    // nothing below it as standing alone; the target's entries are counted.
    void emptySourceFolders() {
        DirFixture fx;
        for (const char* d : {"L", "R", "L/empty", "R/empty", "R/empty/sub", "L/full", "R/full"})
            fx.dir(d);
        fx.file("R/empty/a", T, 1);
        fx.file("R/empty/sub/b", T, 1);
        fx.file("L/full/c", T, 1);
        fx.file("R/full/c", T, 1);
        fx.file("R/full/d", T, 1);
        const SessionSettings s = settings(fx.path("L"), fx.path("R"), false);
        compareBoth(s);
        PlanRecorder r;
        PlanWalk walk(s);
        QCOMPARE(walk.begin(), QStringList());
        QVERIFY(walk.walk(Side::Left, r, true));
        QVERIFY(r.events.contains(
            QString::fromUtf8("empty source " + fx.path("L/empty/") + " " + fx.path("R/empty/"))));
        QStringList trashed;
        for (const QString& e : r.events)
            if (e.startsWith("trash "))
                trashed << e.section(' ', 1, 1);
        QCOMPARE(trashed, QStringList{QString::fromUtf8(fx.path("R/full/d"))});
        QCOMPARE(r.events.last(), QStringLiteral("target entries 7"));

        // The same at the root.
        QVERIFY(QDir().rmdir(QFile::decodeName(fx.path("L/empty"))));
        QVERIFY(QFile::remove(QFile::decodeName(fx.path("L/full/c"))) &&
                QDir().rmdir(QFile::decodeName(fx.path("L/full"))));
        compareBoth(s);
    }

    // A filter the engine gives up on fails the walk as it fails the search.
    void aFilterErrorIsThrown() {
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.dir("L/d");
        fx.file("L/d/" + QByteArray(40, 'a') + "x1b", T, 1);
        PlanWalk walk(settings(fx.path("L"), fx.path("R"), false, "(a+)+c|b$"));
        PlanRecorder r;
        QCOMPARE(walk.begin(), QStringList());
        QVERIFY_THROWS_EXCEPTION(OvnError, walk.walk(Side::Left, r, false));
    }

private:
    std::unique_ptr<QTemporaryDir> m_pair;
};

OVN_TEST_MAIN_CORE(TestPlanWalk)
#include "tst_planwalk.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirFixture.h"
#include "TestEnv.h"
#include "Unprivileged.h"
#include "catalogue/TemporaryName.h"
#include "options/OvnError.h"
#include "session/ComparisonSession.h"
#include "session/PlanWalk.h"

#include <QProcess>
#include <algorithm>
#include <memory>

// The folder-by-folder walk of the unattended sync tells exactly what the
// window's session tells after a search: the same copies with the same
// targets and expectations, conflicts, special files, folders that could
// not be read and entries of one side alone, in the same order.
class TestPlanWalk : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    // Every event as one line of text, the leftovers (whose order nobody
    // reads) apart.
    class Recorder : public PlanSink {
    public:
        QStringList events;
        QStringList leftoverFolders;

        void roots(const PlanRoots& r) override {
            events << QString::fromUtf8("roots " + r.source + " " + r.target + " ") +
                          id(r.targetSeen);
        }
        void unreadableFolder(Side side, const QByteArray& path, int error) override {
            events << QStringLiteral("unreadable %1 %2 %3")
                          .arg(int(side))
                          .arg(QString::fromUtf8(path))
                          .arg(error);
        }
        void copy(const CopyItem& item, bool targetReadOnly) override {
            QString seen = QStringLiteral("-");
            if (item.seen)
                seen = QStringLiteral("%1/%2/%3")
                           .arg(item.seen->bytes)
                           .arg(item.seen->mtime)
                           .arg(item.seen->fingerprint);
            events << QStringLiteral("copy %1 -> %2 expect %3 bytes %4 seen %5 ro %6")
                          .arg(QString::fromUtf8(item.source), QString::fromUtf8(item.target))
                          .arg(int(item.expect))
                          .arg(item.bytes)
                          .arg(seen)
                          .arg(targetReadOnly);
        }
        void conflict(const QByteArray& source, const QByteArray& target, qint64 bytes) override {
            events << QString::fromUtf8("conflict " + source + " " + target + " " +
                                        QByteArray::number(bytes));
        }
        void specialFile(const QByteArray& source) override {
            events << QString::fromUtf8("special " + source);
        }
        void targetOnly(const TrashItem& item) override {
            events << QStringLiteral("trash %1 entries %2 %3")
                          .arg(QString::fromUtf8(item.path))
                          .arg(item.entries)
                          .arg(seen(item));
        }
        void vanished(const QByteArray& source) override {
            events << QString::fromUtf8("vanished " + source);
        }
        void emptySource(const QByteArray& source, const QByteArray& target) override {
            events << QString::fromUtf8("empty source " + source + " " + target);
        }
        void targetEntries(qint64 count) override {
            events << QStringLiteral("target entries %1").arg(count);
        }
        void leftovers(const QByteArray& folder) override {
            // The session keeps the root as listed, the walk the same.
            leftoverFolders << QString::fromUtf8(folder);
        }

    private:
        // An entry as the search saw it, a folder with what it saw inside.
        static QString seen(const TrashItem& item) {
            QString text = QStringLiteral("folder %1 mtime %2 bytes %3 fp %4 id %5")
                               .arg(item.folder)
                               .arg(item.mtime)
                               .arg(item.bytes)
                               .arg(item.fingerprint)
                               .arg(id(item.id));
            if (item.contentSeen) {
                QStringList inside;
                for (const TrashItem& in : item.inside)
                    inside << QString::fromUtf8(in.path) + QStringLiteral(": ") + seen(in);
                text += QStringLiteral(" [") + inside.join(QStringLiteral("; ")) + u']';
            }
            return text;
        }
        static QString id(const std::optional<FolderIdentity>& id) {
            return id ? QStringLiteral("%1:%2").arg(id->dev).arg(id->ino) : QStringLiteral("none");
        }
    };

    static SessionSettings settings(const QByteArray& left, const QByteArray& right, bool hidden,
                                    const QString& filter = QStringLiteral(".*")) {
        SessionSettings s;
        s.roots = PerSide<QByteArray>{{left, right}};
        s.filter = filter;
        s.hidden = hidden;
        return s;
    }

    // Both ways compared, from each side.
    static void compareBoth(const SessionSettings& s) {
        for (Side from : {Side::Left, Side::Right}) {
            Recorder bySession, byWalk;
            ComparisonSession session;
            QCOMPARE(session.load(s), QStringList());
            QVERIFY(session.search(from) >= 0);
            PlanWalk::walkRows(session, from, bySession, true);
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

    // Conflicts, case twins and case pairs, special files, links back up
    // the tree and into the other side, hidden and filtered entries, one
    // side's folders whole and not, leftovers of killed copies.
    static void buildTricky(const DirFixture& fx) {
        for (const char* d : {"L", "R", "L/a", "R/a", "L/a/deep", "L/a/deep/er", "L/Foto", "R/foto",
                              "R/only-r", "R/only-r/sub", "R/only-r-hidden", "L/only-l",
                              "L/only-l/x", "R/a/gone", "R/a/gone/more"})
            fx.dir(d);
        fx.file("L/a/same.txt", T, 3);
        fx.file("R/a/same.txt", T, 3);
        fx.file("L/a/conflict.txt", T, 3);
        fx.file("R/a/conflict.txt", T, 5);
        fx.file("L/a/newer.txt", T + 100, 3);
        fx.file("R/a/newer.txt", T, 3);
        fx.file("L/a/older.txt", T - 100, 3);
        fx.file("R/a/older.txt", T, 3);
        fx.file("L/a/deep/er/x.txt", T, 9);
        fx.file("L/A.txt", T, 1);
        fx.file("L/a.txt", T, 2);
        fx.file("R/a.TXT", T, 4);
        fx.file("L/Readme.md", T + 10, 5);
        fx.file("R/README.md", T, 5);
        fx.file("L/Foto/bild.jpg", T, 8);
        fx.file("R/foto/bild.jpg", T - 50, 8);
        fx.file("R/only-r/sub/r.txt", T, 2);
        fx.file("R/only-r/r2.txt", T, 2);
        fx.file("R/only-r-hidden/.h", T, 2);
        fx.file("R/only-r-hidden/v.txt", T, 2);
        fx.file("R/a/gone/more/m.tmp", T, 1);
        fx.file("R/a/gone/g.txt", T, 1);
        fx.file("L/only-l/x/y.txt", T, 1);
        fx.file("L/.hidden", T, 1);
        fx.file("R/right.txt", T, 1);
#ifndef Q_OS_WIN
        QCOMPARE(::mkfifo(fx.path("L/pipe").constData(), 0644), 0);
        QCOMPARE(::mkfifo(fx.path("R/a/rpipe").constData(), 0644), 0);
        QCOMPARE(::symlink("..", fx.path("L/a/up").constData()), 0);
        QCOMPARE(::symlink(fx.path("R").constData(), fx.path("L/a/into-right").constData()), 0);
        QCOMPARE(::symlink("../..", fx.path("R/only-r/sub/loop").constData()), 0);
#endif
        const QByteArray temp = TemporaryName::make("g.txt");
        fx.file("R/a/" + temp, T, 0);
        fx.file("R/" + TemporaryName::make("x"), T, 0);
        fx.setTime("R/a", T);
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
        buildTricky(fx);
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
        buildTricky(fx);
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
        Recorder r;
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
        QVERIFY(::rmdir(fx.path("L/empty")) == 0);
        QVERIFY(::unlink(fx.path("L/full/c")) == 0 && ::rmdir(fx.path("L/full")) == 0);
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
        Recorder r;
        QCOMPARE(walk.begin(), QStringList());
        QVERIFY_THROWS_EXCEPTION(OvnError, walk.walk(Side::Left, r, false));
    }

private:
    std::unique_ptr<QTemporaryDir> m_pair;
};

OVN_TEST_MAIN_CORE(TestPlanWalk)
#include "tst_planwalk.moc"

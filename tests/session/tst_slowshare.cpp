// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirFixture.h"
#include "TestEnv.h"
#include "Unprivileged.h"
#include "catalogue/ServerFileSystem.h"
#include "fileops/FileOperations.h"
#include "session/ComparisonSession.h"

#include <QDateTime>
#include <QDirIterator>

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <random>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/vfs.h>

// A search on a network share, played by slowfs: a FUSE file system that
// passes a folder through and answers every request after a delay. Many
// requests are then kept in flight; what the search finds, selects, counts
// and reports must be what it finds on the folder itself, read one request
// at a time. Mounting needs root and FUSE; without them the tests skip.
class TestSlowShare : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    // The folder at backing, seen through slowfs at a mount point of its
    // own until the destructor unmounts it.
    class SlowShare {
    public:
        SlowShare(const QByteArray& backing, int delayMicroseconds)
            : m_dir(QDir::tempPath() + "/ordovin-share-XXXXXX") {
            m_path = QFile::encodeName(m_dir.path());
            m_fs.setProcessChannelMode(QProcess::MergedChannels);
            // Should this test die, slowfs unmounts and ends with it.
            m_fs.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
            // In the foreground, so that the daemon ends with the test.
            m_fs.start(QStringLiteral(SLOWFS_PROGRAM),
                       {QFile::decodeName(backing), m_dir.path(),
                        QString::number(delayMicroseconds), QStringLiteral("-f")});
            for (int i = 0; i < 1000 && m_fs.state() != QProcess::NotRunning; ++i) {
                if (onServerFileSystem(m_path)) {
                    m_mounted = true;
                    return;
                }
                QThread::msleep(10);
            }
            m_fs.waitForFinished(1000);
            m_why = QString::fromLocal8Bit(m_fs.readAll());
        }
        ~SlowShare() {
            if (m_mounted && ::umount2(m_path.constData(), 0) != 0)
                ::umount2(m_path.constData(), MNT_DETACH);
            if (!m_fs.waitForFinished(20000))
                m_fs.kill();
        }
        bool mounted() const { return m_mounted; }
        QString why() const { return m_why; }
        QByteArray path(const QByteArray& rel) const { return m_path + '/' + rel; }

    private:
        QTemporaryDir m_dir;
        QByteArray m_path;
        QProcess m_fs;
        bool m_mounted = false;
        QString m_why;
    };

    // Skips unless a share can be mounted here.
    static bool canMount() {
        if (QByteArray(SLOWFS_PROGRAM).isEmpty()) {
            QTest::qSkip("slowfs was not built (libfuse3-dev and its source are needed)", __FILE__,
                         __LINE__);
            return false;
        }
        if (::geteuid() != 0 || !QFile::exists(QStringLiteral("/dev/fuse"))) {
            QTest::qSkip("mounting a FUSE file system needs root and /dev/fuse", __FILE__,
                         __LINE__);
            return false;
        }
        return true;
    }

    // Two sides that differ in every way a search tells apart: orphans,
    // newer and older files, equal ones, names that pair only by ASCII
    // case, hidden files, folders on one side only, and a folder too large
    // for one run of requests.
    static void build(const DirFixture& fx) {
        std::mt19937 random(24);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        fx.dir("L");
        fx.dir("R");
        std::function<void(const QByteArray&, int)> fill = [&](const QByteArray& rel, int depth) {
            for (int k = 0, files = 2 + pick(8); k < files; ++k) {
                const QByteArray name = "f" + QByteArray::number(k) + ".txt";
                const off_t size = pick(5000);
                switch (pick(7)) {
                case 0:
                    fx.file("L/" + rel + name, T, size);
                    fx.file("R/" + rel + name, T, size);
                    break;
                case 1:
                    fx.file("L/" + rel + name, T + 100, size);
                    fx.file("R/" + rel + name, T, size);
                    break;
                case 2:
                    fx.file("L/" + rel + name, T, size);
                    fx.file("R/" + rel + name, T + 100, size);
                    break;
                case 3:
                    fx.file("L/" + rel + name, T, size);
                    break;
                case 4:
                    fx.file("R/" + rel + name, T, size);
                    break;
                case 5:
                    fx.file("L/" + rel + name, T + 100, size);
                    fx.file("R/" + rel + name.toUpper(), T, size);
                    break;
                default:
                    fx.file("L/" + rel + "." + name, T, size);
                    break;
                }
            }
            if (depth == 3)
                return;
            for (int k = 0, folders = 1 + pick(4); k < folders; ++k) {
                const QByteArray name = rel + "d" + QByteArray::number(k) + "/";
                const int where = pick(6);
                if (where != 1)
                    fx.dir("L/" + name);
                if (where != 0)
                    fx.dir("R/" + name);
                if (where > 1)
                    fill(name, depth + 1);
                else
                    fx.file((where == 0 ? "L/" : "R/") + name + "alone.txt", T, 1);
            }
        };
        fill({}, 0);
        fx.dir("L/Gross");
        fx.dir("R/Gross");
        for (int k = 0; k < 2500; ++k) {
            const QByteArray name = "Gross/g" + QByteArray::number(k);
            fx.file("L/" + name, T + (k % 3 == 0 ? 100 : 0), k);
            fx.file("R/" + name, T, k);
        }
    }

    static SessionSettings settings(const QByteArray& left, const QByteArray& right) {
        SessionSettings s;
        s.roots = PerSide<QByteArray>{{left, right}};
        s.filter = QStringLiteral(".*");
        return s;
    }

    // Every row pair in tree order, both sides' names, kinds, colours and
    // selection, then the counts and the unreadable folders reported, with
    // the share's mount point spelled as the folder's path.
    static QStringList picture(ComparisonSession& s, const QByteArray& from, const QByteArray& to) {
        QStringList out;
        RowPairTree::forEach(s.rows().root(), [&](RowPair* row) {
            int depth = 0;
            for (const RowPair* a = row->parent; a; a = a->parent)
                ++depth;
            QString line = QString(depth, u' ');
            for (Side side : {Side::Left, Side::Right}) {
                const RowData& entry = row->entry[side];
                line += QStringLiteral("%1 %2/%3/%4 %5 | ")
                            .arg(QString::fromUtf8(entry.name))
                            .arg(int(entry.kind))
                            .arg(int(entry.color))
                            .arg(entry.bytes)
                            .arg(row->selected[side] ? "*" : "-");
            }
            out << line + (row->unreadable ? "unreadable" : "");
        });
        for (Side side : {Side::Left, Side::Right})
            out << QStringLiteral("count %1 %2")
                       .arg(s.selection().count(side).files)
                       .arg(s.selection().count(side).bytes);
        for (const QString& line : s.rows().takeUnreadableReport())
            out << QString(line).replace(QFile::decodeName(from), QFile::decodeName(to));
        return out;
    }

    // Both searches on the folder itself, then on the share.
    static void compareSearches(const QByteArray& local, const QByteArray& share) {
        QVERIFY(!onServerFileSystem(local));
        QVERIFY(onServerFileSystem(share));
        for (Side side : {Side::Left, Side::Right}) {
            ComparisonSession here, there;
            QVERIFY(here.load(settings(local + "/L", local + "/R")).isEmpty());
            QVERIFY(there.load(settings(share + "/L", share + "/R")).isEmpty());
            const int found = here.search(side);
            QVERIFY(found > 0);
            QCOMPARE(there.search(side), found);
            QCOMPARE(picture(there, share, local), picture(here, local, local));
        }
    }

    // Says stop after its first word of progress.
    class CancelAtOnce : public SearchProgress {
    public:
        void foldersRead(int) override { m_cancel = true; }
        bool cancelled() override { return m_cancel; }

    private:
        bool m_cancel = false;
    };

    // Every file below root: its path, size, time and content.
    static QStringList treeOf(const QByteArray& root) {
        QStringList out;
        QDirIterator it(QFile::decodeName(root), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            const QFileInfo info(file);
            out << file.mid(root.size()) + u' ' + QString::number(info.size()) + u' ' +
                       QString::number(info.lastModified().toSecsSinceEpoch()) + u' ' +
                       QString::number(qHash(f.readAll()));
        }
        out.sort();
        return out;
    }

    // Searches side L of root and copies what it selects into R.
    static QStringList searchAndCopy(const QByteArray& root, OperationProgress& progress) {
        ComparisonSession s;
        if (!s.load(settings(root + "/L", root + "/R")).isEmpty())
            return {QStringLiteral("load failed")};
        s.search(Side::Left);
        VersionRules drop;
        drop.keep = VersionRules::Drop;
        copyItems(s.plans().planCopy(Side::Left, false), CopyRules(false, false, drop), progress);
        return {};
    }

    // Records the failures of a copy.
    class Failures : public OperationProgress {
    public:
        void begin(int, qint64) override {}
        bool step(int filesDone, qint64, const QByteArray&) override {
            return stopBefore < 0 || filesDone < stopBefore;
        }
        void finished(const OperationFailures& failures, bool) override {
            for (const OperationFailure& f : failures)
                lines << QString::fromUtf8(f.path.mid(f.path.indexOf("/R/"))) + u' ' + f.reason;
        }
        int stopBefore = -1;
        QStringList lines;
    };

private slots:
    // "kopieren" onto the share, several files at a time, leaves what a copy
    // on the folder itself leaves, and refuses the same files.
    void copyOntoTheShareAsOnTheFolder() {
        if (!canMount())
            return;
        DirFixture here, there;
        build(here);
        build(there);
        for (const DirFixture* fx : {&here, &there}) {
            fx->file("R/ro.txt", T, 3);
            fx->file("L/ro.txt", T + 100, 4);
            QCOMPARE(::chmod(fx->path("R/ro.txt").constData(), 0444), 0);
        }
        const SlowShare share(there.root(), 200);
        if (!share.mounted())
            QSKIP(qPrintable("slowfs could not be mounted: " + share.why()));
        Failures onFolder, onShare;
        QCOMPARE(searchAndCopy(here.root(), onFolder), QStringList());
        QCOMPARE(searchAndCopy(share.path({}).chopped(1), onShare), QStringList());
        QCOMPARE(onShare.lines, onFolder.lines);
        QVERIFY(!onFolder.lines.isEmpty());
        QCOMPARE(treeOf(there.path("R")), treeOf(here.path("R")));
    }

    // A cancel starts no further file: the files copied are the first ones.
    void cancelledCopyOnTheShare() {
        if (!canMount())
            return;
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        for (int i = 0; i < 200; ++i)
            fx.file("L/f" + QByteArray::number(1000 + i), T, 100);
        const SlowShare share(fx.root(), 1000);
        if (!share.mounted())
            QSKIP(qPrintable("slowfs could not be mounted: " + share.why()));
        Failures progress;
        progress.stopBefore = 20;
        QCOMPARE(searchAndCopy(share.path({}).chopped(1), progress), QStringList());
        QStringList copied = QDir(QFile::decodeName(fx.path("R"))).entryList(QDir::Files);
        QCOMPARE(copied.size(), 20);
        QCOMPARE(copied.first(), QStringLiteral("f1000"));
        QCOMPARE(copied.last(), QStringLiteral("f1019"));
    }

    void searchFindsWhatItFindsOnTheFolder() {
        if (!canMount())
            return;
        DirFixture fx;
        build(fx);
        const SlowShare share(fx.root(), 200);
        if (!share.mounted())
            QSKIP(qPrintable("slowfs could not be mounted: " + share.why()));
        compareSearches(fx.root(), share.path({}).chopped(1));
    }

    // Folders that cannot be listed, or listed but not entered, met by an
    // ordinary user on the share: reported in the same words and order.
    void unreadableFoldersAsOnTheFolder() {
        if (::geteuid() == 0) {
            if (!canMount())
                return;
            DirFixture fx;
            build(fx);
            fx.dir("L/d0/Zu");
            fx.file("L/d0/Zu/x.txt");
            fx.dir("R/Blick");
            fx.file("R/Blick/y.txt");
            QCOMPARE(::chmod(fx.path("L/d0/Zu").constData(), 0), 0);
            QCOMPARE(::chmod(fx.path("R/Blick").constData(), 0444), 0);
            QCOMPARE(::chmod(fx.root().constData(), 0755), 0);
            const SlowShare share(fx.root(), 200);
            if (!share.mounted())
                QSKIP(qPrintable("slowfs could not be mounted: " + share.why()));
            qputenv("OVN_TEST_FOLDER", fx.root());
            qputenv("OVN_TEST_SHARE", share.path({}).chopped(1));
            unprivileged::rerun();
            QCOMPARE(::chmod(fx.path("L/d0/Zu").constData(), 0755), 0);
            QCOMPARE(::chmod(fx.path("R/Blick").constData(), 0755), 0);
            return;
        }
        const QByteArray local = qgetenv("OVN_TEST_FOLDER");
        if (local.isEmpty())
            QSKIP("needs root to mount the share");
        ComparisonSession probe;
        probe.load(settings(local + "/L", local + "/R"));
        probe.search(Side::Left);
        QCOMPARE(probe.rows().takeUnreadableReport().size(), 2);
        compareSearches(local, qgetenv("OVN_TEST_SHARE"));
    }

    // A search cancelled while it waits for the share leaves the selection
    // as it was; the next one finds everything.
    void cancelledSearchOnTheShare() {
        if (!canMount())
            return;
        DirFixture fx;
        build(fx);
        const SlowShare share(fx.root(), 1000);
        if (!share.mounted())
            QSKIP(qPrintable("slowfs could not be mounted: " + share.why()));
        ComparisonSession s;
        QVERIFY(s.load(settings(share.path("L"), share.path("R"))).isEmpty());
        RowPair* first = nullptr;
        for (const auto& row : s.rows().root()->children)
            if (!first && row->entry[Side::Left].isCounted())
                first = row.get();
        QVERIFY(first);
        s.selection().select(Side::Left, first);
        const SelectionCount before = s.selection().count(Side::Left);
        CancelAtOnce cancel;
        QCOMPARE(s.search(Side::Left, &cancel), -1);
        QCOMPARE(s.selection().count(Side::Left).files, before.files);
        QCOMPARE(s.selection().count(Side::Left).bytes, before.bytes);
        QVERIFY(first->selected[Side::Left]);

        ComparisonSession here;
        here.load(settings(fx.path("L"), fx.path("R")));
        QCOMPARE(s.search(Side::Left), here.search(Side::Left));
        QCOMPARE(picture(s, share.path({}).chopped(1), fx.root()),
                 picture(here, fx.root(), fx.root()));
    }
};

OVN_TEST_MAIN_CORE(TestSlowShare)
#include "tst_slowshare.moc"

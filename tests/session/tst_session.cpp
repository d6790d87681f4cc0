// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionPairs.h"
#include "TestEnv.h"
#include "Unprivileged.h"
#include "base/OvnError.h"
#include "catalogue/Catalogue.h"
#include "fs/MemoryFileSystem.h"
#include "session/ComparisonSession.h"

#include <QProcess>
#include <algorithm>
#ifndef Q_OS_WIN
#include <sys/mount.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif

using namespace sessionpairs;

// A comparison session driven as the window drives it, with no window: load,
// open folders, search, select, plan the copy and the trash.
class TestSession : public QObject {
    Q_OBJECT

    static QList<QByteArray> selectedPaths(const ComparisonSession& session, Side side) {
        QList<QByteArray> paths;
        for (const RowPair* row : session.selection().selectedFiles(side))
            paths.append(session.rows().allPath(row, side));
        return paths;
    }

    static std::vector<RowPair*> conflicts(ComparisonSession& session) {
        std::vector<RowPair*> rows;
        RowPairTree::forEach(session.rows().root(), [&](RowPair* row) {
            if (row->entry[Side::Left].color == EntryColor::Conflict)
                rows.push_back(row);
        });
        return rows;
    }

private slots:
    // What the patterns leave out is neither listed nor read, on both sides:
    // here the left-out folder could not even be read.
    void exclusionsLeaveOutFilesAndFolders() {
#ifdef Q_OS_WIN
        QSKIP("Windows lists folders by their paths, not yet through the file-system layer");
#endif
        MemoryFileSystem disk;
        for (const char* d : {"/L", "/R", "/L/app", "/L/app/node_modules", "/L/.cache", "/L/sub",
                              "/R/app", "/R/app/node_modules"})
            disk.addFolder(d, {T, 0});
        for (const char* f :
             {"/L/app/node_modules/lib.js", "/R/app/node_modules/old.js", "/L/.cache/x",
              "/L/sub/b.tmp", "/L/a.tmp", "/L/keep.txt", "/L/sub/keep.txt"})
            disk.addFile(f, "x", {T, 0});
        // Not even read: the folder cannot be.
        for (auto call : {MemoryFileSystem::Call::OpenFolder, MemoryFileSystem::Call::List})
            disk.fail(call, EACCES, "node_modules");
        SessionSettings s = settings("/L", "/R", true);
        s.fileSystems = {&disk, &disk};
        s.exclusions = QStringList{"node_modules/", "*.tmp", ".cache/"};
        ComparisonSession session;
        QVERIFY(session.load(s).isEmpty());

        QCOMPARE(session.search(Side::Left), 2);

        QCOMPARE(session.rows().takeUnreadableReport(), QStringList());
        QCOMPARE(relative(selectedPaths(session, Side::Left), "/L"),
                 (QStringList{"keep.txt", "sub/keep.txt"}));
        QCOMPARE(names(child(session.rows().root(), "app"), Side::Right), QStringList());
    }

    void loadShowsTheFirstLevelAndOpensFoldersOnce() {
        DirFixture fx;
        basic(fx);
        ComparisonSession session;
        QCOMPARE(session.load(settings(fx)), QStringList());
        RowPair* root = session.rows().root();
        // Equal files get no row; hidden ones are left out.
        QCOMPARE(names(root, Side::Left),
                 QStringList({"a", "only-left", "newer.txt", "orphan.txt", ""}));
        QCOMPARE(names(root, Side::Right),
                 QStringList({"a", "", "newer.txt", "", "right-only.txt"}));
        QCOMPARE(child(root, "newer.txt")->entry[Side::Left].color, EntryColor::Newer);
        QCOMPARE(child(root, "newer.txt")->entry[Side::Right].color, EntryColor::Older);
        QCOMPARE(child(root, "orphan.txt")->entry[Side::Left].color, EntryColor::Orphan);
        QCOMPARE(child(root, "orphan.txt")->entry[Side::Right].color, EntryColor::Placeholder);

        RowPair* a = child(root, "a");
        QVERIFY(a && !a->loaded() && a->children.empty());
        session.loadFolder(a);
        QVERIFY(a->loaded());
        QCOMPARE(names(a, Side::Left), QStringList({"new.txt", "older.txt"}));
        QCOMPARE(child(a, "older.txt")->entry[Side::Left].color, EntryColor::Older);
        session.loadFolder(a);
        QCOMPARE(a->children.size(), size_t(2));
    }

    // Each session reads its own settings: two in one process do not mix.
    void settingsBelongToTheirSession() {
        DirFixture fx;
        basic(fx);
        ComparisonSession plain, withHidden;
        plain.load(settings(fx));
        withHidden.load(settings(fx, true));
        QVERIFY(!child(plain.rows().root(), ".hidden"));
        QVERIFY(child(withHidden.rows().root(), ".hidden"));
        plain.load(settings(fx));
        QVERIFY(!child(plain.rows().root(), ".hidden"));
    }

    void searchSelectsOrphansAndNewerOnItsSide_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("left") << int(Side::Left)
                              << QStringList(
                                     {"a/new.txt", "newer.txt", "only-left/x.txt", "orphan.txt"})
                              << qint64(10 + 5 + 30 + 7);
        QTest::newRow("right") << int(Side::Right) << QStringList({"a/older.txt", "right-only.txt"})
                               << qint64(2 + 4);
    }

    void searchSelectsOrphansAndNewerOnItsSide() {
        QFETCH(int, side);
        QFETCH(QStringList, expected);
        QFETCH(qint64, bytes);
        const Side from = Side(side);
        DirFixture fx;
        basic(fx);
        ComparisonSession session;
        session.load(settings(fx));
        QCOMPARE(session.search(from), int(expected.size()));
        QCOMPARE(session.selection().count(from).files, int(expected.size()));
        QCOMPARE(session.selection().count(from).bytes, bytes);
        const QByteArray root = session.settings().roots[from];
        QCOMPARE(relative(selectedPaths(session, from), root), expected);

        // The plan sends each file to its own place on the other side.
        const QList<CopyItem> plan = session.plans().planCopy(from, false).items;
        QCOMPARE(plan.size(), expected.size());
        const QByteArray otherRoot = session.settings().roots[opposite(from)];
        QList<QByteArray> targets;
        for (const CopyItem& item : plan) {
            QCOMPARE(item.target.mid(otherRoot.size()), item.source.mid(root.size()));
            targets << item.target;
            const bool exists = QFileInfo::exists(QFile::decodeName(item.target));
            QCOMPARE(item.expect, exists ? CopyItem::TargetPresent : CopyItem::TargetAbsent);
        }
        QCOMPARE(relative(targets, otherRoot), expected);
    }

    // An older file chosen by hand is not planned over a newer one unless
    // allowed.
    void olderOverNewerOnlyWhenAllowed() {
        DirFixture fx;
        basic(fx);
        ComparisonSession session;
        session.load(settings(fx));
        RowPair* a = child(session.rows().root(), "a");
        session.loadFolder(a);
        QVERIFY(session.selection().select(Side::Left, child(a, "older.txt")));
        QCOMPARE(session.selection().count(Side::Left).files, 1);
        QVERIFY_THROWS_EXCEPTION(OvnError, session.plans().planCopy(Side::Left, false));
        const QList<CopyItem> plan = session.plans().planCopy(Side::Left, true).items;
        QCOMPARE(plan.size(), 1);
        QCOMPARE(plan[0].target, fx.path("R/a/older.txt"));
        QCOMPARE(plan[0].expect, CopyItem::TargetPresent);
        session.selection().clear();
        QCOMPARE(session.selection().count(Side::Left).files, 0);
        QVERIFY(session.plans().planCopy(Side::Left, false).items.isEmpty());
    }

    // Sizes and times as "suchen" meets them (the rules' table stands with
    // the comparison): the right x is later by seconds. The newer one is
    // selected by its side's search with its counterpart; a conflict (the
    // same time, another size) by no search, but a selection by hand plans
    // it over its counterpart.
    void searchBySizeAndTime_data() {
        QTest::addColumn<bool>("sameSize");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("expected"); // "right newer" or "conflict"
        QTest::newRow("same size, 3599 s") << true << 3599 << "right newer";
        QTest::newRow("other size, 0 s") << false << 0 << "conflict";
    }

    void searchBySizeAndTime() {
        QFETCH(bool, sameSize);
        QFETCH(int, seconds);
        QFETCH(QString, expected);
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.file("L/x", T, 10);
        fx.file("R/x", T + seconds, sameSize ? 10 : 28);
        ComparisonSession session;
        session.load(settings(fx));
        RowPair* x = child(session.rows().root(), "x");
        QVERIFY(x);
        QCOMPARE(conflicts(session).size(), size_t(expected == "conflict"));

        QCOMPARE(session.search(Side::Left), 0);
        QCOMPARE(session.rows().selectedCount(Side::Right), 0);
        const int right = session.search(Side::Right);
        QCOMPARE(right, int(expected == "right newer"));
        QCOMPARE(session.rows().selectedCount(Side::Left), right);
        if (expected != "conflict")
            return;
        QCOMPARE(x->entry[Side::Left].color, EntryColor::Conflict);
        QCOMPARE(x->entry[Side::Right].color, EntryColor::Conflict);
        QCOMPARE(conflicts(session), std::vector<RowPair*>{x});
        // By hand: selected with its counterpart, counted, planned without
        // the refusal of an older file, over its counterpart.
        QVERIFY(session.selection().select(Side::Left, x));
        QVERIFY(x->selected[Side::Right]);
        QCOMPARE(session.selection().count(Side::Left).bytes, qint64(10));
        const QList<CopyItem> plan = session.plans().planCopy(Side::Left, false).items;
        QCOMPARE(plan.size(), 1);
        QCOMPARE(plan[0].target, fx.path("R/x"));
        QCOMPARE(plan[0].expect, CopyItem::TargetPresent);
    }

    // Names differing only in case: where both folders keep case apart (the
    // test's own disk) they are two files, each opposite a placeholder, and
    // each is planned onto its own name; where a folder ignores case (set
    // here as a folder on such a disk would, or the right side on a disk in
    // memory that does) they pair and the copy goes to the counterpart's
    // real name. Twins pair exactly either way.
    void caseFollowsTheFolders_data() {
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<bool>("rightIgnores"); // the right side on a disk that ignores case
        QTest::addColumn<QStringList>("leftRows");
        QTest::addColumn<QStringList>("targets"); // of the left search's plan
        QTest::newRow("case kept apart")
            << false << false << QStringList{"Docs", "", "A.txt", "a.txt", "Notes.txt", ""}
            << QStringList{"A.txt", "Docs/new.txt", "Notes.txt", "a.txt"};
        QTest::newRow("case ignored")
            << true << false << QStringList{"Docs", "A.txt", "a.txt", "Notes.txt"}
            << QStringList{"A.txt", "a.txt", "docs/new.txt", "notes.txt"};
        QTest::newRow("the right disk ignores case")
            << false << true << QStringList{"Docs", "A.txt", "a.txt", "Notes.txt"}
            << QStringList{"A.txt", "a.txt", "docs/new.txt", "notes.txt"};
    }

    void caseFollowsTheFolders() {
        QFETCH(bool, ignoreCase);
        QFETCH(bool, rightIgnores);
        QFETCH(QStringList, leftRows);
        QFETCH(QStringList, targets);
        if (rightIgnores) {
#ifdef Q_OS_WIN
            QSKIP("Windows lists folders by their paths, not yet through the file-system layer");
#endif
            MemoryFileSystem left;
            MemoryFileSystem::Traits traits;
            traits.ignoresCase = true;
            MemoryFileSystem right(traits);
            left.addFile("/L/Docs/new.txt", "1", {T, 0});
            left.addFile("/L/Notes.txt", "22", {T + 100, 0});
            left.addFile("/L/A.txt", "4444", {T, 0});
            left.addFile("/L/a.txt", "55555", {T + 100, 0});
            right.addFolder("/R/docs");
            right.addFile("/R/notes.txt", "333", {T, 0});
            right.addFile("/R/a.txt", "666666", {T, 0});
            right.addFile("/R/zz", "7777777", {T, 0});
            SessionSettings s = settings("/L", "/R");
            s.fileSystems = {&left, &right};
            ComparisonSession session;
            session.load(s);
            QCOMPARE(names(session.rows().root(), Side::Left), leftRows << "");
            session.search(Side::Left);
            QStringList planned;
            for (const CopyItem& item : session.plans().planCopy(Side::Left, false).items) {
                QVERIFY(item.target.startsWith("/R/"));
                planned << QString::fromUtf8(item.target.mid(3));
            }
            planned.sort();
            QCOMPARE(planned, targets);
            return;
        }
        DirFixture fx;
        if (fx.ignoresCase())
            QSKIP("the test's file system ignores case");
        fx.dir("L");
        fx.dir("R");
        fx.dir("L/Docs");
        fx.dir("R/docs");
        fx.file("L/Docs/new.txt", T, 1);
        fx.file("L/Notes.txt", T + 100, 2);
        fx.file("R/notes.txt", T, 3);
        fx.file("L/A.txt", T, 4);
        fx.file("L/a.txt", T + 100, 5);
        fx.file("R/a.txt", T, 6);
        fx.file("R/zz", T, 7);
        SessionSettings s = settings(fx);
        s.ignoreCase = ignoreCase;
        ComparisonSession session;
        session.load(s);
        QCOMPARE(names(session.rows().root(), Side::Left), leftRows << "");
        session.search(Side::Left);
        QStringList planned;
        for (const CopyItem& item : session.plans().planCopy(Side::Left, false).items) {
            QVERIFY(item.target.startsWith(fx.path("R") + '/'));
            const QByteArray rel = item.target.mid(fx.path("R").size() + 1);
            planned << QString::fromUtf8(rel);
            QCOMPARE(item.expect, QFileInfo::exists(QFile::decodeName(item.target))
                                      ? CopyItem::TargetPresent
                                      : CopyItem::TargetAbsent);
        }
        planned.sort();
        QCOMPARE(planned, targets);
    }

    // What a scan tells of its folder's case, on the test's own disk.
    void theScanTellsTheFoldersCase() {
        DirFixture fx;
        fx.dir("L");
        Catalogue c;
        FolderStatus status;
        c.scan(fx.path("L"), {fx.path("L")}, status);
        QCOMPARE(status.ignoresCase, fx.ignoresCase());
#ifdef Q_OS_LINUX
        QVERIFY(status.fileSystem != 0);
        // A folder on the root's device is taken to be on the root's file
        // system, without asking again: here one said to be FAT.
        ScanSettings onFat{fx.path("L")};
        onFat.rootFileSystem = {status.id.dev, 0x4d44};
        c.scan(fx.path("L"), onFat, status);
        QVERIFY(status.ignoresCase);
        QCOMPARE(status.fileSystem, qint64(0x4d44));
#endif
    }

    // The folder itself is asked how it takes case, not the kind of its file
    // system: here folders of the test's disk (which keeps case apart), on a
    // device said to be FAT. Only a folder without a name to ask with goes
    // by the kind; an answer for the device spares asking its folders.
    void foldersAreAskedForTheirCase_data() {
        QTest::addColumn<QByteArrayList>("names");
        QTest::addColumn<int>("deviceSaid"); // RootFileSystem::ignoresCase
        QTest::addColumn<bool>("ignores");
        QTest::addColumn<bool>("answeredForTheDevice");
        QTest::newRow("a name asked") << QByteArrayList{"Notes.txt"} << -1 << false << true;
        QTest::newRow("a folder's name asked") << QByteArrayList{"d:Fotos"} << -1 << false << true;
        QTest::newRow("twins listed") << QByteArrayList{"A.txt", "a.txt"} << -1 << false << true;
        QTest::newRow("no letters") << QByteArrayList{"2024", "17.08"} << -1 << true << false;
        QTest::newRow("empty") << QByteArrayList{} << -1 << true << false;
        QTest::newRow("the device's answer") << QByteArrayList{"Notes.txt"} << 1 << true << true;
    }

    void foldersAreAskedForTheirCase() {
#ifndef Q_OS_LINUX
        QSKIP("asked of the folder on Linux");
#else
        QFETCH(QByteArrayList, names);
        QFETCH(int, deviceSaid);
        QFETCH(bool, ignores);
        QFETCH(bool, answeredForTheDevice);
        DirFixture fx;
        if (fx.ignoresCase())
            QSKIP("the test's file system ignores case");
        fx.dir("L");
        for (const QByteArray& name : names)
            name.startsWith("d:") ? fx.dir("L/" + name.mid(2)) : fx.file("L/" + name);
        Catalogue c;
        FolderStatus status;
        c.scan(fx.path("L"), {fx.path("L")}, status);
        ScanSettings onFat{fx.path("L")};
        onFat.rootFileSystem = {status.id.dev, 0x4d44, qint8(deviceSaid)};
        c.clear();
        c.scan(fx.path("L"), onFat, status);
        QCOMPARE(status.ignoresCase, ignores);
        QCOMPARE(status.fileSystem, qint64(0x4d44));
        // A disk of its own (not a share) keeps one rule for all its folders.
        if (major(dev_t(status.id.dev)) != 0)
            QCOMPARE(status.deviceIgnoresCase >= 0, answeredForTheDevice);
#endif
    }

    // Run as root: a folder on a file system that ignores case, mounted by
    // the test, as the right root and as a folder below it. Notes.txt pairs
    // with notes.txt there and the plan goes to notes.txt; on the test's
    // own disk beside it the two stay apart.
    void caseIgnoringFileSystem_data() {
        QTest::addColumn<QStringList>("mkfs");
        QTest::addColumn<bool>("casefold"); // the folder needs the casefold flag
        QTest::newRow("vfat") << QStringList{"mkfs.vfat"} << false;
        QTest::newRow("ext4, casefold folder")
            << QStringList{"mkfs.ext4", "-q", "-O", "casefold"} << true;
    }

    void caseIgnoringFileSystem() {
#ifdef Q_OS_WIN
        QSKIP("mounting a FAT or a casefold ext4 image: Linux only");
#else
        QFETCH(QStringList, mkfs);
        QFETCH(bool, casefold);
        if (::geteuid() != 0)
            QSKIP("mounting an image needs root");
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.dir("R/mnt");
        const QString image = QFile::decodeName(fx.path("image"));
        QFile f(image);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(16 << 20));
        f.close();
        if (QProcess::execute(mkfs.first(), mkfs.mid(1) << image) != 0)
            QSKIP(qPrintable(mkfs.first() + " is not there or failed"));
        if (QProcess::execute("mount",
                              {"-o", "loop", image, QFile::decodeName(fx.path("R/mnt"))}) != 0)
            QSKIP(qPrintable(QStringLiteral("this system cannot mount the image (%1)")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()))));
        const auto unmount =
            qScopeGuard([&] { ::umount2(fx.path("R/mnt").constData(), MNT_DETACH); });
        QByteArray folder = "R/mnt";
        if (casefold) {
            folder += "/cf";
            fx.dir(folder);
            if (QProcess::execute("chattr", {"+F", QFile::decodeName(fx.path(folder))}) != 0)
                QSKIP("no casefold flag here");
        }
        fx.dir("L/sub");
        fx.dir(folder + "/sub");
        for (const QByteArray& dir : {QByteArray("L"), QByteArray("L/sub")})
            fx.file(dir + "/Notes.txt", T + 100, 2);
        fx.file(folder + "/notes.txt", T, 3);
        fx.file(folder + "/sub/notes.txt", T, 3);
        fx.file("R/notes.txt", T, 3);

        // The mounted folder as the right root.
        SessionSettings s = settings(fx);
        s.roots[Side::Right] = fx.path(folder);
        ComparisonSession session;
        session.load(s);
        QCOMPARE(names(session.rows().root(), Side::Left), (QStringList{"sub", "Notes.txt"}));
        QCOMPARE(names(session.rows().root(), Side::Right), (QStringList{"sub", "notes.txt"}));
        QCOMPARE(session.search(Side::Left), 2);
        QStringList targets;
        for (const CopyItem& item : session.plans().planCopy(Side::Left, false).items)
            targets << QString::fromUtf8(item.target.mid(fx.path(folder).size() + 1));
        targets.sort();
        QCOMPARE(targets, (QStringList{"notes.txt", "sub/notes.txt"}));

        // A folder below a root that keeps case apart: only there they pair.
        if (!casefold) {
            fx.dir("L/mnt");
            fx.file("L/mnt/Notes.txt", T + 100, 2);
            ComparisonSession mixed;
            mixed.load(settings(fx));
            RowPair* root = mixed.rows().root();
            QCOMPARE(names(root, Side::Left), (QStringList{"mnt", "sub", "Notes.txt", ""}));
            QCOMPARE(names(root, Side::Right), (QStringList{"mnt", "", "", "notes.txt"}));
            RowPair* mnt = child(root, "mnt");
            mixed.loadFolder(mnt);
            QCOMPARE(names(mnt, Side::Left), (QStringList{"", "Notes.txt"}));
            QCOMPARE(names(mnt, Side::Right), (QStringList{"sub", "notes.txt"}));
        }
#endif
    }

    // What exists on one side alone, each entry as high up as it can go
    // whole: a folder holding something the settings leave out (a hidden
    // file, a file the filter does not pass) is not taken whole, its content
    // is. A link back up the tree is an entry like a file: it goes with its
    // folder.
    void oneSideOnlyRowsAreTheTopmostWholeOnes_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("right") << int(Side::Right) << false
                               << QStringList{"r-dir/",  "r-filtered/keep.txt", "r-hidden-dir/v",
                                              "r-loop/", "shared/gone/",        "shared/r-only.txt",
                                              "r.txt"};
        QTest::newRow("right, hidden")
            << int(Side::Right) << true
            << QStringList{"r-dir/",       "r-filtered/keep.txt", "r-hidden-dir/", "r-loop/",
                           "shared/gone/", "shared/r-only.txt",   "r.txt"};
        QTest::newRow("left") << int(Side::Left) << false
                              << QStringList{"only-left-dir/", "left.txt"};
    }
    void oneSideOnlyRowsAreTheTopmostWholeOnes() {
#ifdef Q_OS_WIN
        QSKIP("links made by symlink() and st_ino: POSIX only");
#else
        QFETCH(int, side);
        QFETCH(bool, hidden);
        QFETCH(QStringList, expected);
        DirFixture fx;
        for (const char* d : {"L", "R", "L/shared", "R/shared", "L/only-left-dir", "R/shared/gone",
                              "R/shared/gone/deep", "R/r-dir", "R/r-dir/z", "R/r-hidden-dir",
                              "R/r-filtered", "R/r-loop"})
            fx.dir(d);
        for (const char* f :
             {"L/shared/a.txt", "R/shared/a.txt", "R/shared/r-only.txt", "R/shared/gone/deep/f",
              "L/only-left-dir/x", "L/left.txt", "R/r-dir/y", "R/r-dir/z/w",
              "R/r-hidden-dir/.secret", "R/r-hidden-dir/v", "R/r-filtered/keep.txt",
              "R/r-filtered/skip.tmp", "R/r-loop/f", "R/r.txt"})
            fx.file(f);
        QCOMPARE(::symlink("..", fx.path("R/r-loop/up").constData()), 0);
        SessionSettings s = settings(fx, hidden);
        s.filter = QStringLiteral("^(?!.*\\.tmp$)");
        ComparisonSession session;
        QCOMPARE(session.load(s), QStringList());
        QVERIFY(session.search(Side::Left) >= 0);

        const Side on = Side(side);
        const std::vector<RowPair*> rows = session.plans().oneSideOnlyRows(on);
        const TrashPlan plan = session.plans().planTrash(on, rows);
        QCOMPARE(plan.root, s.roots[on]);
        QVERIFY(plan.rootSeen.has_value());
        QStringList got;
        for (const TrashItem& item : plan.items) {
            QVERIFY2(item.path.startsWith(s.roots[on] + '/'), item.path.constData());
            got << QString::fromUtf8(item.path.mid(s.roots[on].size() + 1)) +
                       (item.folder ? "/" : "");
            struct stat st;
            QCOMPARE(::stat(item.path.constData(), &st), 0);
            QCOMPARE(qint64(st.st_mtim.tv_sec), item.mtime);
            QCOMPARE(bool(S_ISDIR(st.st_mode)), item.folder);
            if (item.folder) {
                QVERIFY(item.id.has_value());
                QCOMPARE(item.id->ino, quint64(st.st_ino));
            } else {
                QCOMPARE(item.bytes, qint64(st.st_size));
            }
        }
        QCOMPARE(got, expected);
#endif
    }

    void aBadFilterIsReported() {
        DirFixture fx;
        basic(fx);
        SessionSettings s = settings(fx);
        s.filter = QStringLiteral("(unclosed");
        ComparisonSession session;
        const QStringList errors = session.load(s);
        QVERIFY(!errors.isEmpty());
        QVERIFY_THROWS_EXCEPTION(OvnError, session.search(Side::Left));
    }
};

OVN_TEST_MAIN_CORE(TestSession)
#include "tst_session.moc"

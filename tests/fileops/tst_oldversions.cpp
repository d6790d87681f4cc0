// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing a copy replaces is lost: the old version goes to the trash of its
// medium, or to a folder of versions, before the copy takes its place.
#include "FileFixture.h"
#include "RecordingProgress.h"
#include "TestEnv.h"
#include "catalogue/FileFingerprint.h"
#include "fileops/CopyReason.h"
#include "fileops/FileOperations.h"

#include <memory>

using namespace fixture;

namespace {

QByteArray infoValue(const QByteArray& info, const QByteArray& key) {
    for (const QByteArray& line : info.split('\n'))
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    return {};
}

// A file as a search sees it, for a mirror's move to the trash.
TrashItem seenFile(const QByteArray& path) {
    const struct stat st = statOf(path);
    TrashItem item;
    item.path = path;
    item.mtime = st.st_mtim.tv_sec;
    item.bytes = st.st_size;
    item.fingerprint = FileFingerprint(st);
    return item;
}

QByteArray uidTrash() {
    return ".Trash-" + QByteArray::number(::geteuid());
}

} // namespace

class TestOldVersions : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    QByteArray m_root;
    QByteArray m_trash;

    QByteArray at(const QByteArray& rel) const { return m_root + '/' + rel; }

    // src/<rel> copied over target/<rel>, the target older.
    bool replace(const QByteArray& targetRoot, const QByteArray& rel, const CopyRules& rules,
                 RecordingProgress& progress) {
        CopyPlan plan;
        plan.targetRoot = targetRoot;
        plan.items.append({at("src/" + rel), targetRoot + '/' + rel, CopyItem::TargetPresent});
        return copyItems(plan, rules, progress);
    }

    void makePair(const QByteArray& targetRoot, const QByteArray& rel) {
        QVERIFY(QDir().mkpath(QFile::decodeName(at("src/" + rel)).section('/', 0, -2)));
        QVERIFY(QDir().mkpath(QFile::decodeName(targetRoot + '/' + rel).section('/', 0, -2)));
        QVERIFY(writeFile(at("src/" + rel), "new version"));
        QVERIFY(setTimes(at("src/" + rel), 1700000000, 0));
        // Not every file system stores permission bits: the mode is not asked for.
        QFile old(QFile::decodeName(targetRoot + '/' + rel));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("last good version") == 17);
        old.close();
        QVERIFY(setTimes(targetRoot + '/' + rel, 1600000000, 0));
    }

private slots:
    void init() {
        const QByteArray home = qgetenv("HOME");
        QVERIFY(home.startsWith(QFile::encodeName(QDir::tempPath())));
        removeTree(home + "/.local");
        m_trash = qgetenv("XDG_DATA_HOME") + "/Trash";
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        m_root = QFile::encodeName(m_tmp->path());
        QVERIFY(::mkdir(at("src"), 0755) == 0 && ::mkdir(at("dst"), 0755) == 0);
    }
    void cleanup() {
        removeTree(m_root);
        m_tmp.reset();
    }
    void cleanupTestCase() { removeTree(qgetenv("HOME") + "/.local"); }

    // The old version is the very file that stood there (a second name of
    // it), recorded so that moving it back restores it.
    void replacedFileGoesToTheTrash() {
        makePair(at("dst"), "docs/report.txt");
        const QByteArray target = at("dst/docs/report.txt");
        const struct stat old = statOf(target);
        RecordingProgress progress;

        QVERIFY(replace(at("dst"), "docs/report.txt", CopyRules{}, progress));

        QCOMPARE(readFile(target), QByteArray("new version"));
        const QByteArray kept = m_trash + "/files/report.txt";
        QCOMPARE(readFile(kept), QByteArray("last good version"));
        QCOMPARE(statOf(kept).st_ino, old.st_ino);
        QCOMPARE(qint64(statOf(kept).st_mtim.tv_sec), qint64(1600000000));
        const QByteArray info = readFile(m_trash + "/info/report.txt.trashinfo");
        QVERIFY(info.startsWith("[Trash Info]\n"));
        QCOMPARE(QByteArray::fromPercentEncoding(infoValue(info, "Path")), target);
        QVERIFY(!infoValue(info, "DeletionDate").isEmpty());
        // Restored as a file manager does it.
        QVERIFY(::rename(kept, target) == 0);
        QCOMPARE(readFile(target), QByteArray("last good version"));
    }

    void everyReplacedVersionIsKept() {
        makePair(at("dst"), "a.txt");
        RecordingProgress progress;
        QVERIFY(replace(at("dst"), "a.txt", CopyRules{}, progress));
        QVERIFY(writeFile(at("src/a.txt"), "third"));
        QVERIFY(setTimes(at("src/a.txt"), 1800000000, 0));
        QVERIFY(replace(at("dst"), "a.txt", CopyRules{}, progress));
        QCOMPARE(names(m_trash + "/files").size(), 2);
        QCOMPARE(names(m_trash + "/info").size(), 2);
    }

    // Where no trash can be had the target is not replaced, unless versions
    // are switched off.
    void withoutATrashNothingIsReplaced() {
        if (::geteuid() != 0)
            QSKIP("mounting a tmpfs needs root");
        Mount mount;
        if (const QByteArray why = mount.tmpfs(at("dst"), "1m"); !why.isEmpty())
            QSKIP(why.constData());
        makePair(at("dst"), "a.txt");
        RecordingProgress progress;

        QVERIFY(!replace(at("dst"), "a.txt", CopyRules{}, progress));
        QCOMPARE(readFile(at("dst/a.txt")), QByteArray("last good version"));
        QCOMPARE(progress.failures.size(), 1);
        QCOMPARE(progress.failures[0].reason, CopyReason::noTrashForOldVersion());

        VersionRules drop;
        drop.keep = VersionRules::Drop;
        QVERIFY(replace(at("dst"), "a.txt", CopyRules(false, false, drop), progress));
        QCOMPARE(readFile(at("dst/a.txt")), QByteArray("new version"));
    }

    // A medium of its own keeps its old versions in its own trash.
    void aMediumKeepsThemInItsOwnTrash() {
        Mount mount;
        if (const QByteArray why = mount.ext2(at("vol.img"), at("vol")); !why.isEmpty())
            QSKIP(why.constData());
        makePair(at("vol"), "sub/a.txt");
        RecordingProgress progress;

        QVERIFY(replace(at("vol"), "sub/a.txt", CopyRules{}, progress));

        const QByteArray trash = at("vol/.Trash-" + QByteArray::number(::geteuid()));
        QCOMPARE(readFile(trash + "/files/a.txt"), QByteArray("last good version"));
        QCOMPARE(infoValue(readFile(trash + "/info/a.txt.trashinfo"), "Path"),
                 QByteArray("sub/a.txt"));
        QVERIFY(!exists(m_trash + "/files/a.txt"));
    }

    // --versions DIR: below DIR, at the file's path below the target root.
    void aFolderOfVersions() {
        makePair(at("dst"), "deep/er/a.txt");
        VersionRules rules;
        rules.keep = VersionRules::Folder;
        rules.folder = at("versions/2026-12-19T02:30:00");
        RecordingProgress progress;

        QVERIFY(replace(at("dst"), "deep/er/a.txt", CopyRules(false, false, rules), progress));

        QCOMPARE(readFile(at("versions/2026-12-19T02:30:00/deep/er/a.txt")),
                 QByteArray("last good version"));
        QCOMPARE(readFile(at("dst/deep/er/a.txt")), QByteArray("new version"));
        QVERIFY(!exists(m_trash + "/files"));
    }

    // A file system without hard links (FAT through FUSE) keeps a flushed
    // copy of the old version instead.
    void withoutHardLinksACopyIsKept() {
        if (::geteuid() != 0)
            QSKIP("mounting through FUSE here needs root");
        const QByteArray image = at("fat.img");
        if (QProcess::execute(QStringLiteral("sh"),
                              {QStringLiteral("-c"),
                               QStringLiteral("truncate -s 8M '%1' && mkfs.vfat '%1' >/dev/null")
                                   .arg(QFile::decodeName(image))}) != 0)
            QSKIP("mkfs.vfat is missing (dosfstools)");
        QVERIFY(::mkdir(at("fat"), 0755) == 0);
        if (QProcess::execute(QStringLiteral("fusefat"),
                              {QStringLiteral("-o"), QStringLiteral("rw+"),
                               QFile::decodeName(image), QFile::decodeName(at("fat"))}) != 0)
            QSKIP("fusefat is missing or cannot mount");
        struct Unmount {
            QByteArray point;
            ~Unmount() {
                QProcess::execute(QStringLiteral("fusermount3"),
                                  {QStringLiteral("-u"), QFile::decodeName(point)});
            }
        } unmount{at("fat")};
        makePair(at("fat"), "a.txt");
        RecordingProgress progress;

        QVERIFY(replace(at("fat"), "a.txt", CopyRules{}, progress));

        QCOMPARE(readFile(at("fat/a.txt")), QByteArray("new version"));
        QCOMPARE(readFile(at("fat/.Trash-0/files/a.txt")), QByteArray("last good version"));
    }
    // A medium's trash lies at its top as the mount table has it, never
    // inside the backup. A Btrfs subvolume is a device of its own: one that
    // is the target folder keeps its old versions in the trash at the
    // medium's top (copied there: no link reaches across subvolumes), and a
    // mirror cannot move its entries there (they stay and are reported); one
    // that holds the target folder has its own trash at its top.
    void aBtrfsSubvolumeHidesNoTrashInTheBackup_data() {
        QTest::addColumn<QByteArray>("subvolume"); // below the mount
        QTest::addColumn<QByteArray>("target");    // the target folder, below the mount
        QTest::addColumn<QByteArray>("trashTop");  // where the trash lies, below the mount
        QTest::newRow("the target is a subvolume")
            << QByteArray("backup") << QByteArray("backup") << QByteArray();
        QTest::newRow("the target lies in a subvolume")
            << QByteArray("data") << QByteArray("data/backup") << QByteArray("data");
    }
    void aBtrfsSubvolumeHidesNoTrashInTheBackup() {
        QFETCH(QByteArray, subvolume);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, trashTop);
        if (::geteuid() != 0)
            QSKIP("mounting an image needs root");
        Mount mount;
        if (const QByteArray why = mount.btrfs(at("btrfs.img"), at("btrfs")); !why.isEmpty())
            QSKIP(why.constData());
        const QByteArray top = at("btrfs");
        if (QProcess::execute(QStringLiteral("btrfs"),
                              {QStringLiteral("-q"), QStringLiteral("subvolume"),
                               QStringLiteral("create"),
                               QFile::decodeName(top + '/' + subvolume)}) != 0)
            QSKIP("btrfs cannot make a subvolume here");
        const QByteArray root = top + '/' + target;
        QVERIFY(QDir().mkpath(QFile::decodeName(root)));
        makePair(root, "sub/a.txt");
        QVERIFY(writeFile(root + "/sub/gone.txt", "only in the backup"));
        RecordingProgress progress;

        QVERIFY(replace(root, "sub/a.txt", CopyRules{}, progress));

        const QByteArray trash =
            top + (trashTop.isEmpty() ? "" : '/' + trashTop) + '/' + uidTrash();
        QCOMPARE(readFile(trash + "/files/a.txt"), QByteArray("last good version"));
        QCOMPARE(infoValue(readFile(trash + "/info/a.txt.trashinfo"), "Path"),
                 (trashTop.isEmpty() ? target : target.mid(trashTop.size() + 1)) + "/sub/a.txt");
        for (const QByteArray& folder : {root, root + "/sub"})
            for (const QByteArray& name : names(folder))
                QVERIFY2(!name.startsWith(".Trash"), (folder + '/' + name).constData());

        TrashPlan plan;
        plan.root = root;
        plan.items = {seenFile(root + "/sub/gone.txt")};
        RecordingProgress mirror;
        const bool moved = moveItemsToTrash(plan, mirror);
        QCOMPARE(moved, !trashTop.isEmpty());
        QCOMPARE(exists(root + "/sub/gone.txt"), !moved);
        QCOMPARE(readFile(trash + "/files/gone.txt"),
                 moved ? QByteArray("only in the backup") : QByteArray("<missing>"));
        if (!moved)
            QCOMPARE(mirror.failedPaths(), QList<QByteArray>{root + "/sub/gone.txt"});
        for (const QByteArray& name : names(root))
            QVERIFY2(!name.startsWith(".Trash"), name.constData());
    }

    // Run as root with another user's HOME (as sudo -E leaves it): nothing
    // is made in that home; the trash of the medium (or root's own home) is
    // taken instead.
    void rootMakesNothingInAnotherUsersHome() {
        if (::geteuid() != 0)
            QSKIP("the rule is about runs as root");
        Mount mount;
        if (const QByteArray why = mount.ext2(at("vol.img"), at("vol")); !why.isEmpty())
            QSKIP(why.constData());
        const QByteArray home = at("vol/home/alice");
        QVERIFY(QDir().mkpath(QFile::decodeName(home)));
        QVERIFY(::chown(home.constData(), 65534, 65534) == 0);
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", savedHome);
            qputenv("XDG_DATA_HOME", savedData);
        });
        qputenv("HOME", home);
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        makePair(at("vol"), "data/a.txt");
        RecordingProgress progress;

        QVERIFY(replace(at("vol"), "data/a.txt", CopyRules{}, progress));

        QCOMPARE(names(home), QList<QByteArray>());
        QCOMPARE(readFile(at("vol/" + uidTrash() + "/files/a.txt")),
                 QByteArray("last good version"));
        QCOMPARE(readFile(at("vol/data/a.txt")), QByteArray("new version"));
    }
};

OVN_TEST_MAIN_CORE(TestOldVersions)
#include "tst_oldversions.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirFixture.h"
#include "RecordingProgress.h"
#include "TestEnv.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Comparison.h"
#include "catalogue/FolderCase.h"
#include "catalogue/FolderStatus.h"
#include "fileops/FileOperations.h"
#include "fileops/TrashPlan.h"
#include "fs/LongPath.h"

#include <QDirIterator>
#include <qt_windows.h>

// What only Windows has, on its own disk (under Wine: Wine's view of the
// build machine's): the read-only attribute, paths past 260 characters,
// case ignored in every folder, the shell's copy and its recycle bin.
class TestWindowsFiles : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    static Catalogue scan(const QByteArray& root, const QByteArray& folder) {
        Catalogue c;
        FolderStatus status;
        c.scan(folder, ScanSettings{root}, status);
        if (status.error != 0)
            qWarning("listing %s: error %d", folder.constData(), status.error);
        return c;
    }

    // The entry name of folder as a search of it saw it, for the trash;
    // a folder with all it holds.
    static TrashItem seen(const QByteArray& root, const QByteArray& folder,
                          const QByteArray& name) {
        const Catalogue c = scan(root, folder);
        for (int i = 0; i < c.count(); ++i) {
            const CatalogueEntry& e = c.at(i);
            if (e.name != name)
                continue;
            TrashItem item;
            item.path = folder == root ? folder + '/' + name : name;
            item.folder = e.kind == EntryKind::Folder;
            item.mtime = e.mtime;
            item.bytes = e.bytes;
            item.fingerprint = e.fingerprint;
            if (item.folder) {
                item.contentSeen = true;
                const Catalogue inside = scan(root, folder + '/' + name);
                for (int j = 0; j < inside.count(); ++j)
                    item.inside.push_back(seen(root, folder + '/' + name, inside.at(j).name));
            }
            return item;
        }
        return {};
    }

    static bool exists(const QByteArray& path) {
        return QFileInfo::exists(QFile::decodeName(path));
    }

    static qint64 writeTime(const QByteArray& path) {
        return QFileInfo(QFile::decodeName(path))
            .fileTime(QFileDevice::FileModificationTime)
            .toSecsSinceEpoch();
    }

private slots:
    void initTestCase() { QVERIFY(testenv::home().isValid()); }

    void longPaths_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("wide");
        QTest::newRow("drive") << QByteArray("C:/Daten/Fotos/") << "\\\\?\\C:\\Daten\\Fotos";
        QTest::newRow("dots") << QByteArray("C:\\Daten\\.\\x\\..\\Fotos")
                              << "\\\\?\\C:\\Daten\\Fotos";
        QTest::newRow("share") << QByteArray("\\\\server\\share\\Fotos")
                               << "\\\\?\\UNC\\server\\share\\Fotos";
        QTest::newRow("prefixed") << QByteArray("\\\\?\\C:\\a..b") << "\\\\?\\C:\\a..b";
        QTest::newRow("umlaut") << QByteArray("C:/Größe") << "\\\\?\\C:\\Größe";
    }

    void longPaths() {
        QFETCH(QByteArray, path);
        QFETCH(QString, wide);
        QCOMPARE(LongPath(path), wide);
    }

    // A folder whose path is longer than MAX_PATH is listed all the same.
    void folderPastMaxPath() {
        DirFixture fx;
        QByteArray rel = "deep";
        while (fx.root().size() + rel.size() < MAX_PATH + 40)
            rel += "/" + QByteArray(60, 'x');
        QVERIFY(QDir().mkpath(LongPath(fx.path(rel))));
        QFile f(LongPath(fx.path(rel + "/Größe.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("12345");
        f.close();
        const Catalogue c = scan(fx.root(), fx.path(rel));
        QCOMPARE(c.count(), 1);
        QCOMPARE(c.at(0).name, QByteArray("Größe.txt"));
        QCOMPARE(c.at(0).bytes, 5);
        QVERIFY(c.allPath(c.at(0)).size() > MAX_PATH);
    }

    // The attribute stands where the permission bits stand on Linux.
    void readOnlyAttribute() {
        DirFixture fx;
        fx.file("ro.txt", T, 3);
        fx.file("rw.txt", T, 3);
        fx.dir("folder");
        const QString ro = QDir::toNativeSeparators(QFile::decodeName(fx.path("ro.txt")));
        QVERIFY(SetFileAttributesW(reinterpret_cast<const wchar_t*>(ro.utf16()),
                                   FILE_ATTRIBUTE_READONLY));
        const QString folder = QDir::toNativeSeparators(QFile::decodeName(fx.path("folder")));
        QVERIFY(SetFileAttributesW(reinterpret_cast<const wchar_t*>(folder.utf16()),
                                   FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
        const Catalogue c = scan(fx.root(), fx.root());
        QCOMPARE(c.count(), 3);
        for (int i = 0; i < c.count(); ++i)
            QCOMPARE(bool(c.at(i).readOnly), c.at(i).name == "ro.txt");
        SetFileAttributesW(reinterpret_cast<const wchar_t*>(ro.utf16()), FILE_ATTRIBUTE_NORMAL);
    }

    // Every folder ignores case there: the comparison pairs such names.
    void caseIgnoredEverywhere() {
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.file("L/Notes.txt", T, 3);
        fx.file("R/notes.TXT", T, 3);
        RootFileSystem fs;
        qint64 type = 0;
        qint8 deviceAnswer = -1;
        QVERIFY(folderIgnoresCase(nullptr, 0, fs, {}, true, type, deviceAnswer));
        Catalogue left = scan(fx.path("L"), fx.path("L"));
        Catalogue right = scan(fx.path("R"), fx.path("R"));
        compareCatalogues(left, right, NameMatch::IgnoreAsciiCase);
        QCOMPARE(left.count(), 1);
        QCOMPARE(right.count(), 1);
        // One file, equal on both sides.
        QVERIFY(!left.at(0).differs && !right.at(0).differs);
    }

    // The shell's copy keeps the last-write time, so the pair compares as
    // equal afterwards, also where FAT keeps it in two-second steps; it
    // makes the missing folders and takes names outside ASCII.
    void copyKeepsTheTime() {
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.content("L/Größe.txt", "Inhalt", T + 1); // an odd second
        CopyPlan plan;
        plan.targetRoot = fx.path("R");
        plan.items = {
            CopyItem(fx.path("L/Größe.txt"), fx.path("R/Neu/Größe.txt"), CopyItem::TargetAbsent)};
        RecordingProgress progress;
        QVERIFY(copyItems(plan, CopyRules(), progress));
        QFile copy(QFile::decodeName(fx.path("R/Neu/Größe.txt")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("Inhalt"));
        QCOMPARE(writeTime(fx.path("R/Neu/Größe.txt")), writeTime(fx.path("L/Größe.txt")));
        QCOMPARE(compareFiles({T + 1, 0}, 6, {T, 0}, 6), FileRelation::Equal); // FAT's copy of it
    }

    // A folder goes to the recycle bin whole only while all of it is as the
    // search saw it; else what is unchanged goes and the rest stays. One put
    // in the place of the folder seen, with its time, stays.
    void trashLooksAgain_data() {
        QTest::addColumn<QString>("since");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("nothing") << "nothing" << QStringList() << QStringList();
        QTest::newRow("a file added")
            << "added" << QStringList{"Alt", "Alt/neu.txt"} << QStringList{"Alt/neu.txt", "Alt"};
        QTest::newRow("a file rewritten")
            << "rewritten" << QStringList{"Alt", "Alt/b.txt"} << QStringList{"Alt/b.txt", "Alt"};
        QTest::newRow("another folder in its place")
            << "replaced" << QStringList{"Alt"} << QStringList{"Alt"};
    }
    void trashLooksAgain() {
        QFETCH(QString, since);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, reported);
        DirFixture fx;
        fx.dir("R");
        fx.dir("R/Alt");
        fx.content("R/Alt/a.txt", "a", T);
        fx.content("R/Alt/b.txt", "b", T);
        fx.setTime("R/Alt", T);
        TrashPlan plan;
        plan.root = fx.path("R");
        plan.items = {seen(fx.path("R"), fx.path("R"), "Alt")};
        QCOMPARE(int(plan.items[0].inside.size()), 2);
        if (since == "added")
            fx.content("R/Alt/neu.txt", "neu", T);
        if (since == "rewritten")
            fx.content("R/Alt/b.txt", "rewritten", T);
        if (since == "replaced") {
            QVERIFY(QDir().rename(QFile::decodeName(fx.path("R/Alt")),
                                  QFile::decodeName(fx.path("R/Was"))));
            fx.dir("R/Alt");
        }
        fx.setTime("R/Alt", T);
        RecordingProgress progress;
        QCOMPARE(moveItemsToTrash(plan, progress), reported.isEmpty());
        QStringList there;
        for (const char* rel : {"Alt", "Alt/a.txt", "Alt/b.txt", "Alt/neu.txt"})
            if (exists(fx.path("R/" + QByteArray(rel))))
                there << rel;
        QCOMPARE(there, kept);
        QStringList told;
        for (const OperationFailure& f : progress.failures)
            told << QString::fromUtf8(f.path.mid(fx.path("R/").size()));
        QCOMPARE(told, reported);
        if (since == "replaced")
            QVERIFY(exists(fx.path("R/Was/a.txt")) && exists(fx.path("R/Was/b.txt")));
    }

    // A file moved to the recycle bin is gone from its place and not lost.
    // Wine's recycle bin is the build machine's desktop trash (XDG) in the
    // home that Wine was started with, which the Wine pass names.
    void recycleBin() {
        DirFixture fx;
        fx.content("Papierkorb-Probe.txt", "weg", T);
        RecordingProgress progress;
        QVERIFY(moveFilesToTrash({fx.path("Papierkorb-Probe.txt")}, progress));
        QVERIFY(!QFile::exists(QFile::decodeName(fx.path("Papierkorb-Probe.txt"))));
        // The build machine's home, as Wine's drive Z: shows it.
        const QString unixHome = qEnvironmentVariable("WINE_UNIX_HOME");
        if (unixHome.isEmpty())
            QSKIP("gone from its place; where the recycle bin keeps it is not known here");
        QStringList kept;
        for (QDirIterator it(QStringLiteral("Z:") + unixHome +
                                 QStringLiteral("/.local/share/Trash"),
                             {QStringLiteral("Papierkorb-Probe.txt")}, QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            kept << it.next();
        QVERIFY2(!kept.isEmpty(), "not found in the trash below the home");
    }
};

OVN_TEST_MAIN_CORE(TestWindowsFiles)
#include "tst_windowsfiles.moc"

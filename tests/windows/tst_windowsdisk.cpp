// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirFixture.h"
#include "Junction.h"
#include "RecordingProgress.h"
#include "TestEnv.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Comparison.h"
#include "catalogue/FolderCase.h"
#include "catalogue/FolderStatus.h"
#include "fileops/FileOperations.h"
#include "fileops/WindowsRecycleBin.h"
#include "fs/LongPath.h"

#include <QDirIterator>
#include <qt_windows.h>

// The copy and the comparison on Windows' own disk (under Wine: Wine's view
// of the build machine's): names that differ only in case, FAT's
// two-second times, the read-only attribute, paths past 260 characters,
// junctions, and the recycle bin that takes the old version of a file.
class TestWindowsDisk : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime; // an even second

    // The pointer leads into path's own buffer and holds only as long as that string does. In
    // wide(LongPath(p)) the temporary lasts to the end of the whole expression, which covers the
    // Windows call it is an argument of; a pointer kept in a variable would dangle on the next
    // line. The cast fits because wchar_t on Windows is 16 bits wide, like QString's units.
    static const wchar_t* wide(const QString& path) {
        return reinterpret_cast<const wchar_t*>(path.utf16());
    }

    // A failed listing does not stop the test here: it is logged with its error, and the catalogue
    // comes back as far as it was filled, so callers notice through the counts or names they
    // compare.
    static Catalogue scan(const QByteArray& root, const QByteArray& folder) {
        Catalogue c;
        FolderStatus status;
        c.scan(folder, ScanSettings{root}, status);
        if (status.error != 0)
            qWarning("listing %s: error %d", folder.constData(), status.error);
        return c;
    }

    // How the left entry of a compared pair stands.
    static QString relation(const CatalogueEntry& left) {
        // The kind is asked before the colour, so an equal pair is "equal" whatever colour it
        // carries. "alone" is the answer for each colour not named below, which is how an entry
        // that found no partner shows up in a failed comparison.
        if (left.kind == EntryKind::Equal)
            return QStringLiteral("equal");
        switch (left.color) {
        case EntryColor::Newer:
            return QStringLiteral("newer");
        case EntryColor::Older:
            return QStringLiteral("older");
        case EntryColor::Conflict:
            return QStringLiteral("conflict");
        default:
            return QStringLiteral("alone");
        }
    }

    // A file at path (any length) holding bytes, written at mtime.
    static bool write(const QByteArray& path, const QByteArray& bytes, time_t mtime) {
        // WriteOnly empties a file that is already there, so a second call on the same path
        // replaces its content. It fails on a read-only file, which is why callers set that
        // attribute after writing.
        QFile f(LongPath(path));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
        // Closed before the time is set: bytes still in QFile's buffer would reach the disk later
        // and give the file the present time again.
        f.close();
        const HANDLE h = CreateFileW(wide(LongPath(path)), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        // FILETIME counts steps of 100 ns from 1601, time_t seconds from 1970; the sum moves the
        // start, the product turns seconds into steps. An mtime of 0 gives
        // 116'444'736'000'000'000, and ten seconds more add 100'000'000. The 64-bit cast comes
        // first because the product does not fit into 32 bits.
        const quint64 ticks = (quint64(mtime) + 11'644'473'600ULL) * 10'000'000ULL;
        // The lower half comes from cutting the count to 32 bits, the upper half from the shift.
        const FILETIME ft{DWORD(ticks), DWORD(ticks >> 32)};
        // The two null pointers leave the creation and access times as they are. The result is
        // kept in a variable so that the handle is closed on success and on failure alike.
        const bool set = SetFileTime(h, nullptr, nullptr, &ft);
        CloseHandle(h);
        return set;
    }

    // A file that cannot be opened reads as "(none)", so it is told apart from an empty one, and a
    // failed comparison shows at once that the file was missing.
    static QByteArray read(const QByteArray& path) {
        QFile f(LongPath(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }

    static bool exists(const QByteArray& path) {
        return GetFileAttributesW(wide(LongPath(path))) != INVALID_FILE_ATTRIBUTES;
    }

    static bool readOnly(const QByteArray& path) {
        const DWORD a = GetFileAttributesW(wide(LongPath(path)));
        // INVALID_FILE_ATTRIBUTES has all bits set, the read-only bit too, so without the first
        // test a missing file would pass as read-only.
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
    }

    // This sets the whole set of attributes, not one bit: others such as hidden are dropped on the
    // way. FILE_ATTRIBUTE_NORMAL stands for "none" and is valid only by itself.
    static bool setReadOnly(const QByteArray& path, bool on) {
        return SetFileAttributesW(wide(LongPath(path)),
                                  on ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
    }

    // The names are read through the catalogue, with the folder as its own root. Tests compare the
    // result with a list of one name, which also shows that a copy left no temporary file or
    // second spelling behind.
    static QStringList namesIn(const QByteArray& folder) {
        QStringList names;
        const Catalogue c = scan(folder, folder);
        for (int i = 0; i < c.count(); ++i)
            names << QString::fromUtf8(c.at(i).name);
        return names;
    }

    // The codes keep the order in which the failures were reported. Comparing the whole list
    // catches a second, unexpected failure as well as a missing one.
    static QList<FailureCode> codes(const RecordingProgress& progress) {
        QList<FailureCode> out;
        for (const OperationFailure& f : progress.failures)
            out << f.code;
        return out;
    }

private slots:
    // Qt Test runs this before the other tests and skips them all if it fails, so none runs
    // without the test home.
    void initTestCase() { QVERIFY(testenv::home().isValid()); }

    // Every folder ignores case: a pair of names that differ only in case
    // is one file, compared as one and replaced under the target's name.
    void caseIgnoredNames_data() {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::newRow("letters") << QByteArray("A.txt") << QByteArray("a.txt");
        QTest::newRow("extension") << QByteArray("Bericht.TXT") << QByteArray("Bericht.txt");
        QTest::newRow("folder") << QByteArray("Fotos/x.txt") << QByteArray("FOTOS/x.txt");
    }
    void caseIgnoredNames() {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        DirFixture fx;
        // "Fotos/x.txt" gives "Fotos"; "A.txt" has no slash and gives an empty name, so that "L/"
        // itself is the folder.
        const QByteArray folder = left.contains('/') ? left.left(left.indexOf('/')) : "";
        fx.dir("L/" + folder);
        fx.dir("R/" + (right.contains('/') ? right.left(right.indexOf('/')) : ""));
        // Ten seconds lie well beyond the two-second tolerance for FAT, so the left file has to
        // come out as newer.
        QVERIFY(write(fx.path("L/" + left), "neu", T + 10));
        QVERIFY(write(fx.path("R/" + right), "alt", T));
        RootFileSystem fs;
        qint64 type = 0;
        qint8 deviceAnswer = -1;
        QVERIFY(folderIgnoresCase(nullptr, 0, fs, {}, true, type, deviceAnswer));
        const QByteArray leftFolder = fx.path("L/" + folder);
        const QByteArray rightFolder =
            fx.path("R/" + (right.contains('/') ? right.left(right.indexOf('/')) : ""));
        // Each side is listed from the folder that holds the file. In the "folder" row both
        // catalogues therefore contain x.txt, and the differing case lies in the way to it, which
        // the copy below has to get right.
        Catalogue l = scan(leftFolder, leftFolder);
        Catalogue r = scan(rightFolder, rightFolder);
        compareCatalogues(l, r, NameMatch::IgnoreAsciiCase);
        QCOMPARE(l.count(), 1);
        // "newer" also proves that the two names were paired: without a partner the entry would
        // not be judged by its time.
        QCOMPARE(relation(l.at(0)), QStringLiteral("newer"));

        CopyPlan plan;
        plan.targetRoot = fx.path("R");
        plan.items = {CopyItem(fx.path("L/" + left), fx.path("R/" + right))};
        RecordingProgress progress;
        QVERIFY(copyItems(plan, CopyRules(false, false, {VersionRules::Drop, {}}), progress));
        // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole name; "FOTOS/x.txt"
        // gives "x.txt". The name expected afterwards is the target's old spelling, not the
        // source's.
        const QString rightName = QString::fromUtf8(right.mid(right.lastIndexOf('/') + 1));
        QCOMPARE(namesIn(rightFolder), QStringList{rightName});
        QCOMPARE(read(fx.path("R/" + right)), QByteArray("neu"));
    }

    // A file that the search did not see in the target is never replaced,
    // also where one of another case stands at its name.
    void caseIgnoredAbsentTarget() {
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        QVERIFY(write(fx.path("L/Neu.txt"), "links", T + 10));
        QVERIFY(write(fx.path("R/neu.txt"), "rechts", T));
        CopyPlan plan;
        plan.targetRoot = fx.path("R");
        // TargetAbsent records what the search saw. The disk finds neu.txt under the name Neu.txt,
        // so the copy meets a file that the plan says is not there and has to stop with
        // TargetAppeared.
        plan.items = {CopyItem(fx.path("L/Neu.txt"), fx.path("R/Neu.txt"), CopyItem::TargetAbsent)};
        RecordingProgress progress;
        QVERIFY(!copyItems(plan, CopyRules(), progress));
        QCOMPARE(codes(progress), QList<FailureCode>{FailureCode::TargetAppeared});
        QCOMPARE(namesIn(fx.path("R")), QStringList{"neu.txt"});
        QCOMPARE(read(fx.path("R/neu.txt")), QByteArray("rechts"));
    }

    // FAT keeps the last write in two-second steps, NTFS in 100 ns: a copy
    // on a FAT stick compares as equal to its original on NTFS, an edit
    // does not.
    void fatTimes_data() {
        QTest::addColumn<qint64>("leftSeconds"); // after T
        QTest::addColumn<int>("leftNs");
        QTest::addColumn<int>("leftBytes");
        QTest::addColumn<qint64>("fatSeconds"); // after T, always even
        QTest::addColumn<int>("fatBytes");
        QTest::addColumn<QString>("expected");
        // The first two rows lie 1.5 s and 1.9 s apart, within one FAT step of two seconds, so
        // they count as the same time in either direction of rounding.
        QTest::newRow("rounded up") << qint64(0) << 500'000'000 << 3 << qint64(2) << 3 << "equal";
        QTest::newRow("rounded down") << qint64(1) << 900'000'000 << 3 << qint64(0) << 3 << "equal";
        QTest::newRow("odd second") << qint64(1) << 0 << 3 << qint64(2) << 3 << "equal";
        // 6.5 s against 2 s is a gap of 4.5 s, more than rounding explains. In the next row the
        // left file is almost 4 s behind, and its 100 ns are the smallest step NTFS keeps.
        QTest::newRow("edited later") << qint64(6) << 500'000'000 << 3 << qint64(2) << 3 << "newer";
        QTest::newRow("edited before") << qint64(0) << 100 << 3 << qint64(4) << 3 << "older";
        // FAT stores local time, so a clock change can shift its times by a whole hour. Here the
        // gap is 3600.5 s: one hour, and a rest of 0.5 s that lies within the rounding.
        QTest::newRow("summer time")
            << qint64(3600) << 500'000'000 << 3 << qint64(0) << 3 << "equal";
        // With differing sizes the files cannot be equal, and times 0.3 s apart do not tell which
        // one is the later, hence a conflict. In the last row the gap is 2.5 s, past the
        // tolerance, so the time decides again.
        QTest::newRow("other size, same second")
            << qint64(0) << 300'000'000 << 4 << qint64(0) << 3 << "conflict";
        QTest::newRow("other size, later")
            << qint64(2) << 500'000'000 << 4 << qint64(0) << 3 << "newer";
    }
    void fatTimes() {
        QFETCH(qint64, leftSeconds);
        QFETCH(int, leftNs);
        QFETCH(int, leftBytes);
        QFETCH(qint64, fatSeconds);
        QFETCH(int, fatBytes);
        QFETCH(QString, expected);
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.file("L/Foto.jpg", time_t(T + leftSeconds), leftBytes, leftNs);
        fx.file("R/Foto.jpg", time_t(T + fatSeconds), fatBytes);
        Catalogue l = scan(fx.path("L"), fx.path("L"));
        Catalogue r = scan(fx.path("R"), fx.path("R"));
        QCOMPARE(l.count(), 1);
        // Checked before the comparison: if the disk had dropped the nanoseconds, the rows would
        // no longer test the gaps they name, and some would pass for the wrong reason.
        QCOMPARE(l.at(0).mtimeNs, leftNs); // as NTFS keeps it
        compareCatalogues(l, r, NameMatch::IgnoreAsciiCase);
        QCOMPARE(relation(l.at(0)), expected);
    }

    // A read-only target is the user's protection: kept unless allowed, or
    // replaced by a read-only copy. The copy carries the source's attribute.
    void readOnlyAttribute_data() {
        QTest::addColumn<bool>("targetThere");
        QTest::addColumn<bool>("targetReadOnly");
        QTest::addColumn<bool>("sourceReadOnly");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("readOnlyAfter");
        // The last two columns are what is expected. Where the copy is refused the target keeps
        // its own attribute; where it goes ahead, readOnlyAfter equals sourceReadOnly.
        QTest::newRow("read-only target kept") << true << true << false << false << false << true;
        QTest::newRow("read-only target allowed") << true << true << false << true << true << false;
        // The target is replaced although "allowed" is false: the source is read-only too, so the
        // protection is still there afterwards.
        QTest::newRow("both read-only") << true << true << true << false << true << true;
        QTest::newRow("read-only source") << true << false << true << false << true << true;
        // targetReadOnly has no effect in this row, as no target is made.
        QTest::newRow("read-only source, new") << false << false << true << false << true << true;
        QTest::newRow("neither") << true << false << false << false << true << false;
    }
    void readOnlyAttribute() {
        QFETCH(bool, targetThere);
        QFETCH(bool, targetReadOnly);
        QFETCH(bool, sourceReadOnly);
        QFETCH(bool, allowed);
        QFETCH(bool, replaced);
        QFETCH(bool, readOnlyAfter);
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        const QByteArray source = fx.path("L/Vertrag.txt");
        const QByteArray target = fx.path("R/Vertrag.txt");
        QVERIFY(write(source, "neu", T + 10));
        QVERIFY(setReadOnly(source, sourceReadOnly));
        if (targetThere) {
            QVERIFY(write(target, "alt", T));
            QVERIFY(setReadOnly(target, targetReadOnly));
        }
        CopyPlan plan;
        plan.targetRoot = fx.path("R");
        plan.items = {CopyItem(source, target,
                               targetThere ? CopyItem::TargetPresent : CopyItem::TargetAbsent)};
        RecordingProgress progress;
        const bool copied =
            copyItems(plan, CopyRules(false, allowed, {VersionRules::Drop, {}}), progress);
        // All results are gathered and both attributes cleared before the first QCOMPARE. A failed
        // check returns from the test at once, and a read-only file left behind would resist an
        // ordinary delete on Windows.
        const QByteArray content = read(target);
        const bool readOnlyNow = readOnly(target);
        setReadOnly(source, false);
        setReadOnly(target, false);
        QCOMPARE(copied, replaced);
        QCOMPARE(content, QByteArray(replaced ? "neu" : "alt"));
        QCOMPARE(readOnlyNow, readOnlyAfter);
        QCOMPARE(codes(progress),
                 replaced ? QList<FailureCode>() : QList<FailureCode>{FailureCode::TargetReadOnly});
        QCOMPARE(namesIn(fx.path("R")), QStringList{"Vertrag.txt"});
    }

    // A file below a folder whose path is longer than 260 characters is
    // copied there (the folders on the way made), compared, and replaced
    // with its old version kept in the folder of versions at the same depth.
    void pathPastMaxPath() {
        DirFixture fx;
        QByteArray rel = "tief";
        // Each round adds 61 bytes, a slash and 60 letters, until root and rel together reach 300.
        // With a root of 40 bytes the sums run 44, 105, 166, 227, 288, 349. Each name stays at 60,
        // since a single name has a limit of its own that long paths do not lift.
        while (fx.root().size() + rel.size() < MAX_PATH + 40)
            rel += "/" + QByteArray(60, 'x');
        QVERIFY(QDir().mkpath(LongPath(fx.path("L/" + rel))));
        fx.dir("R");
        const QByteArray source = fx.path("L/" + rel + "/Größe.txt");
        const QByteArray target = fx.path("R/" + rel + "/Größe.txt");
        // Guards the test itself. The size counts UTF-8 bytes, and "ö" and "ß" take two each, so
        // the path is two units shorter for Windows; the margin of 40 in the loop covers that.
        QVERIFY(target.size() > MAX_PATH);
        QVERIFY(write(source, "erste", T));
        CopyPlan plan;
        plan.targetRoot = fx.path("R");
        plan.items = {CopyItem(source, target, CopyItem::TargetAbsent)};
        RecordingProgress progress;
        QVERIFY(copyItems(plan, CopyRules(), progress));
        QCOMPARE(read(target), QByteArray("erste"));
        // Both sides are listed anew on each call, so the answer is the state on the disk at that
        // moment. If the left side does not hold exactly one entry, the count is returned instead
        // and appears in the failed comparison.
        auto compared = [&] {
            Catalogue l = scan(fx.path("L"), fx.path("L/" + rel));
            Catalogue r = scan(fx.path("R"), fx.path("R/" + rel));
            compareCatalogues(l, r, NameMatch::IgnoreAsciiCase);
            return l.count() == 1 ? relation(l.at(0)) : QString::number(l.count());
        };
        QCOMPARE(compared(), QStringLiteral("equal"));

        QVERIFY(write(source, "zweite", T + 10));
        QCOMPARE(compared(), QStringLiteral("newer"));
        // The item is made anew without TargetAbsent: the first copy has put a file there, and the
        // old item would now be refused as TargetAppeared.
        plan.items = {CopyItem(source, target)};
        const QByteArray versions = fx.path("V");
        QVERIFY(
            copyItems(plan, CopyRules(false, false, {VersionRules::Folder, versions}), progress));
        QCOMPARE(read(target), QByteArray("zweite"));
        // The old version lies under the target's path relative to targetRoot, rel and file name
        // unchanged. The test does not make V or the folders in it, so the copy has to.
        QCOMPARE(read(versions + '/' + rel + "/Größe.txt"), QByteArray("erste"));
        // Equal again only if the copy took over the source's time of T + 10 along with its
        // content.
        QCOMPARE(compared(), QStringLiteral("equal"));
    }

    // A junction below a root leads nowhere: the search does not enter it,
    // and a copy does not write through it.
    void junctionNotFollowed_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("in the source") << "source";
        QTest::newRow("on the target's way") << "target";
    }
    void junctionNotFollowed() {
        QFETCH(QString, where);
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.dir("Elsewhere");
        QVERIFY(write(fx.path("Elsewhere/fremd.txt"), "fremd", T));
        QVERIFY(write(fx.path("L/x.txt"), "x", T));
        const QByteArray link = fx.path(where == "source" ? "L/j" : "R/j");
        OVN_MAKE_JUNCTION(link, fx.path("Elsewhere"));
        if (where == "source") {
            Catalogue l = scan(fx.path("L"), fx.path("L"));
            // The junction counts as an entry of its own beside x.txt, while fremd.txt behind it
            // does not appear. The order of the two is not assumed; if neither is "j", the name
            // check after the choice fails.
            QCOMPARE(l.count(), 2);
            const CatalogueEntry& j = l.at(0).name == "j" ? l.at(0) : l.at(1);
            QCOMPARE(j.name, QByteArray("j"));
            QVERIFY(j.kind != EntryKind::Folder);
            QVERIFY(j.special || j.link);
        } else {
            CopyPlan plan;
            plan.targetRoot = fx.path("R");
            // The target's folder is the junction itself, so a copy that simply opened this path
            // would put x.txt into Elsewhere. The check after both branches would show it there.
            plan.items = {
                CopyItem(fx.path("L/x.txt"), fx.path("R/j/x.txt"), CopyItem::TargetAbsent)};
            RecordingProgress progress;
            QVERIFY(!copyItems(plan, CopyRules(), progress));
            QCOMPARE(codes(progress), QList<FailureCode>{FailureCode::LinkInTarget});
        }
        QCOMPARE(namesIn(fx.path("Elsewhere")), QStringList{"fremd.txt"});
        // On a junction RemoveDirectoryW takes away the link and leaves the folder it leads to.
        RemoveDirectoryW(wide(LongPath(link)));
    }

    // A replaced file's old version goes to the recycle bin under its name
    // with ".alt" added, and nothing of it stays beside the copy. Wine's
    // recycle bin is the build machine's desktop trash (XDG) in the home
    // Wine was started with, which the Wine pass names.
    void oldVersionToRecycleBin() {
        const QString unixHome = qEnvironmentVariable("WINE_UNIX_HOME");
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        // The milliseconds make the name new for each run. The recycle bin outlives the test, and
        // an old version left by an earlier run would otherwise be counted below.
        const QByteArray name =
            "Bericht-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
        QVERIFY(write(fx.path("L/" + name + ".txt"), "neu", T + 10));
        QVERIFY(write(fx.path("R/" + name + ".txt"), "alt", T));
        // Asked beforehand, so that a disk without a recycle bin fails here and not as an unclear
        // error of the copy.
        QVERIFY(WindowsRecycleBin::availableFor(LongPath(fx.path("R"))));
        CopyPlan plan;
        plan.targetRoot = fx.path("R");
        plan.items = {CopyItem(fx.path("L/" + name + ".txt"), fx.path("R/" + name + ".txt"))};
        RecordingProgress progress;
        QVERIFY(copyItems(plan, CopyRules(), progress));
        QCOMPARE(read(fx.path("R/" + name + ".txt")), QByteArray("neu"));
        QCOMPARE(namesIn(fx.path("R")), QStringList{QString::fromUtf8(name + ".txt")});
        // Skipped only at this point, so the checks on the folder itself have run with or without
        // the variable.
        if (unixHome.isEmpty())
            QSKIP("gone from beside the copy; where the recycle bin keeps it is not known here");
        QStringList kept;
        // Z: is the drive under which Wine shows the root of the Unix disk. The filter is the full
        // name, so the trash's own record of the file, which ends in .trashinfo, is not taken for
        // a second hit.
        for (QDirIterator it(QStringLiteral("Z:") + unixHome +
                                 QStringLiteral("/.local/share/Trash"),
                             {QString::fromUtf8(name + ".txt.alt")}, QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            kept << it.next();
        QCOMPARE(kept.size(), 1);
        QFile old(kept.first());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("alt"));
    }
};

OVN_TEST_MAIN_CORE(TestWindowsDisk)
#include "tst_windowsdisk.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirFixture.h"
#include "Junction.h"
#include "TestEnv.h"
#include "fs/FileSystem.h"
#include "fs/ListedBatch.h"
#include "fs/LongPath.h"

#include <cerrno>
#include <qt_windows.h>

// The file-system layer on Windows' disk (under Wine: Wine's view of the
// build machine's): the same answers as on Linux, for folders opened by
// handle and every name below them, reparse points never followed.
class TestWindowsFileSystem : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    // One object for the local disk, handed out by reference: the tests share it and do not own
    // it.
    static FileSystem& disk() { return FileSystem::local(); }

    // On failure the error is logged and a null pointer returned, so each caller checks the
    // pointer before using it. On success the handle passes to the caller, and the folder stays
    // open as long as the caller keeps it.
    static std::unique_ptr<FolderHandle> open(const QByteArray& path) {
        auto folder = disk().openFolder(path);
        if (!folder) {
            qWarning("%s: error %d", path.constData(), folder.code());
            return {};
        }
        return std::move(*folder);
    }

    // Errors come back as text in brackets, not as a failed check, so they show up with their code
    // in whatever the caller compares.
    static QByteArray contentOf(FolderHandle& folder, const QByteArray& name) {
        auto file = folder.openFile(name);
        if (!file)
            return "(error " + QByteArray::number(file.code()) + ")";
        // Reads at most 100 bytes, enough for the short contents used here. The buffer is cut to
        // the number actually read: "Inhalt" comes back as 6 bytes, without the zeros behind it.
        QByteArray bytes(100, '\0');
        const auto n = (*file)->readAt(0, bytes.data(), bytes.size());
        return n ? bytes.left(*n) : QByteArray("(unreadable)");
    }

    // createFile refuses a name that is taken, so this serves for new files only. A failed QVERIFY
    // leaves just this helper: the test is marked as failed, but the caller runs on.
    static void write(FolderHandle& folder, const QByteArray& name, const QByteArray& bytes) {
        auto file = folder.createFile(name);
        QVERIFY2(file.ok(), name.constData());
        QVERIFY((*file)->writeAt(0, bytes.constData(), bytes.size()).ok());
    }

    // Asks Windows directly instead of the layer, so that what the layer sets can be checked from
    // outside. The path is kept in a named string, since the pointer passed on leads into its
    // buffer.
    static bool attributeReadOnly(const QByteArray& path) {
        const QString p = LongPath(path);
        const DWORD a = GetFileAttributesW(reinterpret_cast<const wchar_t*>(p.utf16()));
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
    }

    static void clearReadOnly(const QByteArray& path) {
        const QString p = LongPath(path);
        SetFileAttributesW(reinterpret_cast<const wchar_t*>(p.utf16()), FILE_ATTRIBUTE_NORMAL);
    }

private slots:
    void initTestCase() { QVERIFY(testenv::home().isValid()); }

    // One call lists the names with what the comparison needs of them.
    void listingWithStatus() {
        DirFixture fx;
        // The nanoseconds are a multiple of 100, the step in which NTFS keeps times; a finer value
        // could not come back unchanged.
        fx.file("Größe.txt", T, 3, 1'234'500);
        fx.file("ro.txt", T + 1, 5);
        fx.dir("Ordner");
        const QString ro = LongPath(fx.path("ro.txt"));
        QVERIFY(SetFileAttributesW(reinterpret_cast<const wchar_t*>(ro.utf16()),
                                   FILE_ATTRIBUTE_READONLY));
        auto root = open(fx.root());
        QVERIFY(root);
        QVERIFY(root->listingHasStatus());
        ListedBatch batch;
        // The limit counts the entries of the whole batch, not those of one call, hence the
        // current size plus two. Three names therefore need a second call, which has to append to
        // the batch without repeating or losing one. The loop ends when the call reports that
        // nothing more is to come.
        while (true) {
            // Two at a time, so that a listing goes on where it stopped.
            auto more = root->readNames(batch, batch.entries.size() + 2);
            QVERIFY(more.ok());
            if (!*more)
                break;
        }
        // Cleared as soon as the listing is complete; the comparison further down may leave the
        // test early.
        clearReadOnly(fx.path("ro.txt"));
        QStringList seen;
        // Each entry becomes one line of text, with its time counted from T. The nanoseconds are
        // printed as a plain number without leading zeros, so "0.1234500" means 0 s and 1'234'500
        // ns, not a decimal fraction.
        for (const ListedBatch::Entry& e : batch.entries)
            seen << QStringLiteral("%1 %2 %3 %4.%5 %6")
                        .arg(QString::fromUtf8(batch.name(e)))
                        .arg(e.isDir ? "folder" : "file")
                        .arg(e.size)
                        .arg(e.mtime - T)
                        .arg(e.mtimeNs)
                        .arg(e.readOnly ? "ro" : "rw");
        // The order in which a folder lists its names is not part of the test. Sorting goes by
        // character value, so the capitals G and O come before the small r.
        seen.sort();
        QCOMPARE(seen, (QStringList{"Größe.txt file 3 0.1234500 rw", "Ordner folder 0 0.0 rw",
                                    "ro.txt file 5 1.0 ro"}));
    }

    // A way below an open folder leads only through folders, whatever case
    // its names are written in.
    void openBelow_data() {
        QTest::addColumn<QByteArray>("relative");
        QTest::addColumn<int>("error");
        QTest::newRow("folder") << QByteArray("Ordner") << 0;
        QTest::newRow("two deep") << QByteArray("Ordner/Unter") << 0;
        // Both kinds of slash separate names here, so this row reaches the same folder as the one
        // before.
        QTest::newRow("backslash") << QByteArray("Ordner\\Unter") << 0;
        QTest::newRow("other case") << QByteArray("ORDNER/unter") << 0;
        // "." and ".." are refused as names and not resolved, even where "Ordner/.." would lead
        // back to the open folder itself and so not out of it.
        QTest::newRow("dot") << QByteArray(".") << EINVAL;
        QTest::newRow("up") << QByteArray("Ordner/..") << EINVAL;
        // A file at the end of the way and a file in the middle of it give the same error, which
        // differs from that of a missing name.
        QTest::newRow("a file") << QByteArray("a.txt") << ENOTDIR;
        QTest::newRow("through a file") << QByteArray("a.txt/x") << ENOTDIR;
        QTest::newRow("missing") << QByteArray("fehlt") << ENOENT;
    }
    void openBelow() {
        QFETCH(QByteArray, relative);
        QFETCH(int, error);
        DirFixture fx;
        fx.dir("Ordner/Unter");
        fx.file("Ordner/Unter/drin.txt", T, 1);
        fx.file("a.txt", T, 1);
        auto root = open(fx.root());
        QVERIFY(root);
        auto below = root->openFolder(relative);
        // The code is 0 on success, so one comparison serves the rows that open and those that
        // fail.
        QCOMPARE(below.code(), error);
        if (below.ok()) {
            const auto status = (*below)->status();
            QVERIFY(status.ok() && status->isFolder());
        }
    }

    // A junction is looked at as a link and never entered on the way.
    void junction() {
        DirFixture fx;
        fx.dir("Elsewhere");
        fx.file("Elsewhere/fremd.txt", T, 1);
        fx.dir("Root");
        OVN_MAKE_JUNCTION(fx.path("Root/j"), fx.path("Elsewhere"));
        auto root = open(fx.path("Root"));
        QVERIFY(root);
        const auto status = root->statusAt("j");
        QVERIFY(status.ok());
        // The status is that of the junction itself; had it been followed, it would describe the
        // folder Elsewhere.
        QVERIFY(status->isLink());
        QCOMPARE(root->openFolder("j").code(), ELOOP);
        // Only the refusal is required here, not a certain code, unlike for openFolder, which has
        // to answer ELOOP.
        QCOMPARE(root->openFile("j").code() != 0, true);
        ListedBatch batch;
        QVERIFY(root->readNames(batch, 10).ok());
        QCOMPARE(int(batch.entries.size()), 1);
        // Windows marks a junction as a directory too. The layer has to report it as a link and
        // not as a folder, or a search going by isDir would walk into it.
        QVERIFY(batch.entries[0].isLink && !batch.entries[0].isDir);
        const auto text = root->readLinkAt("j");
        QVERIFY(text.ok());
        // Only the end is compared, as the front of the stored path may be written in more than
        // one form.
        QVERIFY(text->endsWith("Elsewhere"));
        // Removed as the link it is; what it names stays.
        QVERIFY(root->remove("j").ok());
        QVERIFY(QFile::exists(QFile::decodeName(fx.path("Elsewhere/fremd.txt"))));
    }

    // A file made, written, read, timed and made read-only through the layer.
    void fileRoundTrip() {
        DirFixture fx;
        auto root = open(fx.root());
        QVERIFY(root);
        write(*root, "neu.txt", "Inhalt");
        // The second call must neither open nor empty the file. The next line shows the content
        // still there, and finds it under a name in other case.
        QCOMPARE(root->createFile("neu.txt").code(), EEXIST);
        QCOMPARE(contentOf(*root, "NEU.TXT"), QByteArray("Inhalt"));
        // Again a multiple of 100 ns, so that the time read back can be compared exactly.
        QVERIFY(root->setTimesAt("neu.txt", {T + 1, 123'456'700}).ok());
        auto status = root->statusAt("neu.txt");
        QVERIFY(status.ok());
        QCOMPARE(status->size, 6);
        QCOMPARE(status->modified, (FileTime{T + 1, 123'456'700}));
        QVERIFY(!status->readOnly());
        // 0444 has no write bit for anyone, which the layer turns into the read-only attribute.
        // The result is checked twice, from Windows and through the layer's own status.
        QVERIFY(root->setModeAt("neu.txt", 0444).ok());
        QVERIFY(attributeReadOnly(fx.path("neu.txt")));
        QVERIFY(root->statusAt("neu.txt")->readOnly());
        // As on Linux, a read-only file can be removed.
        QVERIFY(root->remove("neu.txt").ok());
        // A plain delete is refused by Windows for a read-only file, so the name being gone shows
        // that the layer dealt with the attribute first.
        QCOMPARE(root->statusAt("neu.txt").code(), ENOENT);
    }

    // A rename replaces in one step or not at all; Windows swaps no names.
    void rename_data() {
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("after"); // name=content, in both folders
        // The contents tell which file ended up under which name. The lists follow the order in
        // which the test looks for the names: alt.txt, neu.txt, frei.txt, Ordner/neu.txt.
        QTest::newRow("free name") << QByteArray("frei.txt") << int(RenameMode::NoReplace) << 0
                                   << QStringList{"alt.txt=alt", "frei.txt=neu"};
        QTest::newRow("taken, no replace") << QByteArray("alt.txt") << int(RenameMode::NoReplace)
                                           << EEXIST << QStringList{"alt.txt=alt", "neu.txt=neu"};
        // ALT.TXT is the same name as alt.txt to the disk, so it counts as taken, and the old
        // spelling and content both stay.
        QTest::newRow("taken, other case") << QByteArray("ALT.TXT") << int(RenameMode::NoReplace)
                                           << EEXIST << QStringList{"alt.txt=alt", "neu.txt=neu"};
        QTest::newRow("replace") << QByteArray("alt.txt") << int(RenameMode::Replace) << 0
                                 << QStringList{"alt.txt=neu"};
        // Refused as a whole: both files must still be there with their own contents, so no half
        // of a swap was carried out.
        QTest::newRow("exchange") << QByteArray("alt.txt") << int(RenameMode::Exchange)
                                  << EOPNOTSUPP << QStringList{"alt.txt=alt", "neu.txt=neu"};
        QTest::newRow("into another folder")
            << QByteArray("Ordner/neu.txt") << int(RenameMode::NoReplace) << 0
            << QStringList{"alt.txt=alt", "Ordner/neu.txt=neu"};
    }
    void rename() {
        QFETCH(QByteArray, to);
        QFETCH(int, mode);
        QFETCH(int, error);
        QFETCH(QStringList, after);
        DirFixture fx;
        fx.dir("Ordner");
        auto root = open(fx.root());
        QVERIFY(root);
        auto folder = root->openFolder("Ordner");
        QVERIFY(folder.ok());
        write(*root, "alt.txt", "alt");
        write(*root, "neu.txt", "neu");
        // The part before the slash picks the open folder, the rest is the name in it:
        // "Ordner/neu.txt" becomes "neu.txt" below folder, as "Ordner/" has 7 characters. The
        // rename gets one name and one open folder for each side, not a path.
        const bool below = to.startsWith("Ordner/");
        FolderHandle& target = below ? **folder : *root;
        const QByteArray name = below ? to.mid(7) : to;
        QCOMPARE(root->rename("neu.txt", target, name, RenameMode(mode)).code(), error);
        QStringList there;
        // Looks for a fixed set of names and notes those present with their content. A source that
        // stayed behind after a successful rename would appear as an extra line.
        for (const QByteArray rel : {"alt.txt", "neu.txt", "frei.txt", "Ordner/neu.txt"}) {
            FolderHandle& in = rel.startsWith("Ordner/") ? **folder : *root;
            const QByteArray n = rel.startsWith("Ordner/") ? rel.mid(7) : rel;
            if (in.statusAt(n).ok())
                there << QString::fromUtf8(rel + '=' + contentOf(in, n));
        }
        QCOMPARE(there, after);
    }

    // The "folder" column says what the caller asks to remove, not what is there. The two mixed
    // rows show that a wrong kind is refused with an error of its own and leaves the entry in
    // place.
    void remove_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("error");
        QTest::newRow("file") << QByteArray("a.txt") << false << 0;
        QTest::newRow("empty folder") << QByteArray("Leer") << true << 0;
        // Removing a folder does not reach into it: one that still holds a file is refused.
        QTest::newRow("full folder") << QByteArray("Voll") << true << ENOTEMPTY;
        QTest::newRow("folder as a file") << QByteArray("Leer") << false << EISDIR;
        QTest::newRow("file as a folder") << QByteArray("a.txt") << true << ENOTDIR;
        QTest::newRow("missing") << QByteArray("fehlt") << false << ENOENT;
    }
    void remove() {
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        QFETCH(int, error);
        DirFixture fx;
        fx.file("a.txt", T, 1);
        fx.dir("Leer");
        fx.dir("Voll");
        fx.file("Voll/drin.txt", T, 1);
        auto root = open(fx.root());
        QVERIFY(root);
        const auto removed =
            root->remove(name, folder ? FolderHandle::Remove::Folder : FolderHandle::Remove::File);
        QCOMPARE(removed.code(), error);
        // The name may be gone for two reasons: it was removed (0) or was not there before
        // (ENOENT). With any other error it must still exist, as "Voll" does after ENOTEMPTY.
        QCOMPARE(QFileInfo::exists(QFile::decodeName(fx.path(name))),
                 error != 0 && error != ENOENT);
        QVERIFY(QFileInfo::exists(QFile::decodeName(fx.path("Voll/drin.txt"))));
    }

    // Two names of one file, and a lock no second handle takes.
    void hardLinkAndLock() {
        DirFixture fx;
        auto root = open(fx.root());
        QVERIFY(root);
        write(*root, "eins.txt", "1");
        QVERIFY(root->hardLink("eins.txt", *root, "zwei.txt").ok());
        const auto one = root->statusAt("eins.txt");
        const auto two = root->statusAt("zwei.txt");
        QVERIFY(one.ok() && two.ok());
        // The count is of names for the one file, so it is 2 whichever name is asked. The equal
        // identities show that the two are recognised as the same file and not as a file and its
        // copy.
        QCOMPARE(one->links, 2u);
        QCOMPARE(EntryIdentity::of(*one), EntryIdentity::of(*two));
        QCOMPARE(root->hardLink("eins.txt", *root, "zwei.txt").code(), EEXIST);
        // The handles are opened through different names on purpose: the lock has to belong to the
        // file, not to the name it was opened by.
        auto first = root->openFile("eins.txt", FolderHandle::Access::ReadWrite);
        auto second = root->openFile("zwei.txt", FolderHandle::Access::ReadWrite);
        QVERIFY(first.ok() && second.ok());
        // The fallback values are chosen against the test: an error counts as "not locked" here
        // and as "locked" on the next line, so neither passes by an error. The first handle has to
        // stay open until the second has tried.
        QCOMPARE((*first)->tryLock().valueOr(false), true);
        QCOMPARE((*second)->tryLock().valueOr(true), false);
    }

    // Folders made one below the other past 260 characters, a file in the
    // deepest, reached again by its whole path.
    void pastMaxPath() {
        DirFixture fx;
        auto folder = open(fx.root());
        QVERIFY(folder);
        QByteArray path = fx.root();
        // Each round goes down by one short name from the open folder, so no long path is passed
        // on the way. The path grows by 61 bytes a round until it has at least 300; from a root of
        // 40 bytes that takes five folders and ends at 345.
        while (path.size() < MAX_PATH + 40) {
            const QByteArray name(60, 'x');
            QVERIFY(folder->makeFolder(name).ok());
            auto next = folder->openFolder(name);
            QVERIFY(next.ok());
            // The child is opened before this, as it is reached through its parent's handle; the
            // move then gives up the parent. The whole path is kept alongside for the checks after
            // the loop.
            folder = std::move(*next);
            path += '/' + name;
        }
        write(*folder, "Größe.txt", "tief");
        const auto status = disk().statusOf(path + "/Größe.txt");
        QVERIFY(status.ok());
        QCOMPARE(status->size, 4);
        auto again = open(path);
        QVERIFY(again);
        QCOMPARE(contentOf(*again, "Größe.txt"), QByteArray("tief"));
        // At this length too a file is told apart from a missing name when opened as a folder.
        QCOMPARE(disk().openFolder(path + "/Größe.txt").code(), ENOTDIR);
    }
};

OVN_TEST_MAIN_CORE(TestWindowsFileSystem)
#include "tst_windowsfilesystem.moc"

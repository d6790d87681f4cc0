// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileFixture.h"
#include "RecordingProgress.h"
#include "TestEnv.h"
#include "catalogue/FileFingerprint.h"
#include "fileops/CopyReason.h"
#include "fileops/FileOperations.h"

#include <QDateTime>
#include <QRegularExpression>
#include <memory>

using namespace fixture;

namespace {

// Drives the trash calls of FileOperations.h on real files and checks what lands under files/ and
// info/ of a trash folder, what stays behind and what is reported. parseTrashInfo, isEscaped and
// isRecentDate check the written records; seen and seenWhole record a file or folder as a search
// would, for the plans handed to moveItemsToTrash. Those plans have to be built before a case
// alters the disk, because the difference between the two is what is under test. The cases share
// the trash below XDG_DATA_HOME and a temporary folder, and init resets both before each case.
struct TrashInfo {
    // Kept undecoded so that the escaping itself can be checked; the decoded path alone would look
    // the same whether or not a character had been escaped.
    QByteArray rawPath;
    QByteArray path; // decoded
    QByteArray date;
};

// Reads a .trashinfo the way a desktop's trash does.
bool parseTrashInfo(const QByteArray& file, TrashInfo* info) {
    const QList<QByteArray> lines = readFile(file).split('\n');
    if (lines.value(0) != "[Trash Info]")
        return false;
    // The order of the two keys does not matter and unknown lines are passed over. Should a key
    // come twice, the last one counts.
    for (const QByteArray& line : lines) {
        if (line.startsWith("Path="))
            info->rawPath = line.mid(5);
        else if (line.startsWith("DeletionDate="))
            info->date = line.mid(13);
    }
    // Decoding yields bytes, not text, so a name that is not UTF-8 comes back exactly and can be
    // compared with the path on disk.
    info->path = QByteArray::fromPercentEncoding(info->rawPath);
    return !info->rawPath.isEmpty() && !info->date.isEmpty();
}

// Only unreserved and path characters stand as themselves.
bool isEscaped(const QByteArray& raw) {
    // A percent sign passes only with two upper-case hex digits after it: "a%20b" matches, while
    // "a b", "50%" and "%e4" do not. A raw byte above 0x7F fails as well, since it becomes a
    // Latin-1 character outside the set.
    static const QRegularExpression ok(
        QStringLiteral("^([A-Za-z0-9\\-._~/!$&'()*+,;=:@]|%[0-9A-F]{2})*$"));
    return ok.match(QString::fromLatin1(raw)).hasMatch();
}

bool isRecentDate(const QByteArray& date) {
    static const QRegularExpression format(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"));
    // The shape is checked before parsing because Qt::ISODate takes other forms too, such as a
    // date alone or a time with an offset.
    if (!format.match(QString::fromLatin1(date)).hasMatch())
        return false;
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(date), Qt::ISODate);
    // Text without an offset is read as local time, so a record written in UTC would fail here
    // wherever the zone differs by two minutes or more. The limit holds in both directions, past
    // and future.
    return when.isValid() && qAbs(when.secsTo(QDateTime::currentDateTime())) < 120;
}

// An entry as a search sees it: a link by what it points to.
TrashItem seen(const QByteArray& path) {
    // Only one level is looked at: contentSeen and inside keep their defaults, even for a folder.
    // A folder is known by device and inode, a file by its size and fingerprint; both carry the
    // time in whole seconds.
    const struct stat st = statOf(path);
    TrashItem item;
    item.path = path;
    item.folder = S_ISDIR(st.st_mode);
    item.mtime = st.st_mtim.tv_sec;
    if (item.folder) {
        item.id = FolderIdentity{quint64(st.st_dev), quint64(st.st_ino)};
    } else {
        item.bytes = st.st_size;
        item.fingerprint = FileFingerprint(st);
    }
    return item;
}

// A folder as a search that read all of it sees it, with what it holds.
TrashItem seenWhole(const QByteArray& path, bool top = true) {
    // Recurses depth first. The top item keeps its full path, while everything inside carries just
    // its own name: below root/old the folder sub is stored as "sub", and its place follows from
    // the nesting in inside.
    TrashItem item = seen(path);
    if (!top)
        item.path = path.mid(path.lastIndexOf('/') + 1);
    if (!item.folder)
        return item;
    // Set for an empty folder too: "read and found empty" has to differ from "not read".
    item.contentSeen = true;
    const QDir dir(QFile::decodeName(path));
    // Hidden and System are needed to have dot files, broken links and special files listed;
    // without them such an entry would be absent from the record although it is in the folder.
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        item.inside.push_back(seenWhole(path + '/' + QFile::encodeName(name), false));
        // The child is complete when its count is added, so the sum covers all depths and includes
        // the folder itself.
        item.entries += item.inside.back().entries;
    }
    return item;
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, and init and cleanup run
// around every row. No row therefore sees what another one left in the trash, which is why the
// cases can check exact counts and names there.
class TestTrashItems : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    // Bytes in the file system's encoding, without a slash at the end; at() adds it. Names that
    // are not valid UTF-8 can be appended unharmed.
    QByteArray m_root;
    // The home trash. init only works out the path and leaves the folder unmade, so the code under
    // test has to create it.
    QByteArray m_trash;

    QByteArray at(const QByteArray& rel) const { return m_root + '/' + rel; }

private slots:
    void init() {
        // Every case starts without ~/.local/share, as on a fresh account.
        const QByteArray home = qgetenv("HOME");
        // Has to come before the removal: a failed QVERIFY leaves init at once, so with a HOME
        // outside the temporary folder nothing is deleted from .local here.
        QVERIFY(home.startsWith(QFile::encodeName(QDir::tempPath())));
        removeTree(home + "/.local");
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // Holds only if XDG_DATA_HOME went away with .local or was never there. Leftovers of an
        // earlier row would spoil the counts of records and the names the trash picks.
        QVERIFY(!exists(dataHome));
        m_trash = dataHome + "/Trash";
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        m_root = QFile::encodeName(m_tmp->path());
    }
    void cleanup() {
        removeTree(m_root);
        m_tmp.reset();
    }
    void cleanupTestCase() { removeTree(qgetenv("HOME") + "/.local"); }

    void movesToHomeTrashWithRecord_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("folder");
        QTest::newRow("file") << QByteArray("plain.txt") << false;
        QTest::newRow("folder with content") << QByteArray("Ordner") << true;
        QTest::newRow("umlauts") << QByteArray("Größe ä.txt") << false;
        QTest::newRow("not UTF-8") << QByteArray("bad\xff\xfe.txt") << false;
        // The name already holds "%20" and a bare percent sign. Both signs have to be escaped
        // themselves, giving "a%20b%2520c%25.txt"; otherwise decoding would turn the literal "%20"
        // into a space and the record would point to another file.
        QTest::newRow("space and percent") << QByteArray("a b%20c%.txt") << false;
        // The space after \xe4 also ends the hex escape, which would otherwise swallow any hex
        // digit that followed.
        QTest::newRow("folder, not UTF-8") << QByteArray("Ordner\xe4 x") << true;
    }
    void movesToHomeTrashWithRecord() {
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        RecordingProgress progress;
        QVERIFY(::mkdir(at("in"), 0755) == 0);
        const QByteArray path = at("in/" + name);
        if (folder) {
            QVERIFY(::mkdir(path, 0755) == 0 && ::mkdir(path + "/sub", 0755) == 0);
            QVERIFY(writeFile(path + "/sub/deep.txt", "deep"));
            QVERIFY(moveFolderToTrash(path, progress));
        } else {
            QVERIFY(writeFile(path, "content"));
            QVERIFY(moveFilesToTrash({path}, progress));
        }

        QVERIFY(!exists(path));
        QVERIFY(progress.failures.isEmpty());
        const QByteArray trashed = m_trash + "/files/" + name;
        if (folder)
            QCOMPARE(readFile(trashed + "/sub/deep.txt"), QByteArray("deep"));
        else
            QCOMPARE(readFile(trashed), QByteArray("content"));
        TrashInfo info;
        QVERIFY(parseTrashInfo(m_trash + "/info/" + name + ".trashinfo", &info));
        // The home trash records the absolute path. A trash on a volume of its own records one
        // relative to the top of that volume, see usesTheVolumesOwnTrash.
        QCOMPARE(info.path, path);
        QVERIFY2(isEscaped(info.rawPath), info.rawPath.constData());
        QVERIFY2(isRecentDate(info.date), info.date.constData());
    }

    void sameNameTwiceGetsTwoPlaces() {
        QList<QByteArray> paths;
        for (const char* dir : {"a", "b"}) {
            QVERIFY(::mkdir(at(dir), 0755) == 0);
            for (const char* name : {"same.txt", "noext"}) {
                paths << at(QByteArray(dir) + '/' + name);
                // Each file holds its own path as content. That ties a trashed file to its record
                // later on, whatever name the trash chose for the second "same.txt" or "noext".
                QVERIFY(writeFile(paths.last(), paths.last()));
            }
        }
        // Sorted so that the list can be compared with the restored paths, which are collected in
        // the order of the record names and sorted as well.
        std::sort(paths.begin(), paths.end());
        QVERIFY(moveFilesToTrash(paths));

        const QList<QByteArray> infos = names(m_trash + "/info");
        QCOMPARE(infos.size(), 4);
        QList<QByteArray> restored;
        for (const QByteArray& infoName : infos) {
            TrashInfo info;
            QVERIFY(parseTrashInfo(m_trash + "/info/" + infoName, &info));
            // The record's name without its ending has to be the name under files/; this pairing
            // is the only link between the two.
            const QByteArray stored = infoName.chopped(int(strlen(".trashinfo")));
            QCOMPARE(readFile(m_trash + "/files/" + stored), info.path);
            restored << info.path;
        }
        std::sort(restored.begin(), restored.end());
        QCOMPARE(restored, paths);
    }

    void usesTheVolumesOwnTrash_data() {
        QTest::addColumn<bool>("sharedTrash");
        QTest::newRow("per-user folder .Trash-uid") << false;
        QTest::newRow("shared sticky .Trash") << true;
    }
    void usesTheVolumesOwnTrash() {
        QFETCH(bool, sharedTrash);
        Mount mount;
        const QByteArray top = at("vol");
        // An empty answer means the volume is mounted. Any text is the reason why it could not be,
        // and skips the row instead of failing it.
        if (const QByteArray why = mount.ext2(at("vol.img"), top); !why.isEmpty())
            QSKIP(why.constData());
        // mkdir cuts its mode by the umask, so chmod is needed to get the full 01777 with the
        // sticky bit.
        if (sharedTrash)
            QVERIFY(::mkdir(top + "/.Trash", 0777) == 0 && ::chmod(top + "/.Trash", 01777) == 0);
        QVERIFY(::mkdir(top + "/sub", 0755) == 0);
        const QByteArray path = top + "/sub/a file%.txt";
        QVERIFY(writeFile(path, "on the volume"));

        QVERIFY(moveFilesToTrash({path}));

        QVERIFY(!exists(path));
        const QByteArray trash = top + (sharedTrash ? "/.Trash/" + QByteArray::number(getuid())
                                                    : "/.Trash-" + QByteArray::number(getuid()));
        QCOMPARE(readFile(trash + "/files/a file%.txt"), QByteArray("on the volume"));
        TrashInfo info;
        QVERIFY(parseTrashInfo(trash + "/info/a file%.txt.trashinfo", &info));
        // Relative to the top of the volume, so the record still fits when the volume is mounted
        // elsewhere. The slash stays as it is, the space becomes %20 and the percent sign %25.
        QCOMPARE(info.rawPath, QByteArray("sub/a%20file%25.txt"));
        QVERIFY(isRecentDate(info.date));
        QVERIFY(!exists(m_trash + "/files/a file%.txt"));
    }

    // Where no trash can be had nothing is deleted for good.
    void withoutTrashNothingIsDeleted_data() {
        QTest::addColumn<bool>("onTmpfs");
        QTest::newRow("home trash blocked by a file") << false;
        QTest::newRow("volume without trash (tmpfs)") << true;
    }
    void withoutTrashNothingIsDeleted() {
        QFETCH(bool, onTmpfs);
        Mount mount;
        QByteArray folder = at("here");
        if (onTmpfs) {
            if (const QByteArray why = mount.tmpfs(folder, "1m"); !why.isEmpty())
                QSKIP(why.constData());
        } else {
            QVERIFY(::mkdir(folder, 0755) == 0);
            // init removed the data folder, so it is made again to hold a plain file named Trash.
            // No files/ or info/ can be created below a file, which leaves the home trash
            // unusable.
            QVERIFY(QDir().mkpath(QFile::decodeName(qgetenv("XDG_DATA_HOME"))));
            QVERIFY(writeFile(m_trash, "not a folder"));
        }
        const QByteArray file = folder + "/keep.txt";
        const QByteArray dir = folder + "/keepdir";
        QVERIFY(writeFile(file, "keep"));
        QVERIFY(::mkdir(dir, 0755) == 0 && writeFile(dir + "/inner.txt", "inner"));
        RecordingProgress progress;

        QVERIFY(!moveFilesToTrash({file}, progress));
        QCOMPARE(progress.failedPaths(), QList<QByteArray>{file});
        QVERIFY(!progress.failures.first().reason.isEmpty());
        QVERIFY(!moveFolderToTrash(dir, progress));
        // Lists the folder alone although the same recorder served the call before: the failures
        // of one run do not carry over into the next.
        QCOMPARE(progress.failedPaths(), QList<QByteArray>{dir});

        QCOMPARE(readFile(file), QByteArray("keep"));
        QCOMPARE(readFile(dir + "/inner.txt"), QByteArray("inner"));
    }

    // Below the root no link is followed: a link put where a folder was
    // leads the trash command nowhere else.
    void noLinkFollowedBelowTheRoot() {
        QVERIFY(::mkdir(at("root"), 0755) == 0 && ::mkdir(at("elsewhere"), 0755) == 0);
        QVERIFY(writeFile(at("elsewhere/victim.conf"), "keep"));
        QVERIFY(::symlink(at("elsewhere").constData(), at("root/zzz").constData()) == 0);
        QVERIFY(::mkdir(at("root/real"), 0755) == 0 && writeFile(at("root/real/x.txt"), "x"));
        RecordingProgress progress;

        // False because of the path through the link zzz, yet x.txt still goes: one refused path
        // does not stop the others. The third argument names the root below which links are
        // refused.
        QVERIFY(!moveFilesToTrash({at("root/zzz/victim.conf"), at("root/real/x.txt")}, progress,
                                  at("root")));

        QCOMPARE(readFile(at("elsewhere/victim.conf")), QByteArray("keep"));
        QVERIFY(!exists(at("root/real/x.txt")));
        // The root itself may be a link.
        QVERIFY(::symlink(at("root").constData(), at("root-link").constData()) == 0);
        QVERIFY(writeFile(at("root/real/y.txt"), "y"));
        // The same real file is reached through root-link this time, and the call succeeds: the
        // ban on links starts below the root and does not cover the root itself.
        QVERIFY(moveFilesToTrash({at("root-link/real/y.txt")}, progress, at("root-link")));
        QVERIFY(!exists(at("root/real/y.txt")));
    }

    void missingPathIsReportedOthersGo() {
        QVERIFY(writeFile(at("1.txt"), "1"));
        QVERIFY(writeFile(at("3.txt"), "3"));
        RecordingProgress progress;

        QVERIFY(!moveFilesToTrash({at("1.txt"), at("2.txt"), at("3.txt")}, progress));

        QVERIFY(!exists(at("1.txt")) && !exists(at("3.txt")));
        QCOMPARE(progress.failedPaths(), QList<QByteArray>{at("2.txt")});
        QCOMPARE(progress.beginFiles, 3);
        // The missing file counts as a step too, so progress reaches the announced three.
        QCOMPARE(progress.steps.size(), 3);
        QCOMPARE(names(m_trash + "/files").size(), 2);
    }

    void emptyListAndEmptyPath() {
        RecordingProgress progress;
        QVERIFY(moveFilesToTrash({}, progress));
        // An empty list is a success that does not even begin the progress.
        QCOMPARE(progress.begins, 0);
        // An empty path must not be taken for the current folder.
        const QString saved = QDir::currentPath();
        // Should an empty path be taken for the current folder after all, it would hit this
        // temporary folder, and the loss of stay.txt would show it.
        QVERIFY(QDir::setCurrent(m_tmp->path()));
        QVERIFY(writeFile(at("stay.txt"), "stay"));
        const bool trashed = moveFolderToTrash(QByteArray(), progress);
        // Restored before the checks, because a failing QVERIFY returns at once and would leave
        // later cases in a folder that cleanup removes.
        QDir::setCurrent(saved);
        QVERIFY(!trashed);
        QCOMPARE(readFile(at("stay.txt")), QByteArray("stay"));
    }

    // A mirror's trash: each entry goes as the search saw it, or stays where
    // it is and is reported when it changed since; nothing is reached
    // through a link below the root.
    void trashItemsOnlyAsSeen_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("moved");
        QTest::newRow("file as seen") << "none" << true;
        // The text matters to the case below: its ending "folder" asks for a folder, and as it
        // equals none of the named changes, nothing is altered.
        QTest::newRow("folder as seen") << "none, folder" << true;
        QTest::newRow("file rewritten") << "rewrite" << false;
        QTest::newRow("file touched") << "touch" << false;
        QTest::newRow("file replaced, same size and time") << "replace" << false;
        QTest::newRow("folder gained an entry") << "add to folder" << false;
        QTest::newRow("folder replaced") << "replace folder" << false;
        QTest::newRow("a link where a folder was") << "link" << false;
        QTest::newRow("gone") << "remove" << false;
    }
    void trashItemsOnlyAsSeen() {
        QFETCH(QString, change);
        QFETCH(bool, moved);
        // The ending of the change picks the kind of entry: "none, folder", "add to folder" and
        // "replace folder" work on a folder, the other rows on a file.
        const bool folder = change.endsWith("folder");
        QVERIFY(::mkdir(at("root"), 0755) == 0 && ::mkdir(at("root/in"), 0755) == 0);
        QVERIFY(::mkdir(at("elsewhere"), 0755) == 0 && ::mkdir(at("elsewhere/in"), 0755) == 0);
        const QByteArray path = at(folder ? "root/in/old" : "root/in/old.txt");
        if (folder) {
            QVERIFY(::mkdir(path, 0755) == 0);
            QVERIFY(writeFile(path + "/deep.txt", "deep"));
        } else {
            QVERIFY(writeFile(path, "old version"));
        }
        // Comes after deep.txt is written, since creating an entry sets the folder's own time to
        // now. The fixed time lets the later steps put back exactly the same value.
        QVERIFY(setTimes(path, 1'600'000'000, 0));
        QVERIFY(writeFile(at("elsewhere/in/old.txt"), "not below the root"));
        TrashPlan plan;
        plan.root = at("root");
        plan.rootSeen = seen(plan.root).id;
        // Taken before the change below; taken afterwards, the plan would describe the altered
        // entry and there would be nothing to refuse.
        plan.items = {seen(path)};

        if (change == "rewrite") {
            QVERIFY(writeFile(path, "a new version"));
        } else if (change == "touch") {
            QVERIFY(setTimes(path, 1'600'000'100, 0));
        } else if (change == "replace") {
            // "new version" is 11 bytes long like "old version", and the next line restores the
            // time. Size and time therefore agree with the plan, and comparing those two would not
            // reveal the replacement.
            QVERIFY(::unlink(path) == 0 && writeFile(path, "new version"));
            QVERIFY(setTimes(path, 1'600'000'000, 0));
        } else if (change == "add to folder") {
            QVERIFY(writeFile(path + "/new.txt", "saved since"));
        } else if (change == "replace folder") {
            // The old folder is renamed and not deleted: while it exists its inode number cannot
            // be given to the new one, so the two identities are sure to differ although path and
            // time agree.
            QVERIFY(::rename(path, at("root/moved")) == 0 && ::mkdir(path, 0755) == 0);
            QVERIFY(setTimes(path, 1'600'000'000, 0));
        } else if (change == "link") {
            QVERIFY(::rename(at("root/in"), at("root/in-was")) == 0);
            // From here on the planned path leads through the link to elsewhere/in/old.txt, a real
            // file with the planned time. The parent folder has to be recognised as a link for the
            // right reason to be reported.
            QVERIFY(::symlink(at("elsewhere/in").constData(), at("root/in").constData()) == 0);
            QVERIFY(setTimes(at("elsewhere/in/old.txt"), 1'600'000'000, 0));
        } else if (change == "remove") {
            QVERIFY(::unlink(path) == 0);
        }

        RecordingProgress progress;
        QCOMPARE(moveItemsToTrash(plan, progress), moved);
        // Begin and finish are told for a refused entry as well, so a progress display is closed
        // either way.
        QCOMPARE(progress.beginFiles, 1);
        QCOMPARE(progress.finishes, 1);
        const QByteArray name = folder ? "old" : "old.txt";
        QCOMPARE(exists(m_trash + "/files/" + name), moved);
        QCOMPARE(readFile(at("elsewhere/in/old.txt")), QByteArray("not below the root"));
        if (moved) {
            QVERIFY(!exists(path));
            QVERIFY(progress.failures.isEmpty());
            TrashInfo info;
            QVERIFY(parseTrashInfo(m_trash + "/info/" + name + ".trashinfo", &info));
            QCOMPARE(info.path, path);
            return;
        }
        QCOMPARE(progress.failedPaths(), QList<QByteArray>{path});
        // A file that is gone gets the same reason as one that was altered. Only the link has a
        // reason of its own.
        QCOMPARE(progress.failures[0].reason, change == "link"
                                                  ? CopyReason::linkInTarget()
                                                  : CopyReason::targetChangedSinceSearch());
        // Left out for "remove", where nothing remains, and for "link", where the path now leads
        // to the file outside the root, whose content is checked above.
        if (change != "remove" && change != "link")
            QVERIFY(exists(path));
    }

    // A folder read whole goes whole only while nothing in it changed, at
    // any depth; else what is unchanged goes, piece by piece, and what
    // changed or came since stays, listed with each folder that held it.
    void folderGoesWholeOnlyAsSeen_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArrayList>("stays");   // listed below old/, besides its folders
        QTest::addColumn<QByteArrayList>("trashed"); // names in the trash's files/
        QTest::newRow("none") << "none" << QByteArrayList() << QByteArrayList{"old"};
        // The three known files are unchanged and go one by one. Only new.txt keeps its folders
        // from going.
        QTest::newRow("a file added two levels down") << "add" << QByteArrayList{"sub/deep/new.txt"}
                                                      << QByteArrayList{"a.txt", "b.txt", "c.txt"};
        QTest::newRow("a file edited two levels down")
            << "edit" << QByteArrayList{"sub/deep/c.txt"} << QByteArrayList{"a.txt", "b.txt"};
        // Another folder is not looked into: it stays with all it holds.
        QTest::newRow("a folder put in place of another")
            << "replace" << QByteArrayList() << QByteArrayList{"a.txt", "b.txt"};
    }
    void folderGoesWholeOnlyAsSeen() {
        QFETCH(QString, change);
        QFETCH(QByteArrayList, stays);
        QFETCH(QByteArrayList, trashed);
        for (const char* d : {"root", "root/old", "root/old/sub", "root/old/sub/deep"})
            QVERIFY(::mkdir(at(d), 0755) == 0);
        // Each file holds its own relative path, so the content found in the trash shows which
        // file it was.
        for (const char* f : {"root/old/a.txt", "root/old/sub/b.txt", "root/old/sub/deep/c.txt"})
            QVERIFY(writeFile(at(f), f) && setTimes(at(f), 1'600'000'000, 0));
        TrashPlan plan;
        plan.root = at("root");
        plan.rootSeen = seen(plan.root).id;
        plan.items = {seenWhole(at("root/old"))};
        // Six entries: old, a.txt, sub, b.txt, deep and c.txt. The folder at the top counts as one
        // of them.
        QCOMPARE(plan.items[0].entries, 6);

        if (change == "add") {
            QVERIFY(writeFile(at("root/old/sub/deep/new.txt"), "saved since"));
        } else if (change == "edit") {
            QVERIFY(writeFile(at("root/old/sub/deep/c.txt"), "edited since"));
        } else if (change == "replace") {
            // Another folder of the same name and time, with the same file.
            QVERIFY(::rename(at("root/old/sub/deep"), at("root/deep-was")) == 0);
            QVERIFY(::mkdir(at("root/old/sub/deep"), 0755) == 0);
            QVERIFY(::rename(at("root/deep-was/c.txt"), at("root/old/sub/deep/c.txt")) == 0);
            const struct stat was = statOf(at("root/deep-was"));
            QVERIFY(setTimes(at("root/old/sub/deep"), was.st_mtim.tv_sec, 0));
        }

        RecordingProgress progress;
        QCOMPARE(moveItemsToTrash(plan, progress), change == "none");
        QByteArrayList inTrash;
        for (const QString& n : QDir(QFile::decodeName(m_trash + "/files"))
                                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            inTrash << QFile::encodeName(n);
        // Compared in order: entryList sorts by name by default, and the expected lists are
        // written that way.
        QCOMPARE(inTrash, trashed);
        if (change == "none") {
            QVERIFY(progress.failures.isEmpty());
            QVERIFY(!exists(at("root/old")));
            QCOMPARE(readFile(m_trash + "/files/old/sub/deep/c.txt"),
                     QByteArray("root/old/sub/deep/c.txt"));
            return;
        }
        QList<QByteArray> failed;
        for (const QByteArray& rel : stays) {
            QVERIFY2(exists(at("root/old/" + rel)), rel.constData());
            failed << at("root/old/" + rel);
        }
        // The folders left standing are reported after what they hold, the deepest first, because
        // whether a folder can go is known only once its content has been dealt with.
        failed << at("root/old/sub/deep") << at("root/old/sub") << at("root/old");
        QCOMPARE(progress.failedPaths(), failed);
        // In the "add" row c.txt was unchanged and went to the trash. When edited, or inside a
        // folder that took another's place, it stays.
        QVERIFY(exists(at("root/old/sub/deep/c.txt")) == (change != "add"));
        for (const OperationFailure& f : progress.failures)
            QCOMPARE(f.reason, CopyReason::targetChangedSinceSearch());
        // Each piece keeps its own original path.
        TrashInfo info;
        QVERIFY(parseTrashInfo(m_trash + "/info/b.txt.trashinfo", &info));
        // b.txt was not touched in any of the three rows and is trashed by itself, so its record
        // has to name its full old place and not one relative to the folder old.
        QCOMPARE(info.path, at("root/old/sub/b.txt"));
    }

    // Another folder where the root was (a medium replaced): nothing is
    // taken from it, every entry is reported.
    void trashItemsNotFromAnotherRoot() {
        QVERIFY(::mkdir(at("root"), 0755) == 0);
        QVERIFY(writeFile(at("root/a.txt"), "a") && writeFile(at("root/b.txt"), "b"));
        TrashPlan plan;
        plan.root = at("root");
        plan.rootSeen = seen(plan.root).id;
        plan.items = {seen(at("root/a.txt")), seen(at("root/b.txt"))};
        // The first root lives on as "was", so the new folder is bound to have another inode. The
        // files are then moved back in and keep their own inode, size and time: the identity of
        // the root is what gives the exchange away.
        QVERIFY(::rename(at("root"), at("was")) == 0 && ::mkdir(at("root"), 0755) == 0);
        QVERIFY(::rename(at("was/a.txt"), at("root/a.txt")) == 0);
        QVERIFY(::rename(at("was/b.txt"), at("root/b.txt")) == 0);

        RecordingProgress progress;
        QVERIFY(!moveItemsToTrash(plan, progress));
        QCOMPARE(progress.failedPaths(), (QList<QByteArray>{at("root/a.txt"), at("root/b.txt")}));
        for (const OperationFailure& f : progress.failures)
            QCOMPARE(f.reason, CopyReason::targetRootGone());
        QVERIFY(exists(at("root/a.txt")) && exists(at("root/b.txt")));
        // Not even the trash folder is made, so the root is checked before anything is prepared
        // for the move.
        QVERIFY(!exists(m_trash + "/files"));
    }
    // A name of 246 to 255 bytes goes to the trash all the same, moved or
    // kept as an old version: the trash shortens its own name (never within
    // a character), the record keeps the whole path.
    void longNamesGoToTheTrash_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("replaced"); // kept as an old version, else moved
        // The shortest name that needs shortening. A file name may have 255 bytes and ".trashinfo"
        // takes 10, so 245 bytes still fit while 246 would give 256.
        QTest::newRow("246 bytes, moved") << QByteArray(246, 'n') << false;
        QTest::newRow("255 bytes, moved") << QByteArray(251, 'n') + ".txt" << false;
        // One byte and 127 characters of two bytes make 255. The leading x shifts the characters
        // to odd offsets, so a cut at an even length, such as 244, would split one.
        QTest::newRow("255 bytes of umlauts, moved")
            << QByteArray("x") + QString(127, u'ä').toUtf8() << false;
        QTest::newRow("250 bytes, replaced") << QByteArray(250, 'r') << true;
        QTest::newRow("255 bytes, replaced") << QByteArray(255, 'r') << true;
    }
    void longNamesGoToTheTrash() {
        QFETCH(QByteArray, name);
        QFETCH(bool, replaced);
        QVERIFY(::mkdir(at("in"), 0755) == 0);
        const QByteArray path = at("in/" + name);
        QVERIFY(writeFile(path, "the old one"));
        RecordingProgress progress;
        if (replaced) {
            QVERIFY(::mkdir(at("src"), 0755) == 0);
            QVERIFY(writeFile(at("src/" + name), "the new one"));
            QVERIFY(setTimes(path, 1'600'000'000, 0));
            CopyPlan plan;
            plan.targetRoot = at("in");
            plan.items.append({at("src/" + name), path, CopyItem::TargetPresent});
            // The copy replaces the target under default rules, and the checks below expect its
            // old content in the trash under a shortened name, just as for a plain move.
            QVERIFY(copyItems(plan, CopyRules{}, progress));
            QCOMPARE(readFile(path), QByteArray("the new one"));
        } else {
            QVERIFY(moveFilesToTrash({path}, progress));
            QVERIFY(!exists(path));
        }
        QVERIFY(progress.failures.isEmpty());
        const QList<QByteArray> infos = names(m_trash + "/info");
        QCOMPARE(infos.size(), 1);
        TrashInfo info;
        QVERIFY(parseTrashInfo(m_trash + "/info/" + infos[0], &info));
        QCOMPARE(info.path, path);
        const QByteArray stored = infos[0].chopped(int(strlen(".trashinfo")));
        QVERIFY(stored.size() < name.size());
        // Shortening drops bytes from the end and adds nothing, so the row with 251 letters and
        // ".txt" loses its ending in the trash. The full name survives in the record.
        QVERIFY(name.startsWith(stored));
        // A character cut in half would decode to the replacement character and encode to other
        // bytes: a lone C3 would come back as EF BF BD.
        QVERIFY(QString::fromUtf8(stored).toUtf8() == stored);
        QCOMPARE(readFile(m_trash + "/files/" + stored), QByteArray("the old one"));
    }

    // The desktop's tools restore such a file from its record.
    void longNamesRestoredByOtherTools_data() {
        QTest::addColumn<QString>("tool");
        QTest::newRow("trash-cli") << "trash-cli";
        QTest::newRow("gio") << "gio";
    }
    void longNamesRestoredByOtherTools() {
        QFETCH(QString, tool);
        QVERIFY(::mkdir(at("in"), 0755) == 0);
        // 254 bytes, too long for a record under the full name, so both tools have to take the
        // original name from the record's path.
        const QByteArray path = at("in/" + QByteArray(250, 'g') + ".txt");
        QVERIFY(writeFile(path, "restore me"));
        QVERIFY(moveFilesToTrash({path}));
        const QList<QByteArray> infos = names(m_trash + "/info");
        QCOMPARE(infos.size(), 1);
        const QByteArray stored = infos[0].chopped(int(strlen(".trashinfo")));
        QProcess p;
        // Error output joins the normal output, so the search for "not supported" and the failure
        // message cover both.
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (tool == "trash-cli") {
            p.start(QStringLiteral("trash-restore"), {QFile::decodeName(at("in"))});
            if (!p.waitForStarted())
                QSKIP("trash-restore is missing (trash-cli)");
            // trash-restore lists what was trashed from the given folder and asks for a number.
            // There is one file, so 0 picks it; closing the channel afterwards keeps the tool from
            // waiting for more input.
            p.write("0\n");
            p.closeWriteChannel();
        } else {
            // gio reaches the trash through gvfs, which needs a session bus.
            p.start(QStringLiteral("dbus-run-session"),
                    {QStringLiteral("--"), QStringLiteral("gio"), QStringLiteral("trash"),
                     QStringLiteral("--restore"),
                     QStringLiteral("trash:///") + QString::fromLatin1(stored)});
            if (!p.waitForStarted())
                QSKIP("dbus-run-session is missing (dbus-bin)");
        }
        QVERIFY(p.waitForFinished(60000));
        const QByteArray out = p.readAll();
        // Without gvfs (or the tool) there is nothing to try.
        if (!exists(path) && (out.contains("not supported") || p.exitCode() == 127))
            QSKIP(qPrintable(tool + " cannot restore here: " + QString::fromLocal8Bit(out)));
        QVERIFY2(exists(path), out.constData());
        QCOMPARE(readFile(path), QByteArray("restore me"));
        // Restoring has to move the file out of the trash; a copy left behind would fail here.
        QVERIFY(!exists(m_trash + "/files/" + stored));
    }
};

OVN_TEST_MAIN_CORE(TestTrashItems)
#include "tst_trashitems.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "CopyFiles.h"
#include "FileFixture.h"
#include "RecordingProgress.h"
#include "TestEnv.h"
#include "base/OvnError.h"
#include "catalogue/FileFingerprint.h"
#include "catalogue/ServerFileSystem.h"
#include "fileops/CopyOutcome.h"
#include "fileops/CopyReason.h"
#include "fileops/CopyStream.h"
#include "fileops/FileOperations.h"
#include "fileops/ParallelCopy.h"
#include "fs/CopyTemporary.h"
#include "fs/TemporaryName.h"

#include <QProcess>
#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace fixture;

namespace {

// Stands in for a copy that is killed half-way: the process ends at the
// first progress report from inside a file.
class KillAtFirstTick : public OperationProgress {
public:
    void begin(int, qint64) override {}
    // A step with 0 bytes comes before any content is copied, so the first one above 0 falls
    // inside the file when the plan holds a single file. SIGKILL cannot be caught: no destructor
    // and no clean-up code of the copy gets to run.
    bool step(int, qint64 bytesDone, const QByteArray&) override {
        if (bytesDone > 0)
            ::raise(SIGKILL);
        return true;
    }
    void finished(const OperationFailures&, bool) override {}
};

// True where the file system holds files without a name (O_TMPFILE).
bool nameless(const QByteArray& folder) {
    // O_TMPFILE takes the folder, not a file name, and makes a file without any entry in it.
    // Closing it frees the file, so the probe leaves nothing in the folder that a later look for
    // leftovers could find.
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Overwrites bytes in place without O_TRUNC. As long as the data lies within the file, its length
// and inode stay as they were, so the size cannot give the change away.
bool rewriteAt(const QByteArray& path, off_t offset, const QByteArray& data) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::pwrite(fd, data.constData(), size_t(data.size()), offset) ==
                                   ssize_t(data.size());
    return ::close(fd) == 0 && ok;
}

} // namespace

// QtTest calls init() and cleanup() around each test function and each of its data rows, so every
// run starts with an empty m_root. A test builds its files there, runs copyFiles, copyItems or a
// CopyStream, and then holds the disk, the leftover temporaries and the calls recorded by
// RecordingProgress against what it expects.
class TestCopyItems : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    // The temporary folder as bytes; at() appends names to it that need not be valid UTF-8.
    QByteArray m_root;

    QByteArray at(const QByteArray& rel) const { return m_root + '/' + rel; }
    // A copy into the test's folder, one file at a time: what a test does
    // at the step of the next file then falls between a file's copy and its
    // rename, and a large file is told while it is copied.
    CopyPlan planOf(const QList<CopyItem>& items) const {
        CopyPlan plan;
        plan.targetRoot = m_root;
        plan.items = items;
        plan.filesAtOnce = 1;
        return plan;
    }
    // What copyFiles does, one file at a time.
    bool copyOneAtATime(const QList<QByteArray>& sources, const QList<QByteArray>& targets,
                        OperationProgress& progress) const {
        // Pairs the lists by index and runs over the sources, so targets must be at least as long.
        // The items carry no record of what a search saw of the target.
        QList<CopyItem> items;
        for (qsizetype i = 0; i < sources.size(); ++i)
            items.append({sources[i], targets[i], CopyItem::TargetPresent});
        // The two flags allow a newer and a write-protected target to be replaced, so neither the
        // target's time nor its mode refuses a file here.
        return copyItems(planOf(items), CopyRules{true, true}, progress);
    }

private slots:
    void init() {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        m_root = QFile::encodeName(m_tmp->path());
    }
    void cleanup() {
        // Must run before m_tmp is reset: afterwards QTemporaryDir has only its own removal, which
        // leaves names behind that are not UTF-8.
        removeTree(m_root);
        m_tmp.reset();
    }

    void copiesIntoFolderThatDoesNotExist() {
        RecordingProgress progress;
        QVERIFY(writeFile(at("x.txt"), "inhalt"));
        // None of the three folders B, new and deeper exists, so the copy has to make the whole
        // chain, not just the last one.
        const QByteArray target = at("B/new/deeper/x.txt");
        QVERIFY(copyFiles({at("x.txt")}, {target}, progress));
        QCOMPARE(readFile(target), QByteArray("inhalt"));
        QVERIFY(progress.failures.isEmpty());
        QCOMPARE(progress.finishes, 1);
    }

    // The nanoseconds cover both ends of their range, 0 and 999999999. In the last row the seconds
    // are negative: -31536000 is 365 days before 1970, and the 500000001 ns are added to that,
    // which a copy that rounds or negates them would get wrong.
    void replacesTargetKeepingTimeAndMode_data() {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<qint64>("sec");
        QTest::addColumn<long>("nsec");
        QTest::newRow("ordinary") << 0644u << qint64(1700000000) << 123456789L;
        QTest::newRow("read-only") << 0444u << qint64(946684800) << 999999999L;
        QTest::newRow("executable, whole second") << 0750u << qint64(1234567890) << 0L;
        QTest::newRow("before 1970") << 0600u << qint64(-31536000) << 500000001L;
    }
    void replacesTargetKeepingTimeAndMode() {
        QFETCH(uint, mode);
        QFETCH(qint64, sec);
        QFETCH(long, nsec);
        RecordingProgress progress;
        const QByteArray source = at("src/data.bin");
        const QByteArray target = at("dst/data.bin");
        QVERIFY(::mkdir(at("src"), 0755) == 0 && ::mkdir(at("dst"), 0755) == 0);
        const QByteArray data = pattern(100000, 'a');
        QVERIFY(writeFile(source, data, mode));
        QVERIFY(setTimes(source, sec, nsec));
        // The old target is the new content with a text in front and therefore longer. A copy that
        // wrote over it without cutting it off would leave a tail, and readFile() below would
        // return too much.
        QVERIFY(writeFile(target, "an older and longer text than anything else" + data, 0600));

        QVERIFY(copyFiles({source}, {target}, progress));

        QCOMPARE(readFile(target), data);
        const struct stat s = statOf(source);
        const struct stat t = statOf(target);
        QCOMPARE(qint64(t.st_mtim.tv_sec), qint64(s.st_mtim.tv_sec));
        QCOMPARE(long(t.st_mtim.tv_nsec), long(s.st_mtim.tv_nsec));
        // The mask 07777 drops the file type and keeps the permission bits with setuid, setgid and
        // sticky, so the whole mode is compared and not only the nine usual bits.
        QCOMPARE(uint(t.st_mode & 07777), mode);
        QCOMPARE(leftoverTemps(at("dst")), QList<QByteArray>());
        QVERIFY(progress.failures.isEmpty());
    }

    void copiesNamesAsTheirBytes_data() {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("umlauts") << QByteArray("Ordner äöü") << QByteArray("Größe ß.txt");
        // The bytes \xff and \xfe occur nowhere in valid UTF-8, and \xe4 at the end of a name is
        // the start of a sequence that never comes. A way through QString would replace them, and
        // the target would get another name.
        QTest::newRow("not UTF-8") << QByteArray("Ordner\xe4") << QByteArray("bad\xff\xfe name");
    }
    void copiesNamesAsTheirBytes() {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, name);
        QVERIFY(::mkdir(at(folder), 0755) == 0);
        const QByteArray source = at(folder + '/' + name);
        QVERIFY(writeFile(source, name));
        const QByteArray targetFolder = at("copy/" + folder);
        // The folder "copy" does not exist either, so the odd bytes must survive in the folder the
        // copy makes as well as in the file name.
        QVERIFY(copyFiles({source}, {targetFolder + '/' + name}));
        QCOMPARE(names(targetFolder), QList<QByteArray>{name});
        QCOMPARE(readFile(targetFolder + '/' + name), name);
    }

    void copiesToAnotherFileSystem() {
        Mount mount;
        // Mounting needs rights an ordinary user lacks; the text then becomes the reason for the
        // skip.
        if (const QByteArray why = mount.tmpfs(at("mnt"), "1m"); !why.isEmpty())
            QSKIP(why.constData());
        const QByteArray source = at("s.txt");
        QVERIFY(writeFile(source, pattern(30000, 'q'), 0640));
        QVERIFY(setTimes(source, 1600000000, 987654321));
        // A rename cannot cross file systems, so the content must first be written on the tmpfs
        // itself. The folder "sub" is missing there and has to be made on that side too.
        const QByteArray target = at("mnt/sub/s.txt");
        QVERIFY(copyFiles({source}, {target}));
        QCOMPARE(readFile(target), pattern(30000, 'q'));
        QCOMPARE(long(statOf(target).st_mtim.tv_nsec), 987654321L);
        QCOMPARE(uint(statOf(target).st_mode & 07777), 0640u);
    }

    // Faults that stop root too: a full file system, and the file size limit.
    void failureHalfWayKeepsOldTarget_data() {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("file system full") << true;
        QTest::newRow("file size limit") << false;
    }
    // Makes the copy fail after part of the content was written, by one of two ways, and then
    // checks that the old target is whole, that no temporary is left and that the one failure
    // names the target.
    void failureHalfWayKeepsOldTarget() {
        QFETCH(bool, fullDisk);
        Mount mount;
        QByteArray folder = at("dst");
        if (fullDisk) {
            // The old target's 4000 bytes fit into the 64 KiB, the 256 KiB of the source do not,
            // so the write runs out of space part of the way through.
            if (const QByteArray why = mount.tmpfs(at("mnt"), "64k"); !why.isEmpty())
                QSKIP(why.constData());
            folder = at("mnt");
        } else {
            QVERIFY(::mkdir(folder, 0755) == 0);
        }
        const QByteArray source = at("big.bin");
        const QByteArray target = folder + "/big.bin";
        const QByteArray old = pattern(4000, 'o');
        QVERIFY(writeFile(source, pattern(256 * 1024, 'n')));
        QVERIFY(writeFile(target, old));
        RecordingProgress progress;

        bool copied = true;
        if (fullDisk) {
            copied = copyFiles({source}, {target}, progress);
        } else {
            struct rlimit saved;
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
            // Going over RLIMIT_FSIZE sends SIGXFSZ, which ends the process by default. Ignored,
            // the signal leaves the write to fail with EFBIG, which the copy can report like any
            // other error.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limited = saved;
            // A quarter of the source's size. Only the soft limit is lowered, so it can be raised
            // again without privileges; source and old target were written before it applies.
            limited.rlim_cur = 64 * 1024;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
            // The result is only stored here and checked after the limit and the handler are back.
            // A check that returned in between would leave both in force for the tests that
            // follow.
            copied = copyFiles({source}, {target}, progress);
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        }

        QVERIFY(!copied);
        QCOMPARE(readFile(target), old);
        QCOMPARE(leftoverTemps(folder), QList<QByteArray>());
        // A fault in writing is reported under the target's path; a fault of the source, as in
        // vanishedSourceIsReportedOthersArrive, is reported under the source's.
        QCOMPARE(progress.failedPaths(), QList<QByteArray>{target});
        QVERIFY(!progress.failures.first().reason.isEmpty());
    }

    // Each row names the target that has to be refused and the file that would be lost if the copy
    // cleared the way for it: the content of a folder, or the plain file standing where a folder
    // is needed.
    void refusesTargetThatCannotBeAFile_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("mustStay");
        QTest::newRow("target is a folder")
            << QByteArray("t/folder") << QByteArray("t/folder/inner.txt");
        QTest::newRow("folder of target is a file")
            << QByteArray("t/plain.txt/sub/x") << QByteArray("t/plain.txt");
    }
    void refusesTargetThatCannotBeAFile() {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, mustStay);
        QVERIFY(::mkdir(at("t"), 0755) == 0 && ::mkdir(at("t/folder"), 0755) == 0);
        QVERIFY(writeFile(at("t/folder/inner.txt"), "inner"));
        QVERIFY(writeFile(at("t/plain.txt"), "plain"));
        QVERIFY(writeFile(at("a.txt"), "a"));
        QVERIFY(writeFile(at("b.txt"), "b"));
        RecordingProgress progress;

        // The second file has a target that works. It shows that the refusal of the first does not
        // stop the rest, although the call as a whole returns false.
        QVERIFY(!copyFiles({at("a.txt"), at("b.txt")}, {at(target), at("t/b.txt")}, progress));

        QCOMPARE(progress.failedPaths(), QList<QByteArray>{at(target)});
        QVERIFY(!progress.failures.first().reason.isEmpty());
        const QByteArray stays = readFile(at(mustStay));
        // Which of the two texts it is depends on the row; "<missing>" from readFile() would match
        // neither.
        QVERIFY(stays == "inner" || stays == "plain");
        QVERIFY(isFolder(at("t/folder")));
        QCOMPARE(readFile(at("t/b.txt")), QByteArray("b"));
        QCOMPARE(leftoverTemps(at("t")), QList<QByteArray>());
    }

    // A target folder that goes away while the copy runs is made again: each
    // file still arrives at its own path, nothing lands in the moved folder.
    void folderRemovedMidwayIsMadeAgain() {
        QVERIFY(writeFile(at("a.txt"), "a"));
        QVERIFY(writeFile(at("b.txt"), "b"));
        RecordingProgress progress;
        bool moved = false;
        progress.beforeStep = [&](int filesDone) {
            // The step with one file done comes before b.txt. The flag keeps the hook from
            // renaming the folder once more after the copy has made "c" again.
            if (filesDone == 1 && !moved)
                moved = ::rename(at("c"), at("moved")) == 0;
        };

        // The result is not checked, because what becomes of a.txt is left open: its folder moved
        // while the file was under way. The checks below are about b.txt, and about no temporary
        // staying in the moved folder.
        copyOneAtATime({at("a.txt"), at("b.txt")}, {at("c/a.txt"), at("c/b.txt")}, progress);

        QVERIFY(moved);
        QCOMPARE(readFile(at("c/b.txt")), QByteArray("b"));
        QVERIFY(!progress.failedPaths().contains(at("c/b.txt")));
        QVERIFY(!exists(at("moved/b.txt")));
        QCOMPARE(leftoverTemps(at("moved")), QList<QByteArray>());
    }

    // Folders made or filled by a copy get their source folders' times once
    // their files are in place; a folder the copy did not touch keeps its own.
    void foldersTakeTheirSourcesTimes() {
        // Parents stand before their children in the list, since mkdir makes one level at a time.
        for (const char* d : {"L", "L/new", "L/new/deep", "L/filled", "R", "R/filled", "R/equal"})
            QVERIFY(::mkdir(at(d), 0755) == 0);
        QVERIFY(writeFile(at("L/new/deep/x.txt"), "x"));
        QVERIFY(writeFile(at("L/filled/y.txt"), "y"));
        QVERIFY(writeFile(at("L/top.txt"), "top"));
        const QList<std::pair<QByteArray, qint64>> times{
            {"L/new/deep", 1500000000}, {"L/new", 1500000100},    {"L/filled", 1500000200},
            {"L", 1500000300},          {"R/filled", 1400000000}, {"R/equal", 1400000100}};
        // Comes after all files are written, because making an entry in a folder changes that
        // folder's modification time and would undo what was set.
        for (const auto& [folder, t] : times)
            QVERIFY(setTimes(at(folder), t, 0));
        // Both roots are given here, so that a folder such as R/new/deep has its counterpart
        // L/new/deep to take the time from.
        CopyPlan plan;
        plan.sourceRoot = at("L");
        plan.targetRoot = at("R");
        for (const char* rel : {"new/deep/x.txt", "filled/y.txt", "top.txt"})
            plan.items.append(
                {at("L/" + QByteArray(rel)), at("R/" + QByteArray(rel)), CopyItem::TargetAbsent});

        QVERIFY(copyItems(plan, CopyRules{}));

        // R/new and R/new/deep are made by the copy, R/filled and R receive a file: all four show
        // the times of L. R/equal gets no file and keeps its 1400000100. R/filled going from
        // 1400000000 to 1500000200 shows that a folder that was already there is treated alike.
        for (const auto& [target, t] :
             QList<std::pair<QByteArray, qint64>>{{"R/new/deep", 1500000000},
                                                  {"R/new", 1500000100},
                                                  {"R/filled", 1500000200},
                                                  {"R", 1500000300},
                                                  {"R/equal", 1400000100}})
            QCOMPARE(qint64(statOf(at(target)).st_mtim.tv_sec), t);
    }

    void vanishedSourceIsReportedOthersArrive() {
        QVERIFY(writeFile(at("one.txt"), "1"));
        QVERIFY(writeFile(at("three.txt"), "333"));
        RecordingProgress progress;

        // two.txt was never written, so the middle item fails while one file before it and one
        // after it must arrive.
        QVERIFY(!copyFiles({at("one.txt"), at("two.txt"), at("three.txt")},
                           {at("o/one.txt"), at("o/two.txt"), at("o/three.txt")}, progress));

        QCOMPARE(readFile(at("o/one.txt")), QByteArray("1"));
        QCOMPARE(readFile(at("o/three.txt")), QByteArray("333"));
        QVERIFY(!exists(at("o/two.txt")));
        QCOMPARE(progress.failedPaths(), QList<QByteArray>{at("two.txt")});
        // The reason is the system's own text for ENOENT, not one of the texts from CopyReason.
        QCOMPARE(progress.failures.first().reason, QString::fromLocal8Bit(std::strerror(ENOENT)));
        QCOMPARE(progress.beginFiles, 3);
        // Only what exists counts towards the bytes, 1 + 3 = 4, while the number of files
        // announced above still includes the missing one.
        QCOMPARE(progress.beginBytes, qint64(4));
        QVERIFY(!progress.cancelled);
    }

    void reportsProgressOfFilesAndBytes() {
        // 20 MiB is large enough for several reports from within the one file; small.txt adds 5
        // bytes, so the total announced is 20971525.
        const qsizetype big = 20 * 1024 * 1024;
        QVERIFY(writeFile(at("big.bin"), pattern(big, 'b')));
        QVERIFY(writeFile(at("small.txt"), "small"));
        RecordingProgress progress;

        QVERIFY(copyOneAtATime({at("big.bin"), at("small.txt")},
                               {at("c/big.bin"), at("c/small.txt")}, progress));

        QCOMPARE(progress.begins, 1);
        QCOMPARE(progress.beginFiles, 2);
        QCOMPARE(progress.beginBytes, qint64(big + 5));
        QVERIFY(progress.steps.size() > 2); // a large file reports while it runs
        QCOMPARE(progress.steps.first().current, at("big.bin"));
        // A step tells the files finished before it. The last one therefore belongs to small.txt,
        // the second file, and says 1; the end of that file is told by finished(), not by a
        // further step.
        QCOMPARE(progress.steps.last().filesDone, 1);
        QVERIFY(progress.steps.last().bytesDone >= big);
        QCOMPARE(progress.steps.last().current, at("small.txt"));
        qint64 last = 0;
        for (const auto& s : progress.steps) {
            // The bytes may stand still between two steps, but must not go back or pass the
            // announced total, or a progress bar would jump.
            QVERIFY(s.bytesDone >= last && s.bytesDone <= big + 5);
            last = s.bytesDone;
        }
        QCOMPARE(progress.finishes, 1);
        QVERIFY(!progress.cancelled);
    }

    // With few descriptors the copy runs in many small batches, each flushed
    // while the next is copied (or, several files at a time, each thread
    // holds few files waiting for their flush); refusals in the first and
    // the last batch keep their files and stop nothing else.
    void manyBatchesEachFileArrivesOnce_data() {
        QTest::addColumn<int>("atOnce");
        QTest::newRow("one at a time") << 1;
        QTest::newRow("as the disk asks for") << 0;
    }
    // Copies 150 small files under a low descriptor limit, two of which must be refused, and
    // checks that each target holds its own content, so that no file is lost or mixed up where one
    // batch ends and the next begins.
    void manyBatchesEachFileArrivesOnce() {
        QFETCH(int, atOnce);
        constexpr int kFiles = 150;
        QVERIFY(::mkdir(at("dst"), 0755) == 0);
        QList<CopyItem> items;
        for (int i = 0; i < kFiles; ++i) {
            const QByteArray name = QByteArray::number(i) + ".txt";
            QVERIFY(writeFile(at(name), "content " + QByteArray::number(i)));
            items.append({at(name), at("dst/" + name), CopyItem::TargetPresent});
        }
        // With batches of 32 the files 0 to 31 form the first and 128 to 149 the last, so number 3
        // lies in the first and 147 in the last.
        const QList<QByteArray> kept{at("dst/3.txt"), at("dst/147.txt")};
        // Older than their sources: the protection alone keeps them.
        for (const QByteArray& target : kept)
            QVERIFY(writeFile(target, "read-only", 0444) && setTimes(target, 1'600'000'000, 0));
        RecordingProgress progress;

        struct rlimit saved;
        // The old limit is read first, since it is both the base of the lowered one and what gets
        // restored after the copy.
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        struct rlimit limited = saved;
        limited.rlim_cur = 128; // batches of 32 files
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limited), 0);
        CopyPlan plan;
        plan.targetRoot = at("dst");
        plan.items = items;
        plan.filesAtOnce = atOnce;
        // Kept in a variable so that the limit is back before any check can leave the function.
        const bool ok = copyItems(plan, CopyRules{false, false}, progress);
        ::setrlimit(RLIMIT_NOFILE, &saved);

        QVERIFY(!ok);
        // Compares the list in the order of the plan, in the row with several files at a time as
        // well.
        QCOMPARE(progress.failedPaths(), kept);
        for (const OperationFailure& f : progress.failures)
            QCOMPARE(f.reason, CopyReason::targetReadOnly());
        for (int i = 0; i < kFiles; ++i) {
            const QByteArray target = at("dst/" + QByteArray::number(i) + ".txt");
            // Each source says its own number, so content that landed under a neighbour's name is
            // noticed, not just a missing file.
            QCOMPARE(readFile(target), kept.contains(target) ? QByteArray("read-only")
                                                             : "content " + QByteArray::number(i));
        }
        QCOMPARE(leftoverTemps(at("dst")), QList<QByteArray>());
        QCOMPARE(progress.finishes, 1);
    }

    // A copy fed one file at a time (the unattended sync's) tells each file
    // once, by its number, when it is in place or kept from it; it batches
    // across the files it is given (here in batches of 32, on a local disk)
    // or keeps several in flight (as on a share; here exFAT through FUSE,
    // whose every call goes to a server process), with every check in force;
    // a stop starts no further file.
    void aStreamTellsEachFileOnce_data() {
        QTest::addColumn<bool>("share");
        QTest::addColumn<bool>("oneAtATime");
        QTest::addColumn<int>("stopAt"); // -1: none
        QTest::newRow("local disk") << false << false << -1;
        QTest::newRow("local disk, stopped") << false << false << 100;
        QTest::newRow("local disk, one at a time") << false << true << -1;
        QTest::newRow("local disk, one at a time, stopped") << false << true << 100;
        QTest::newRow("share") << true << false << -1;
        QTest::newRow("share, stopped") << true << false << 100;
    }
    // Feeds 150 files to a CopyStream one by one and counts per file how often the callback names
    // it. Four targets turn up that the items call absent; they must be refused and keep their
    // content, while the files added and not refused must arrive.
    void aStreamTellsEachFileOnce() {
        QFETCH(bool, share);
        QFETCH(bool, oneAtATime);
        QFETCH(int, stopAt);
        QByteArray target = at("dst");
        // Undoes the mounts on every way out, including the returns hidden in QSKIP and QVERIFY.
        // Each member is filled only once its step has succeeded. The file system goes first and
        // the loop device after it, as a device still mounted cannot be freed.
        struct Unmount {
            QByteArray point;
            QString loop;
            ~Unmount() {
                if (!point.isEmpty())
                    QProcess::execute(QStringLiteral("fusermount3"),
                                      {"-u", QFile::decodeName(point)});
                if (!loop.isEmpty())
                    QProcess::execute(QStringLiteral("losetup"), {"-d", loop});
            }
        } unmount;
        if (share) {
            if (::geteuid() != 0)
                QSKIP("mounting through FUSE here needs root");
            // exFAT through FUSE on a loop device: a file system whose every
            // call goes to a server process, as on a share.
            const QString image = QFile::decodeName(at("exfat.img"));
            QProcess mkfs;
            mkfs.start(QStringLiteral("sh"),
                       {"-c", "truncate -s 32M '" + image + "' && mkfs.exfat '" + image + "'"});
            if (!mkfs.waitForFinished() || mkfs.exitCode() != 0)
                QSKIP("mkfs.exfat is missing (exfatprogs)");
            QProcess losetup;
            // -f picks the first free loop device and --show prints its name, which is the only
            // way to learn it; the output ends in a line break that is trimmed below.
            losetup.start(QStringLiteral("losetup"), {"-f", "--show", image});
            if (!losetup.waitForFinished() || losetup.exitCode() != 0)
                QSKIP("no loop device to be had");
            unmount.loop = QString::fromLocal8Bit(losetup.readAllStandardOutput()).trimmed();
            QVERIFY(::mkdir(at("exfat"), 0755) == 0);
            QProcess fuse;
            fuse.start(QStringLiteral("mount.exfat-fuse"),
                       {unmount.loop, QFile::decodeName(at("exfat"))});
            if (!fuse.waitForFinished() || fuse.exitCode() != 0)
                QSKIP("exfat-fuse is missing or cannot mount");
            unmount.point = at("exfat");
            target = at("exfat/dst");
            // A disk through FUSE is no share: left alone, it is copied one
            // file at a time.
            QVERIFY(!onServerFileSystem(unmount.point));
        }
        QVERIFY(::mkdir(at("src"), 0755) == 0 && ::mkdir(target, 0755) == 0);
        constexpr int kFiles = 150;
        QList<QByteArray> appeared; // where a file is that the search did not see
        for (int i = 0; i < kFiles; ++i) {
            const QByteArray name = QByteArray::number(i) + ".txt";
            QVERIFY(writeFile(at("src/" + name), "content " + QByteArray::number(i)));
            // Holds for 5, 42, 79 and 116. In the rows that stop at 100 the last of them is never
            // reached: it keeps its content but must not be told as refused.
            if (i % 37 == 5) {
                appeared << target + '/' + name;
                // exFAT takes no modes: written as it comes.
                QFile there(QFile::decodeName(appeared.last()));
                // "there by now" has 12 bytes, so the check also catches a short write.
                QVERIFY(there.open(QIODevice::WriteOnly) && there.write("there by now") == 12);
            }
        }
        RecordingProgress progress;
        progress.cancelBefore = stopAt;
        // One counter per file, indexed by the number the stream passes to the callback, which
        // runs from 0 in the order of the add() calls. A counter instead of a flag also shows a
        // file told twice.
        QList<int> told(kFiles, 0);
        QList<QByteArray> refused;
        QList<QByteArray> systemRefused; // by the file system itself
        struct rlimit saved;
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        struct rlimit limited = saved;
        limited.rlim_cur = 128; // batches of 32 files
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limited), 0);
        // Checks follow while the limit is lowered, and each of them may return from the function;
        // the guard restores the limit on those ways as well.
        const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &saved); });
        int added = 0;
        {
            // The callback holds references to told, refused and systemRefused, so the stream
            // lives in a block of its own and is gone before the lists are judged below.
            CopyStream stream(
                target, std::nullopt, at("src"), CopyRules{}, progress,
                [&](qint64 number, const OperationFailure* failure) {
                    ++told[int(number)];
                    // A null failure means that the file is in place. Refusals by the copy's own
                    // check of the target are kept apart from errors of the file system, as only
                    // the former can be foretold.
                    if (failure)
                        (failure->code == FailureCode::TargetAppeared ? refused : systemRefused)
                            << failure->path;
                });
            // The FUSE mount does not count as a server file system, as checked above, so the
            // setting for shares has to be made by hand. In the plain local rows nothing is set
            // and the stream's own choice applies.
            if (share)
                stream.setFilesAtOnce(ParallelCopy::ThreadsForShares, true);
            else if (oneAtATime)
                stream.setFilesAtOnce(1);
            QCOMPARE(stream.open(), 0);
            // add() returns false once the copy is stopped. The break skips the increment, so
            // added is the number of files accepted: with stopAt 100 these are the files 0 to 99,
            // and number 100 is turned away.
            for (; added < kFiles; ++added) {
                const QByteArray name = QByteArray::number(added) + ".txt";
                if (!stream.add({at("src/" + name), target + '/' + name, CopyItem::TargetAbsent},
                                9))
                    break;
            }
            // Files of the last batch may still wait for their flush and their report; only after
            // finish() are the counters complete.
            stream.finish();
            QCOMPARE(stream.started(), qint64(added));
            QCOMPARE(stream.stopped(), stopAt >= 0);
        }

        QCOMPARE(added, stopAt >= 0 ? stopAt : kFiles);
        // exFAT through FUSE, on a busy machine, refuses a write now and then
        // itself (ENOENT; so it did before files came one at a time): such a
        // file must be told as refused, never as copied. A local disk refuses
        // nothing of its own.
        if (!share)
            QCOMPARE(systemRefused, QList<QByteArray>());
        QList<QByteArray> expectRefused;
        for (int i = 0; i < kFiles; ++i) {
            const QByteArray name = QByteArray::number(i) + ".txt";
            const QByteArray path = target + '/' + name;
            const bool wasThere = appeared.contains(path);
            // A stop must not swallow reports: each file accepted before it is still told exactly
            // once, and those after it not at all.
            QCOMPARE(told[i], i < added ? 1 : 0);
            // What a file system error leaves at the target is not laid down, so the content is
            // not compared; that the file was told once has been checked already.
            if (systemRefused.contains(path))
                continue;
            if (wasThere && i < added)
                expectRefused << path;
            // Three outcomes: a file that was there keeps its text, one that was added has the
            // source's, and one behind the stop does not exist, for which readFile() returns
            // "<missing>".
            QCOMPARE(readFile(path), wasThere    ? QByteArray("there by now")
                                     : i < added ? "content " + QByteArray::number(i)
                                                 : QByteArray("<missing>"));
        }
        // With several files in flight refusals can come in any order, and the expected list is in
        // order of number, not of text: "116.txt" sorts before "42.txt". Both lists are sorted to
        // compare them as sets.
        std::sort(refused.begin(), refused.end());
        std::sort(expectRefused.begin(), expectRefused.end());
        QCOMPARE(refused, expectRefused);
        QCOMPARE(leftoverTemps(target), QList<QByteArray>());
    }

    void cancelStopsAfterCurrentFile() {
        for (const char* n : {"1.txt", "2.txt", "3.txt"})
            QVERIFY(writeFile(at(n), n));
        RecordingProgress progress;
        // The step with one file done answers no, so 1.txt is complete and 2.txt never starts. The
        // call returns false, yet the failures stay empty: files not reached by a cancelled copy
        // are not errors.
        progress.cancelBefore = 1;

        QVERIFY(!copyFiles({at("1.txt"), at("2.txt"), at("3.txt")},
                           {at("c/1.txt"), at("c/2.txt"), at("c/3.txt")}, progress));

        QCOMPARE(names(at("c")), QList<QByteArray>{"1.txt"});
        QVERIFY(progress.cancelled);
        QVERIFY(progress.failures.isEmpty());
        QCOMPARE(progress.finishes, 1);
    }

    // What the window says after a copy: the files that arrived and their
    // bytes, one at a time and several at once.
    void outcomeCountsWhatArrived_data() {
        QTest::addColumn<int>("atOnce");
        QTest::addColumn<bool>("oneVanished");
        QTest::addColumn<int>("cancelBefore");
        QTest::addColumn<int>("copied");
        QTest::addColumn<qint64>("bytes");
        // The three files have 1, 22 and 3 bytes. All together make 26, without the second 4, and
        // a cancel after the first leaves 1. The different sizes make a wrong file in the sum
        // visible. The same numbers are demanded with four files at once, so a cancel must not let
        // extra files through there either.
        for (int atOnce : {1, 4}) {
            const QByteArray way = atOnce == 1 ? "one at a time: " : "several at once: ";
            QTest::newRow(way + "all arrive") << atOnce << false << -1 << 3 << qint64(1 + 22 + 3);
            QTest::newRow(way + "a source gone") << atOnce << true << -1 << 2 << qint64(1 + 3);
            QTest::newRow(way + "cancelled") << atOnce << false << 1 << 1 << qint64(1);
            QTest::newRow(way + "cancelled at once") << atOnce << false << 0 << 0 << qint64(0);
        }
    }
    void outcomeCountsWhatArrived() {
        QFETCH(int, atOnce);
        QFETCH(bool, oneVanished);
        QFETCH(int, cancelBefore);
        QFETCH(int, copied);
        QFETCH(qint64, bytes);
        QVERIFY(::mkdir(at("dst"), 0755) == 0);
        // Starts from the common plan without items and then changes the target root and the
        // number of files at once for the row.
        CopyPlan plan = planOf({});
        plan.targetRoot = at("dst");
        plan.filesAtOnce = atOnce;
        for (const QByteArray& content :
             {QByteArray("1"), QByteArray(22, '2'), QByteArray("333")}) {
            // The name comes from the length, giving 1.txt, 22.txt and 3.txt; this is how the
            // unlink below knows its file.
            const QByteArray name = QByteArray::number(content.size()) + ".txt";
            QVERIFY(writeFile(at(name), content));
            // The fourth value is the size the plan expects. It stays in the plan when the source
            // is removed afterwards, so the outcome must not count planned bytes as copied ones.
            plan.items.append(
                {at(name), at("dst/" + name), CopyItem::TargetAbsent, content.size()});
        }
        // Happens after the plan is complete, as when a file is deleted between the search and the
        // copy; the plan still says three files.
        if (oneVanished)
            QVERIFY(::unlink(at("22.txt")) == 0);
        RecordingProgress progress;
        progress.cancelBefore = cancelBefore;
        // Sits between the copy and the progress object: it takes the plan for the planned
        // numbers, is handed to copyItems as the progress and passes the calls on to the real one.
        CopyOutcome outcome(plan, progress);

        copyItems(plan, CopyRules{}, outcome);

        QVERIFY(outcome.known());
        QCOMPARE(outcome.plannedFiles(), 3);
        QCOMPARE(outcome.copiedFiles(), copied);
        QCOMPARE(outcome.copiedBytes(), bytes);
        // Holds the count against the disk itself, so that the figure shown cannot be right by the
        // row and wrong by the folder.
        QCOMPARE(qsizetype(outcome.copiedFiles()), names(at("dst")).size());
        QCOMPARE(outcome.cancelled(), cancelBefore >= 0);
        QCOMPARE(outcome.failures().size(), oneVanished ? 1 : 0);
        // The watcher is told all the same.
        QCOMPARE(progress.finishes, 1);
        QCOMPARE(progress.beginFiles, 3);
    }

    // What the search saw and what the disk holds when the copy comes to
    // the target. Changes "later" happen after the file was prepared, while
    // the next file is under way, so the look right before the rename counts.
    void targetIsCheckedAgainAtCopyTime_data() {
        // The enum travels through the data table as an int and is cast back to CopyItem::Expect
        // when the item is built.
        QTest::addColumn<int>("expect");
        QTest::addColumn<QByteArray>("before"); // target at the start: none, older, newer, 0444
        QTest::addColumn<QByteArray>("later");  // none, appear, newer, vanish
        QTest::addColumn<bool>("allowNewer");
        QTest::addColumn<bool>("allowWP");
        QTest::addColumn<QString>("reason"); // empty: copied
        const int absent = CopyItem::TargetAbsent, present = CopyItem::TargetPresent;
        const QString appeared = CopyReason::targetAppeared();
        const QString newer = CopyReason::targetNewer();
        const QString readOnly = CopyReason::targetReadOnly();
        QTest::newRow("orphan copied")
            << absent << QByteArray("none") << QByteArray("none") << false << false << QString();
        QTest::newRow("orphan, target there by now")
            << absent << QByteArray("older") << QByteArray("none") << true << true << appeared;
        QTest::newRow("orphan, target appears later")
            << absent << QByteArray("none") << QByteArray("appear") << true << true << appeared;
        QTest::newRow("older replaced")
            << present << QByteArray("older") << QByteArray("none") << false << false << QString();
        QTest::newRow("newer by now kept")
            << present << QByteArray("newer") << QByteArray("none") << false << false << newer;
        QTest::newRow("newer by now, allowed")
            << present << QByteArray("newer") << QByteArray("none") << true << false << QString();
        QTest::newRow("edited later kept")
            << present << QByteArray("older") << QByteArray("newer") << false << false << newer;
        // With the same size a difference of one second still counts as equal, so the target is
        // replaced although newer targets are not allowed. The row with another size shows that
        // this tolerance ends as soon as the sizes differ.
        QTest::newRow("one second newer, same size, counts as equal")
            << present << QByteArray("1s") << QByteArray("none") << false << false << QString();
        // The copy judges with the search's rules, not its own.
        QTest::newRow("two seconds newer, same size, no tolerances, is newer")
            << present << QByteArray("2s-exact") << QByteArray("none") << false << false << newer;
        QTest::newRow("one second newer, other size, is newer")
            << present << QByteArray("1s-size") << QByteArray("none") << false << false << newer;
        // Both times with fractions: compared exactly, as the search does.
        QTest::newRow("0.6 s newer, same size, fine times, is newer")
            << present << QByteArray("fine-newer") << QByteArray("none") << false << false << newer;
        QTest::newRow("0.6 s older, same size, fine times, replaced")
            << present << QByteArray("fine-older") << QByteArray("none") << false << false
            << QString();
        QTest::newRow("vanished later, made again")
            << present << QByteArray("older") << QByteArray("vanish") << false << false
            << QString();
        QTest::newRow("read-only kept")
            << present << QByteArray("0444") << QByteArray("none") << false << false << readOnly;
        QTest::newRow("read-only, allowed")
            << present << QByteArray("0444") << QByteArray("none") << false << true << QString();
    }
    // Sets up a source of time T and a target as the row says, lets the hook change the target
    // while the copy runs, and then expects either the source's content and time or the untouched
    // target with the row's reason. The second file, next.txt, must arrive in each case.
    void targetIsCheckedAgainAtCopyTime() {
        QFETCH(int, expect);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, later);
        QFETCH(bool, allowNewer);
        QFETCH(bool, allowWP);
        QFETCH(QString, reason);
        constexpr qint64 T = 1600000000;
        const QByteArray source = at("src.txt");
        const QByteArray target = at("dst/src.txt");
        QVERIFY(::mkdir(at("dst"), 0755) == 0);
        const bool fine = before.startsWith("fine");
        QVERIFY(writeFile(source, "source"));
        // A fraction on the source in the fine rows only; the others use whole seconds on both
        // sides, where the tolerance for equal times can apply.
        QVERIFY(setTimes(source, T, fine ? 123456789 : 0));
        QVERIFY(writeFile(at("next.txt"), "next"));
        QByteArray old;
        if (before != "none") {
            // As long as the source where only the time is to tell.
            old = before == "1s" || before == "2s-exact" || fine ? QByteArray("sourc1")
                                                                 : "target " + before;
            // The mode 0444 is set for one value of the row alone. Its time below falls to T -
            // 100, so it is older than the source and the write protection is the one thing that
            // can refuse it.
            QVERIFY(writeFile(target, old, before == "0444" ? 0444 : 0644));
            // The fine rows work out to 0.6 s either way from the source's T + 0.123456789: T +
            // 0.723456789 is later by 0.6 s, and T - 1 + 0.523456789 is earlier by 0.6 s.
            const qint64 t = before == "newer"                       ? T + 100
                             : before == "1s" || before == "1s-size" ? T + 1
                             : before == "2s-exact"                  ? T + 2
                             : before == "fine-newer"                ? T
                             : before == "fine-older"                ? T - 1
                                                                     : T - 100;
            QVERIFY(setTimes(target, t,
                             before == "fine-newer"   ? 723456789
                             : before == "fine-older" ? 523456789
                                                      : 0));
        }
        RecordingProgress progress;
        bool changed = false;
        progress.beforeStep = [&](int filesDone) {
            // Acts once, at the first step with one file done: src.txt is then prepared but not
            // yet renamed into place. Without the flag a further step with the same count would
            // make the change again.
            if (filesDone != 1 || changed)
                return;
            changed = true;
            if (later == "appear" || later == "newer") {
                // Also updates what the final check expects to find, since the edited text must
                // survive and not the one written at the start.
                old = "edited meanwhile";
                QVERIFY(writeFile(target, old));
                // A target that appears gets T - 100 and is thus older than the source. That
                // leaves its mere presence as the reason to refuse, not its time.
                QVERIFY(setTimes(target, later == "newer" ? T + 100 : T - 100, 0));
            } else if (later == "vanish") {
                QVERIFY(::unlink(target.constData()) == 0);
            }
        };

        CopyRules rules{allowNewer, allowWP};
        // Turns off both time tolerances for this one row, so that two seconds of difference count
        // as newer even with equal sizes.
        if (before == "2s-exact")
            rules.times = {false, false};
        const bool ok =
            copyItems(planOf({{source, target, CopyItem::Expect(expect)},
                              {at("next.txt"), at("dst/next.txt"), CopyItem::TargetAbsent}}),
                      rules, progress);

        QCOMPARE(readFile(at("dst/next.txt")), QByteArray("next"));
        QCOMPARE(leftoverTemps(at("dst")), QList<QByteArray>());
        if (reason.isEmpty()) {
            QVERIFY(ok);
            QCOMPARE(readFile(target), QByteArray("source"));
            QCOMPARE(qint64(statOf(target).st_mtim.tv_sec), T);
            QVERIFY(progress.failures.isEmpty());
        } else {
            QVERIFY(!ok);
            QCOMPARE(readFile(target), old);
            QCOMPARE(progress.failures.size(), 1);
            QCOMPARE(progress.failures[0].path, target);
            QCOMPARE(progress.failures[0].reason, reason);
        }
    }

    // A source written to while it is copied (a database, a mail box, a
    // growing log) must not leave a torn copy with the old time.
    // What the search saw of a target is held against what is there right
    // before the rename: any change keeps the target, whatever its time.
    void targetChangedSinceTheSearchIsKept_data() {
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<bool>("kept");
        QTest::newRow("unchanged") << QByteArray("none") << false;
        QTest::newRow("two seconds later") << QByteArray("+2") << true;
        QTest::newRow("one hour later") << QByteArray("+3600") << true;
        QTest::newRow("same size and time, rewritten") << QByteArray("rewrite") << true;
        QTest::newRow("replaced by a copy of itself") << QByteArray("replace") << true;
        QTest::newRow("removed") << QByteArray("remove") << true;
    }
    // Records the target's state as a search would, lets the hook change the target after its
    // replacement is prepared, and expects the changed target to stay, with the same reason in
    // each row.
    void targetChangedSinceTheSearchIsKept() {
        QFETCH(QByteArray, change);
        QFETCH(bool, kept);
        constexpr qint64 T = 1600000000;
        const QByteArray target = at("dst/doc.txt");
        QVERIFY(::mkdir(at("dst"), 0755) == 0);
        QVERIFY(writeFile(at("doc.txt"), "the new version"));
        // The source is 100 seconds newer than the target. The change to T + 2 is therefore still
        // older than the source, and a comparison of times alone would replace it.
        QVERIFY(setTimes(at("doc.txt"), T + 100, 0));
        QVERIFY(writeFile(target, "old"));
        QVERIFY(setTimes(target, T, 0));
        QVERIFY(writeFile(at("next.txt"), "next"));
        // Taken after the target's time was set and before the copy starts; anything done to the
        // target later differs from this record.
        const struct stat searched = statOf(target);
        CopyItem item{at("doc.txt"), target, CopyItem::TargetPresent};
        // Size, time in whole seconds and fingerprint come from the same stat call, so they
        // describe one state of the file.
        item.seen = TargetSeen{qint64(searched.st_size), qint64(searched.st_mtim.tv_sec),
                               FileFingerprint(searched)};
        RecordingProgress progress;
        bool changed = false;
        progress.beforeStep = [&](int filesDone) {
            if (filesDone != 1 || changed)
                return;
            changed = true;
            if (change.startsWith('+')) {
                QVERIFY(writeFile(target, "edited"));
                // mid(1) drops the plus sign, leaving 2 or 3600 seconds to add to T.
                QVERIFY(setTimes(target, T + change.mid(1).toLongLong(), 0));
            } else if (change == "rewrite") {
                ::usleep(10000);
                // "OLD" is as long as "old" and the time is set back to T, so size and
                // modification time match the record. What utimensat cannot set back is the
                // inode's change time; the short sleep before makes sure it moves on, as the
                // kernel's clock for file times advances in ticks.
                QVERIFY(writeFile(target, "OLD"));
                QVERIFY(setTimes(target, T, 0));
            } else if (change == "replace") {
                // Content, size and modification time equal those of the old target, but after the
                // rename another inode stands under the name.
                QVERIFY(writeFile(at("dst/other"), "old"));
                QVERIFY(setTimes(at("dst/other"), T, 0));
                QVERIFY(::rename(at("dst/other"), target) == 0);
            } else if (change == "remove") {
                // In targetIsCheckedAgainAtCopyTime a vanished target is made again. There the
                // item has no record in seen; with one, a missing target is a change like any
                // other and nothing is put in its place.
                QVERIFY(::unlink(target.constData()) == 0);
            }
        };
        const bool ok =
            copyItems(planOf({item, {at("next.txt"), at("dst/next.txt"), CopyItem::TargetAbsent}}),
                      CopyRules{}, progress);

        QCOMPARE(readFile(at("dst/next.txt")), QByteArray("next"));
        QCOMPARE(ok, !kept);
        if (!kept) {
            QCOMPARE(readFile(target), QByteArray("the new version"));
            return;
        }
        // Only rules out the new content, since what remains depends on the row: the edited text,
        // the rewritten one, the same text or, after the removal, "<missing>".
        QVERIFY(readFile(target) != "the new version");
        QCOMPARE(progress.failedPaths(), QList<QByteArray>{target});
        QCOMPARE(progress.failures[0].reason, CopyReason::targetChangedSinceSearch());
    }

    void sourceChangedWhileCopyingIsNotCopied_data() {
        QTest::addColumn<QByteArray>("change");
        QTest::newRow("rewritten in place") << QByteArray("rewrite");
        QTest::newRow("rewritten, time set back") << QByteArray("rewrite, time back");
        QTest::newRow("grows") << QByteArray("append");
        QTest::newRow("grows, to another file system") << QByteArray("append, elsewhere");
        QTest::newRow("replaced after its copy") << QByteArray("replace");
    }
    // Changes the source while its copy is under way or just done. The target must keep its old
    // content, no temporary may stay, and the failure must name the source.
    void sourceChangedWhileCopyingIsNotCopied() {
        QFETCH(QByteArray, change);
        // Large enough that the copy reports progress from inside the file, which gives the hook
        // its moment.
        const qsizetype size = 20 * 1024 * 1024;
        const QByteArray source = at("mail.box");
        Mount mount;
        QByteArray dst = at("dst");
        if (change.endsWith("elsewhere")) {
            if (const QByteArray why = mount.tmpfs(at("mnt"), "64m"); !why.isEmpty())
                QSKIP(why.constData());
            // The 64 MiB of the tmpfs hold the old target and the complete 20 MiB copy beside it,
            // so lack of space cannot be what stops the copy.
            dst = at("mnt/dst");
        }
        const QByteArray target = dst + "/mail.box";
        QVERIFY(::mkdir(dst, 0755) == 0);
        QVERIFY(writeFile(source, pattern(size, 'm')));
        QVERIFY(setTimes(source, 1600000000, 0));
        QVERIFY(writeFile(target, "old target"));
        QVERIFY(setTimes(target, 1500000000, 0));
        QVERIFY(writeFile(at("next.txt"), "next"));
        RecordingProgress progress;
        bool changed = false;
        progress.beforeStep = [&](int filesDone) {
            if (changed)
                return;
            // steps.last() is the step being reported right now, because RecordingProgress appends
            // it before it calls the hook. Bytes above 0 with no file done mean that the copy is
            // inside mail.box.
            const bool midFile = filesDone == 0 && progress.steps.last().bytesDone > 0;
            // The replacement waits until mail.box has been read to its end and next.txt is under
            // way; the other changes have to fall into the middle of the reading.
            if (change == "replace" ? filesDone != 1 : !midFile)
                return;
            changed = true;
            if (change.startsWith("append")) {
                // Opened for appending, so the four bytes go behind the end and the size grows
                // from 20971520 to 20971524 while the inode stays.
                const int fd = ::open(source.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
                QVERIFY(fd >= 0 && ::write(fd, "more", 4) == 4);
                ::close(fd);
            } else if (change == "replace") {
                QVERIFY(writeFile(at("new.box"), "a new version"));
                // The open file behind the copy is untouched by this; only the name now leads to
                // another inode, so the path has to be looked at again to notice it.
                QVERIFY(::rename(at("new.box"), source) == 0);
            } else {
                // Ten bytes within the file leave its size alone. In the row with the time set
                // back the modification time matches as well, and only the inode's change time
                // still shows the write.
                QVERIFY(rewriteAt(source, 4096, "new record"));
                if (change.endsWith("time back"))
                    QVERIFY(setTimes(source, 1600000000, 0));
            }
        };

        QVERIFY(!copyItems(planOf({{source, target, CopyItem::TargetPresent},
                                   {at("next.txt"), dst + "/next.txt", CopyItem::TargetAbsent}}),
                           CopyRules{}, progress));

        // Without this a copy too fast for the hook would fail the checks below for a reason that
        // is hard to see.
        QVERIFY(changed);
        QCOMPARE(readFile(target), QByteArray("old target"));
        QCOMPARE(readFile(dst + "/next.txt"), QByteArray("next"));
        QCOMPARE(leftoverTemps(dst), QList<QByteArray>());
        QCOMPARE(progress.failures.size(), 1);
        // The source is named here and not the target, because it is the source that could not be
        // copied as one state.
        QCOMPARE(progress.failures[0].path, source);
        QCOMPARE(progress.failures[0].reason, QStringLiteral("während des Kopierens geändert"));
    }

    void twoSourcesForOneTargetRefuseThePlan() {
        for (const char* n : {"a.txt", "b.txt", "c.txt"})
            QVERIFY(writeFile(at(n), n));
        RecordingProgress progress;

        // The two items for t/x.txt stand apart, with a harmless one between them, so comparing
        // neighbours would not find the pair.
        QVERIFY(!copyItems(planOf({{at("a.txt"), at("t/x.txt"), CopyItem::TargetAbsent},
                                   {at("c.txt"), at("t/c.txt"), CopyItem::TargetAbsent},
                                   {at("b.txt"), at("t/x.txt"), CopyItem::TargetAbsent}}),
                           CopyRules{}, progress));

        // The whole plan is refused before anything is written: even c.txt, which has a target of
        // its own, is not copied, and the folder is not made.
        QVERIFY(!exists(at("t")));
        // Both sources are named, in the order of the plan, since neither has a better claim to
        // the target; c.txt is not listed as a failure.
        QCOMPARE(progress.failedPaths(), (QList<QByteArray>{at("a.txt"), at("b.txt")}));
        QCOMPARE(progress.failures[0].reason,
                 "mehrere Quellen für dasselbe Ziel " + QFile::decodeName(at("t/x.txt")));
        QCOMPARE(progress.finishes, 1);
    }

    // A copy killed half-way: where the file system holds files without a
    // name, nothing of it is left; elsewhere its marked temporary is, and
    // the next copy into that folder removes it.
    void killedCopyLeavesNothingBehind() {
        const QByteArray dst = at("dst");
        QVERIFY(::mkdir(dst, 0755) == 0);
        QVERIFY(writeFile(dst + "/big.bin", "old version"));
        QVERIFY(writeFile(at("big.bin"), pattern(20 * 1024 * 1024, 'k')));
        // The copy runs in a child, as the SIGKILL would otherwise end the test program itself.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // The child must never return into the test framework, or two processes would go on
        // running the tests. If no progress report comes, it ends with code 0, and the parent's
        // check for SIGKILL then fails.
        if (child == 0) {
            KillAtFirstTick killer;
            copyOneAtATime({at("big.bin")}, {dst + "/big.bin"}, killer);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Holds on either kind of file system: the old version may only be replaced by the rename
        // at the end, which was never reached.
        QCOMPARE(readFile(dst + "/big.bin"), QByteArray("old version"));
        const QList<QByteArray> left = leftoverTemps(dst);
        // Decides by a probe of the folder which of the two results is right, as it depends on the
        // file system under the temporary folder.
        if (nameless(dst)) {
            QCOMPARE(left, QList<QByteArray>());
            return;
        }
        QCOMPARE(left.size(), 1);
        QVERIFY(CopyTemporary::isTemporaryName(left[0].constData()));
        QVERIFY(writeFile(at("small.txt"), "small"));
        // The lock of the killed process went with it, so nobody holds the leftover any more and
        // the next copy into the folder may clear it.
        QVERIFY(copyFiles({at("small.txt")}, {dst + "/small.txt"}));
        QCOMPARE(leftoverTemps(dst), QList<QByteArray>());
    }

    // Only a temporary that carries Ordovin's mark, that nobody holds and
    // that has no second name is removed; every other name is a user's file,
    // however much it looks like one.
    void onlyMarkedLeftoversAreCleared() {
        const QByteArray dst = at("dst");
        QVERIFY(::mkdir(dst, 0755) == 0);
        const QByteArray abandoned = TemporaryName::make("report.pdf");
        const QByteArray held = TemporaryName::make("other.bin");
        const QByteArray linked = TemporaryName::make("twice.txt");
        QByteArray badCheck = TemporaryName::make("x.txt");
        // Changing just the last character keeps the form of a temporary's name but no longer fits
        // the rest of it, so the file must be treated as a user's.
        badCheck[badCheck.size() - 1] = badCheck.endsWith('0') ? '1' : '0';
        const QList<QByteArray> usersFiles{".notes.ovn-backup",  ".x.ovn-ABC123",
                                           ".cfg.ovn-legacy",    ".a.txt.ovn-Ab3xY9",
                                           ".thesis.ovn-draft1", badCheck};
        for (const QByteArray& name : usersFiles)
            QVERIFY(writeFile(dst + '/' + name, "a user's file: " + name));
        for (const QByteArray& name : {abandoned, held, linked})
            QVERIFY(writeFile(dst + '/' + name, "partial copy"));
        // The second name lies outside dst and raises the link count to 2; removing the file in
        // dst would take away one of two names somebody made.
        QVERIFY(::link(dst + '/' + linked, at("second-name")) == 0);
        // A marked link made a moment ago: a link's copy may be about to
        // rename it (only one a minute old is a leftover).
        const QByteArray freshLink = TemporaryName::make("zeiger");
        QVERIFY(::symlink("ziel", (dst + '/' + freshLink).constData()) == 0);
        const int heldFd = ::open(dst + '/' + held, O_RDONLY | O_CLOEXEC);
        // A flock belongs to the open file, not to the process, so a try by the copy fails on it
        // even though test and copy run in the same process.
        QVERIFY(heldFd >= 0 && ::flock(heldFd, LOCK_EX) == 0);
        QVERIFY(writeFile(at("small.txt"), "small"));

        QVERIFY(copyFiles({at("small.txt")}, {dst + "/small.txt"}));

        QVERIFY(!exists(dst + '/' + abandoned));
        QVERIFY2(exists(dst + '/' + held), "a temporary that a running copy holds was removed");
        QVERIFY(exists(dst + '/' + linked));
        QVERIFY(exists(dst + '/' + freshLink));
        for (const QByteArray& name : usersFiles)
            QCOMPARE(readFile(dst + '/' + name), "a user's file: " + name);
        ::close(heldFd);
        // The lock is released by now, so the former held file could be cleared. This copy goes to
        // another folder and must leave it; the next one goes into dst and must remove it.
        QVERIFY(copyFiles({at("small.txt")}, {at("other/small.txt")}));
        QVERIFY2(exists(dst + '/' + held), "only a folder written into is cleared");
        QVERIFY(copyFiles({at("small.txt")}, {dst + "/small2.txt"}));
        QVERIFY(!exists(dst + '/' + held));
    }

    void temporaryNames_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("temporary");
        const QByteArray ours = TemporaryName::make("a.txt");
        QByteArray tampered = ours;
        // Swaps one character 20 places before the end for another valid one, so the length and
        // the form stay right and only the check over the name can tell.
        tampered[tampered.size() - 20] = tampered[tampered.size() - 20] == 'a' ? 'b' : 'a';
        QTest::newRow("ours") << ours << true;
        // File names may have 255 bytes on the usual file systems. The name of 300 has to be
        // shortened to leave room for the mark, which the size check in the test holds it to.
        QTest::newRow("ours, long name") << TemporaryName::make(QByteArray(300, 'n')) << true;
        QTest::newRow("random part changed") << tampered << false;
        QTest::newRow("not hidden") << ours.mid(1) << false;
        // mid(6) cuts off the six characters of ".a.txt"; the dot put in front keeps the result a
        // hidden name, so the empty part before the mark is what makes it fail.
        QTest::newRow("no name before the mark") << QByteArray(".") + ours.mid(6) << false;
        QTest::newRow("one digit short") << ours.chopped(1) << false;
        QTest::newRow("capital digits") << ours.toUpper() << false;
        QTest::newRow("an earlier form") << QByteArray(".a.txt.ovn-Ab3xY9") << false;
        QTest::newRow("hidden file") << QByteArray(".bashrc") << false;
        QTest::newRow("mark elsewhere") << ours + ".txt" << false;
    }
    void temporaryNames() {
        QFETCH(QByteArray, name);
        QFETCH(bool, temporary);
        QVERIFY(name.size() <= 255);
        QCOMPARE(CopyTemporary::isTemporaryName(name.constData()), temporary);
    }

    void emptyListsAndShortTargetList() {
        RecordingProgress progress;
        QVERIFY(copyFiles({}, {}, progress));
        // An empty list succeeds without begin() being called, so no progress window would open
        // for nothing.
        QCOMPARE(progress.begins, 0);
        QVERIFY(writeFile(at("a.txt"), "a"));
        QVERIFY(writeFile(at("b.txt"), "b"));
        // A list of targets shorter than the sources is a mistake of the caller and throws,
        // instead of being reported as a failed file. The check comes before any work: not even
        // a.txt, which has its target, is copied, and the folder "c" is not made.
        QVERIFY_THROWS_EXCEPTION(OvnError,
                                 copyFiles({at("a.txt"), at("b.txt")}, {at("c/a.txt")}, progress));
        QVERIFY(!exists(at("c")));
    }
};

OVN_TEST_MAIN_CORE(TestCopyItems)
#include "tst_copyitems.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// What a copy must never do, tried as a hostile user and as an administrator
// would: write outside the target tree, hand protected data to others, fill
// the wrong disk, blow up sparse files, or open special files.
#include "CopyFiles.h"
#include "FileFixture.h"
#include "RecordingProgress.h"
#include "TestEnv.h"
#include "Unprivileged.h"
#include "fileops/CopyReason.h"
#include "fileops/FileOperations.h"

#include <atomic>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>

using namespace fixture;

namespace {

constexpr uid_t kOther = 65534;

bool runsAsRoot() {
    return ::geteuid() == 0;
}

uint modeOf(const QByteArray& path) {
    return uint(statOf(path).st_mode & 07777);
}

} // namespace

class TestCopySafety : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    QByteArray m_root;

    QByteArray at(const QByteArray& rel) const { return m_root + '/' + rel; }

    // A copy from L into R, as a search would plan it.
    CopyPlan plan(const QList<QByteArray>& rels) const {
        CopyPlan p;
        p.sourceRoot = at("L");
        p.targetRoot = at("R");
        for (const QByteArray& rel : rels)
            p.items.append({at("L/" + rel), at("R/" + rel), CopyItem::TargetAbsent});
        return p;
    }

private slots:
    void init() {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        m_root = QFile::encodeName(m_tmp->path());
        // Others may pass through, so that tests run as another user can.
        QVERIFY(::chmod(m_root.constData(), 0755) == 0);
        QVERIFY(::mkdir(at("L"), 0755) == 0 && ::mkdir(at("R"), 0755) == 0);
        QVERIFY(::mkdir(at("outside"), 0700) == 0);
    }
    void cleanup() {
        removeTree(m_root);
        m_tmp.reset();
    }

    // A link below the target root, where a folder is expected, is never
    // followed: the file is not copied and is listed with the reason.
    void linksInTheTargetAreNotFollowed_data() {
        QTest::addColumn<QByteArray>("link");   // below R, pointing to outside
        QTest::addColumn<QByteArray>("target"); // below R and L
        QTest::newRow("first level") << QByteArray("zzz") << QByteArray("zzz/victim.conf");
        QTest::newRow("deeper") << QByteArray("a/b") << QByteArray("a/b/c/victim.conf");
        QTest::newRow("relative link") << QByteArray("rel") << QByteArray("rel/victim.conf");
    }
    void linksInTheTargetAreNotFollowed() {
        QFETCH(QByteArray, link);
        QFETCH(QByteArray, target);
        QVERIFY(writeFile(at("outside/victim.conf"), "secret", 0600));
        const QByteArray linkPath = at("R/" + link);
        QVERIFY(QDir().mkpath(QFile::decodeName(linkPath.left(linkPath.lastIndexOf('/')))));
        QVERIFY(QDir().mkpath(QFile::decodeName(at("outside/c"))));
        const QByteArray to = link == "rel" ? QByteArray("../outside") : at("outside");
        QVERIFY(::symlink(to.constData(), linkPath.constData()) == 0);
        const QByteArray source = at("L/" + target);
        QVERIFY(QDir().mkpath(QFile::decodeName(source.left(source.lastIndexOf('/')))));
        QVERIFY(writeFile(source, "replaced", 0644));
        QVERIFY(writeFile(at("L/fine.txt"), "fine"));
        RecordingProgress progress;

        QVERIFY(!copyItems(plan({target, "fine.txt"}), CopyRules{true, true}, progress));

        QCOMPARE(readFile(at("outside/victim.conf")), QByteArray("secret"));
        QCOMPARE(modeOf(at("outside/victim.conf")), 0600u);
        QCOMPARE(names(at("outside/c")), QList<QByteArray>());
        QCOMPARE(progress.failedPaths(), QList<QByteArray>{at("R/" + target)});
        QCOMPARE(progress.failures[0].reason, CopyReason::linkInTarget());
        QCOMPARE(readFile(at("R/fine.txt")), QByteArray("fine"));
    }

    // A folder swapped for a link while the copy runs: neither the file
    // written before the swap nor the one after it lands outside.
    void folderSwappedForALinkDuringTheCopy() {
        QVERIFY(::mkdir(at("L/sub"), 0755) == 0 && ::mkdir(at("R/sub"), 0755) == 0);
        QVERIFY(writeFile(at("L/sub/one.txt"), pattern(300000, 'o')));
        QVERIFY(writeFile(at("L/sub/two.txt"), "two"));
        RecordingProgress progress;
        bool swapped = false;
        progress.beforeStep = [&](int filesDone) {
            if (filesDone == 1 && !swapped)
                swapped = ::rename(at("R/sub"), at("R/sub.old")) == 0 &&
                          ::symlink(at("outside").constData(), at("R/sub").constData()) == 0;
        };

        QVERIFY(!copyItems(plan({"sub/one.txt", "sub/two.txt"}), CopyRules{}, progress));

        QVERIFY(swapped);
        QCOMPARE(names(at("outside")), QList<QByteArray>());
        QCOMPARE(progress.failedPaths(),
                 (QList<QByteArray>{at("R/sub/one.txt"), at("R/sub/two.txt")}));
    }

    // The root itself may well be a link: the profile names it so.
    void theRootMayBeALink() {
        QVERIFY(::symlink(at("R").constData(), at("R-link").constData()) == 0);
        QVERIFY(writeFile(at("L/x.txt"), "x"));
        CopyPlan p = plan({"x.txt"});
        p.targetRoot = at("R-link");
        p.items[0].target = at("R-link/x.txt");
        QVERIFY(copyItems(p, CopyRules{}));
        QCOMPARE(readFile(at("R/x.txt")), QByteArray("x"));
    }

    // The root is never made, nor anything above it: a missing root is a
    // medium that is not mounted.
    void aMissingRootIsNeverMade() {
        QVERIFY(writeFile(at("L/x.txt"), "x"));
        CopyPlan p = plan({"x.txt"});
        p.targetRoot = at("mnt/backup");
        p.items[0].target = at("mnt/backup/x.txt");
        RecordingProgress progress;
        QVERIFY(!copyItems(p, CopyRules{}, progress));
        QVERIFY(!exists(at("mnt")));
        QCOMPARE(progress.failedPaths(), QList<QByteArray>{at("mnt/backup/x.txt")});
    }

    // A medium unmounted while the copy runs: from then on nothing is
    // copied, and nothing lands in the empty mount point below it.
    void aMediumUnmountedDuringTheCopy() {
        if (!runsAsRoot())
            QSKIP("mounting a tmpfs needs root");
        Mount mount;
        if (const QByteArray why = mount.tmpfs(at("mnt"), "8m"); !why.isEmpty())
            QSKIP(why.constData());
        QVERIFY(::mkdir(at("mnt/backup"), 0755) == 0);
        struct stat seen;
        QVERIFY(::stat(at("mnt/backup").constData(), &seen) == 0);
        CopyPlan p;
        p.sourceRoot = at("L");
        p.targetRoot = at("mnt/backup");
        p.targetRootSeen = FolderIdentity{quint64(seen.st_dev), quint64(seen.st_ino)};
        for (int i = 0; i < 5; ++i) {
            const QByteArray rel = "d/f" + QByteArray::number(i);
            QVERIFY(QDir().mkpath(QFile::decodeName(at("L/d"))));
            QVERIFY(writeFile(at("L/" + rel), "data"));
            p.items.append({at("L/" + rel), at("mnt/backup/" + rel), CopyItem::TargetAbsent});
        }
        RecordingProgress progress;
        progress.beforeStep = [&](int filesDone) {
            if (filesDone == 2)
                QVERIFY(::umount2(at("mnt").constData(), MNT_DETACH) == 0);
        };

        QVERIFY(!copyItems(p, CopyRules{}, progress));

        QCOMPARE(names(at("mnt")), QList<QByteArray>());
        QCOMPARE(progress.failures.size(), 5);
        QCOMPARE(progress.failures.last().reason, CopyReason::targetRootGone());
        // Another folder where the searched one was: nothing is written.
        QVERIFY(::mkdir(at("mnt/backup"), 0755) == 0);
        RecordingProgress again;
        QVERIFY(!copyItems(p, CopyRules{}, again));
        QCOMPARE(names(at("mnt/backup")), QList<QByteArray>());
        QCOMPARE(again.failures.first().reason, CopyReason::targetRootGone());
    }

    // Made folders take the protection of the folders they copy.
    void madeFoldersKeepTheirProtection() {
        QVERIFY(::mkdir(at("L/private"), 0700) == 0);
        QVERIFY(::mkdir(at("L/private/shared"), 0750) == 0);
        QVERIFY(writeFile(at("L/private/shared/x.txt"), "x", 0600));
        if (runsAsRoot())
            QVERIFY(::chown(at("L/private").constData(), kOther, kOther) == 0);
        QVERIFY(copyItems(plan({"private/shared/x.txt"}), CopyRules{}));
        QCOMPARE(modeOf(at("R/private")), 0700u);
        QCOMPARE(modeOf(at("R/private/shared")), 0750u);
        QCOMPARE(modeOf(at("R/private/shared/x.txt")), 0600u);
        if (runsAsRoot()) {
            QCOMPARE(statOf(at("R/private")).st_uid, kOther);
            QCOMPARE(statOf(at("R/private")).st_gid, gid_t(kOther));
        }
    }

    // Run as root, a copy keeps the owner and group, and with them the
    // set-ID bits: a setuid file of another user never becomes root's.
    void rootKeepsOwnerAndSetIdBits() {
        if (!runsAsRoot())
            QSKIP("keeping another user's ownership needs root");
        QVERIFY(writeFile(at("L/tool"), "#!/bin/sh\n", 0755));
        QVERIFY(::chown(at("L/tool").constData(), kOther, kOther) == 0);
        QVERIFY(::chmod(at("L/tool").constData(), 06755) == 0);
        QVERIFY(copyItems(plan({"tool"}), CopyRules{}));
        const struct stat st = statOf(at("R/tool"));
        QCOMPARE(st.st_uid, kOther);
        QCOMPARE(st.st_gid, gid_t(kOther));
        QCOMPARE(uint(st.st_mode & 07777), 06755u);
    }

    // Anyone else cannot keep another user's ownership: the copy then
    // never carries the set-ID bits.
    void setIdBitsDroppedWhereTheOwnerCannotBeKept() {
        OVN_RUN_UNPRIVILEGED();
        QByteArray setuid;
        for (const char* p : {"/usr/bin/passwd", "/usr/bin/su", "/usr/bin/mount", "/bin/su"})
            if (exists(p) && (statOf(p).st_mode & S_ISUID) && statOf(p).st_uid != ::geteuid())
                setuid = p;
        if (setuid.isEmpty())
            QSKIP("no setuid program of another user to copy");
        const QByteArray target = at("R/copy");
        QVERIFY(copyFiles({setuid}, {target}));
        QCOMPARE(statOf(target).st_uid, ::geteuid());
        QCOMPARE(uint(statOf(target).st_mode & 06000), 0u);
        QCOMPARE(uint(statOf(target).st_mode & 0777), uint(statOf(setuid).st_mode & 0777));
    }

    // A link is copied as a link with the same text (as cp -a and rsync -a
    // copy it), never what it points to: not another user's link to a file
    // they may not read (run as root, the copy keeps the link's owner), not
    // a dangling one, not a folder. A link where the plan expects a folder
    // of the source (put there since the search) is not followed either.
    void linksAreCopiedAsLinks_data() {
        QTest::addColumn<QByteArray>("link");   // below L
        QTest::addColumn<QByteArray>("text");   // what it points to ("~" the test's folder)
        QTest::addColumn<QByteArray>("source"); // the planned file, below L
        QTest::addColumn<bool>("copied");       // else refused: a link on the way
        QTest::newRow("to a file outside")
            << QByteArray("link") << QByteArray("~/outside/secret") << QByteArray("link") << true;
        QTest::newRow("dangling") << QByteArray("gone") << QByteArray("nowhere/at/all")
                                  << QByteArray("gone") << true;
        QTest::newRow("relative, to a folder")
            << QByteArray("dir/up") << QByteArray("../../outside") << QByteArray("dir/up") << true;
        QTest::newRow("where a folder was") << QByteArray("dir/linked") << QByteArray("~/outside")
                                            << QByteArray("dir/linked/secret") << false;
    }
    void linksAreCopiedAsLinks() {
        QFETCH(QByteArray, link);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, source);
        QFETCH(bool, copied);
        text.replace("~", m_root);
        QVERIFY(writeFile(at("outside/secret"), "secret", 0600));
        QVERIFY(::mkdir(at("L/dir"), 0755) == 0);
        QVERIFY(::symlink(text.constData(), at("L/" + link).constData()) == 0);
        const struct timespec times[2] = {{1'500'000'000, 0}, {1'500'000'000, 250'000'000}};
        QVERIFY(::utimensat(AT_FDCWD, at("L/" + link).constData(), times, AT_SYMLINK_NOFOLLOW) ==
                0);
        if (runsAsRoot())
            QVERIFY(::lchown(at("L/" + link).constData(), kOther, kOther) == 0);
        RecordingProgress progress;

        const bool ok = copyItems(plan({source}), CopyRules{}, progress);

        QCOMPARE(ok, copied);
        QVERIFY(!exists(at("R/dir/linked/secret")));
        if (!copied) {
            QCOMPARE(progress.failedPaths(), QList<QByteArray>{at("L/" + source)});
            QCOMPARE(progress.failures[0].reason, CopyReason::linkInSource());
            return;
        }
        QVERIFY(progress.failures.isEmpty());
        struct stat st;
        QVERIFY(::lstat(at("R/" + link).constData(), &st) == 0);
        QVERIFY(S_ISLNK(st.st_mode));
        char buf[256] = {};
        QCOMPARE(QByteArray(buf, int(::readlink(at("R/" + link).constData(), buf, sizeof buf))),
                 text);
        QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(1'500'000'000));
        QCOMPARE(qint64(st.st_mtim.tv_nsec), qint64(250'000'000));
        if (runsAsRoot())
            QCOMPARE(st.st_uid, kOther);
    }

    // Holes stay holes: a sparse image is copied in the space its data takes.
    void sparseFilesStaySparse() {
        constexpr off_t kSize = off_t(256) << 20;
        const QByteArray source = at("L/image.raw");
        const int fd = ::open(source.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        const QByteArray data = pattern(4096, 's');
        QCOMPARE(::pwrite(fd, data.constData(), 4096, kSize / 2), ssize_t(4096));
        QCOMPARE(::pwrite(fd, data.constData(), 4096, 0), ssize_t(4096));
        QVERIFY(::ftruncate(fd, kSize) == 0);
        ::close(fd);
        if (off_t(statOf(source).st_blocks) * 512 >= kSize)
            QSKIP("this file system keeps no holes");

        QVERIFY(copyItems(plan({"image.raw"}), CopyRules{}));

        const struct stat st = statOf(at("R/image.raw"));
        QCOMPARE(st.st_size, kSize);
        QVERIFY2(off_t(st.st_blocks) * 512 <= off_t(1) << 20,
                 qPrintable(QString::number(qint64(st.st_blocks) * 512)));
        const QByteArray copy = readFile(at("R/image.raw"));
        QCOMPARE(copy.mid(kSize / 2, 4096), data);
        QCOMPARE(copy.left(4096), data);
        QCOMPARE(copy.mid(4096, 4096), QByteArray(4096, '\0'));
    }

    // A file system that stores no permission bits nor owners (FAT through
    // FUSE) takes the copy all the same.
    void aTargetWithoutModesTakesTheCopy() {
        if (!runsAsRoot())
            QSKIP("mounting through FUSE here needs root");
        const QByteArray image = at("fat.img");
        QProcess mkfs;
        mkfs.start(QStringLiteral("sh"),
                   {QStringLiteral("-c"), QStringLiteral("truncate -s 8M '%1' && mkfs.vfat '%1'")
                                              .arg(QFile::decodeName(image))});
        if (!mkfs.waitForFinished() || mkfs.exitCode() != 0)
            QSKIP("mkfs.vfat is missing (dosfstools)");
        QVERIFY(::mkdir(at("fat"), 0755) == 0);
        QProcess fuse;
        fuse.start(QStringLiteral("fusefat"),
                   {QStringLiteral("-o"), QStringLiteral("rw+"), QFile::decodeName(image),
                    QFile::decodeName(at("fat"))});
        if (!fuse.waitForFinished() || fuse.exitCode() != 0)
            QSKIP("fusefat is missing or cannot mount");
        struct Unmount {
            QByteArray point;
            ~Unmount() {
                QProcess::execute(QStringLiteral("fusermount3"), {"-u", QFile::decodeName(point)});
            }
        } unmount{at("fat")};
        QVERIFY(::mkdir(at("fat/backup"), 0755) == 0 || errno == EEXIST);
        QVERIFY(::mkdir(at("L/sub"), 0750) == 0);
        QVERIFY(writeFile(at("L/sub/a.txt"), "on FAT", 0640));
        QVERIFY(setTimes(at("L/sub/a.txt"), 1600000000, 0));
        CopyPlan p;
        p.targetRoot = at("fat/backup");
        p.items.append({at("L/sub/a.txt"), at("fat/backup/sub/a.txt"), CopyItem::TargetAbsent});
        RecordingProgress progress;

        QVERIFY(copyItems(p, CopyRules{}, progress));

        QVERIFY(progress.failures.isEmpty());
        QCOMPARE(readFile(at("fat/backup/sub/a.txt")), QByteArray("on FAT"));
        QCOMPARE(qint64(statOf(at("fat/backup/sub/a.txt")).st_mtim.tv_sec), qint64(1600000000));
    }

    // A FIFO, a socket or a device is refused before it is opened: opening
    // one can block or have effects of its own.
    void specialFilesAreNeverOpened() {
        const QByteArray fifo = at("L/pipe");
        QVERIFY(::mkfifo(fifo.constData(), 0644) == 0);
        std::atomic<bool> writerIn{false};
        std::thread writer([&] {
            // Blocks until somebody opens the FIFO for reading.
            const int fd = ::open(fifo.constData(), O_WRONLY | O_CLOEXEC);
            writerIn = true;
            if (fd >= 0)
                ::close(fd);
        });
        const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray sockPath = at("L/socket");
        std::strncpy(addr.sun_path, sockPath.constData(), sizeof addr.sun_path - 1);
        QVERIFY(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
        RecordingProgress progress;

        const bool ok = copyItems(plan({"pipe", "socket"}), CopyRules{}, progress);

        ::usleep(100000);
        const bool opened = writerIn;
        // Let the writer go.
        ::close(::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        writer.join();
        ::close(sock);
        QVERIFY(!ok);
        QVERIFY2(!opened, "the FIFO was opened");
        QCOMPARE(progress.failedPaths(), (QList<QByteArray>{fifo, sockPath}));
        QCOMPARE(progress.failures[0].reason, CopyReason::notRegularFile());
        QVERIFY(!exists(at("R/pipe")) && !exists(at("R/socket")));
    }
};

OVN_TEST_MAIN_CORE(TestCopySafety)
#include "tst_copysafety.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileFixture.h"
#include "fs/FolderBeneath.h"

#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <vector>

using namespace fixture;

// Checks that a folder named by a relative path is opened beneath an already open root descriptor,
// with links, dot components and absolute paths refused. One tree on disk is built before the
// first test, and its root descriptor is shared by the table-driven opens and the deep-path test
// until the final cleanup closes it. Success is judged by file identity rather than by path text,
// failure by errno. Splitting a path into folder and last name is tested on strings alone.
class TestFolderBeneath : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QByteArray m_root;
    int m_rootFd = -1;

    // The identity of what fd refers to equals that of path's folder.
    static bool refersTo(int fd, const QByteArray& path) {
        // Device and inode together identify a folder, since inode numbers repeat across file
        // systems. stat follows links, so a path through the linked root still compares equal to
        // the real folder.
        struct stat a, b;
        return ::fstat(fd, &a) == 0 && ::stat(path.constData(), &b) == 0 && a.st_dev == b.st_dev &&
               a.st_ino == b.st_ino;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        // The root reached through a link, as a profile may name it.
        const QByteArray real = QFile::encodeName(m_tmp.path()) + "/real";
        m_root = QFile::encodeName(m_tmp.path()) + "/root";
        QVERIFY(::mkdir(real.constData(), 0755) == 0);
        QVERIFY(::symlink(real.constData(), m_root.constData()) == 0);
        // Parents come before children because mkdir makes one level at a time. outside/x exists
        // so that a path escaping through a link would find a real folder instead of failing with
        // ENOENT.
        for (const char* dir : {"a", "a/b", "a/b/c", "outside", "outside/x"})
            QVERIFY(::mkdir((real + '/' + dir).constData(), 0755) == 0);
        QVERIFY(writeFile(real + "/a/file", "x"));
        QVERIFY(::symlink("../outside", (real + "/a/up").constData()) == 0);
        QVERIFY(::symlink((real + "/outside").constData(), (real + "/a/abs").constData()) == 0);
        // Resolves to a/b, so a/same/c would reach the existing a/b/c if the link were followed.
        QVERIFY(::symlink("b", (real + "/a/same").constData()) == 0);
        // Without O_NOFOLLOW the link at the root itself is followed, so the descriptor refers to
        // the real folder.
        m_rootFd = ::open(m_root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(m_rootFd >= 0);
    }
    void cleanupTestCase() { ::close(m_rootFd); }

    void opens_data() {
        QTest::addColumn<QByteArray>("relative");
        QTest::addColumn<int>("error"); // 0: opens the folder of that name
        QTest::newRow("root itself") << QByteArray() << 0;
        QTest::newRow("one level") << QByteArray("a") << 0;
        QTest::newRow("three levels") << QByteArray("a/b/c") << 0;
        QTest::newRow("doubled and trailing separators") << QByteArray("a//b/") << 0;
        QTest::newRow("missing") << QByteArray("a/none") << ENOENT;
        QTest::newRow("a file on the way") << QByteArray("a/file/x") << ENOTDIR;
        QTest::newRow("a file at the end") << QByteArray("a/file") << ENOTDIR;
        // Every link below the root is refused, even one that stays inside.
        QTest::newRow("relative link out, last") << QByteArray("a/up") << ELOOP;
        QTest::newRow("relative link out, on the way") << QByteArray("a/up/x") << ELOOP;
        QTest::newRow("absolute link") << QByteArray("a/abs/x") << ELOOP;
        QTest::newRow("link inside the tree") << QByteArray("a/same/c") << ELOOP;
        // The folder this would resolve to exists, so EINVAL can only come from refusing the dot
        // dot component.
        QTest::newRow("dot dot") << QByteArray("a/../outside") << EINVAL;
        QTest::newRow("dot") << QByteArray("./a") << EINVAL;
        QTest::newRow("absolute") << QByteArray("/tmp") << EINVAL;
    }
    void opens() {
        QFETCH(QByteArray, relative);
        QFETCH(int, error);
        errno = 0;
        const int fd = FolderBeneath::open(m_rootFd, relative);
        if (error == 0) {
            QVERIFY2(fd >= 0, std::strerror(errno));
            QVERIFY(refersTo(fd, m_root + '/' + relative));
            ::close(fd);
            return;
        }
        QCOMPARE(fd, -1);
        // A link may be reported as a loop or as not a folder.
        if (error == ELOOP)
            QVERIFY2(errno == ELOOP || errno == ENOTDIR, std::strerror(errno));
        else
            QCOMPARE(errno, error);
    }

    // Deeper than one system call may reach: opened piece by piece.
    void longerThanPathMax() {
        QByteArray rel;
        // Duplicated so that the cleanup below can close the whole chain and leave the shared root
        // descriptor open.
        std::vector<int> chain{::dup(m_rootFd)};
        const QByteArray name(200, 'd');
        // Each level adds 201 bytes, the first 200. With a PATH_MAX of 4096 the loop stops after
        // 22 levels, at 4421 bytes.
        while (rel.size() <= PATH_MAX + 300) {
            QVERIFY(::mkdirat(chain.back(), name.constData(), 0755) == 0);
            // Opened relative to the level above, so each call here passes only a 200-byte name.
            chain.push_back(
                ::openat(chain.back(), name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            rel += (rel.isEmpty() ? "" : "/") + name;
        }
        const int beneath = FolderBeneath::open(m_rootFd, rel);
        // Saved at once, because the closing and removing below may overwrite errno before it is
        // reported.
        const int err = errno;
        struct stat a, b;
        const bool same = beneath >= 0 && ::fstat(chain.back(), &a) == 0 &&
                          ::fstat(beneath, &b) == 0 && a.st_ino == b.st_ino;
        ::close(beneath);
        // Too deep for the temporary folder's own removal.
        for (size_t i = chain.size() - 1; i > 0; --i) {
            ::close(chain[i]);
            ::unlinkat(chain[i - 1], name.constData(), AT_REMOVEDIR);
        }
        ::close(chain[0]);
        // Checked only after the cleanup: a failing QVERIFY2 returns from the test and would leave
        // the deep tree behind.
        QVERIFY2(beneath >= 0, std::strerror(err));
        QVERIFY(same);
    }

    void split_data() {
        QTest::addColumn<QByteArray>("relative");
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("nested") << QByteArray("a/b/c") << QByteArray("a/b") << QByteArray("c");
        QTest::newRow("flat") << QByteArray("c") << QByteArray() << QByteArray("c");
    }
    void split() {
        QFETCH(QByteArray, relative);
        QByteArray folder, name;
        // The cut is at the last separator: a/b/c gives a/b and c, while a bare c gives an empty
        // folder.
        FolderBeneath::split(relative, &folder, &name);
        QTEST(folder, "folder");
        QTEST(name, "name");
    }
};

QTEST_GUILESS_MAIN(TestFolderBeneath)
#include "tst_folderbeneath.moc"

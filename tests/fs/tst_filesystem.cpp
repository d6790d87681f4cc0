// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirFixture.h"
#include "fs/ListedBatch.h"
#include "fs/MemoryFileSystem.h"
#include "fs/PosixFileSystem.h"

#include <QtTest>
#include <algorithm>
#include <cerrno>
#include <set>
#include <thread>

// What every file system of the layer promises, asked of the local disk and
// of the one in memory alike, and what only the one in memory can do.
class TestFileSystem : public QObject {
    Q_OBJECT

    // The same small tree on either disk: a folder "top" holding a file, a
    // folder and a link to that folder.
    struct Disk {
        std::unique_ptr<DirFixture> fx;
        std::unique_ptr<FileSystem> fs;
        QByteArray top;
    };

    static Disk makeDisk(bool memory, MemoryFileSystem::Traits traits = {}) {
        Disk d;
        if (memory) {
            auto m = std::make_unique<MemoryFileSystem>(traits);
            m->addFile("/top/file.txt", "content", {1600000000, 5});
            m->addFolder("/top/sub");
            m->addLink("/top/link", "sub");
            d.fs = std::move(m);
            d.top = "/top";
        } else {
            d.fx = std::make_unique<DirFixture>();
            d.fx->dir("top");
            d.fx->dir("top/sub");
            d.fx->file("top/file.txt", 1600000000, 7);
            if (::symlink("sub", d.fx->path("top/link").constData()) != 0)
                qFatal("no link");
            d.fs = std::make_unique<PosixFileSystem>();
            d.top = d.fx->path("top");
        }
        return d;
    }

    static std::set<QByteArray> listed(FolderHandle& folder, size_t batchSize) {
        std::set<QByteArray> names;
        ListedBatch batch;
        for (bool more = true; more;) {
            batch.clear();
            const Result<bool> r = folder.readNames(batch, batchSize);
            if (!r)
                return {};
            more = *r;
            for (const ListedBatch::Entry& e : batch.entries)
                names.insert(batch.name(e));
        }
        return names;
    }

    static void addDisks() {
        QTest::addColumn<bool>("memory");
        QTest::newRow("local disk") << false;
        QTest::newRow("in memory") << true;
    }

private slots:
    // Listed in runs of any size, never "." or ".."; a link looked at by
    // itself.
    void listsAndLooksWithoutFollowing_data() { addDisks(); }
    void listsAndLooksWithoutFollowing() {
        QFETCH(bool, memory);
        Disk d = makeDisk(memory);
        auto top = d.fs->openFolder(d.top, FolderUse::List);
        QVERIFY(top);
        for (size_t size : {size_t(1), size_t(100)}) {
            auto again = d.fs->openFolder(d.top, FolderUse::List);
            QCOMPARE(listed(**again, size), (std::set<QByteArray>{"file.txt", "link", "sub"}));
        }
        const auto link = top.value()->statusAt("link");
        QVERIFY(link && link->isLink());
        QCOMPARE(top.value()->readLinkAt("link").value(), QByteArray("sub"));
        const auto file = top.value()->statusAt("file.txt");
        QVERIFY(file && file->isFile());
        QCOMPARE(file->modified.seconds, qint64(1600000000));
        QCOMPARE(top.value()->statusAt("none").code(), ENOENT);
        const auto self = top.value()->status();
        QVERIFY(self && self->isFolder());
        QCOMPARE(d.fs->statusOf(d.top + "/link")->type, EntryType::Link);
    }

    // Below an open folder no link is followed unless asked for; what the
    // user gave as a path is followed.
    void opensBelowWithoutLinks_data() {
        QTest::addColumn<bool>("memory");
        QTest::addColumn<QByteArray>("relative");
        // The error of PathLinks::Refused, 0: opened; -1: ELOOP or ENOTDIR
        // (a link is never entered, whichever of the two the system names).
        QTest::addColumn<int>("refused");
        QTest::addColumn<int>("followed");
        for (bool memory : {false, true}) {
            const char* disk = memory ? "memory: " : "disk: ";
            QTest::addRow("%sfolder", disk) << memory << QByteArray("sub") << 0 << 0;
            QTest::addRow("%sitself", disk) << memory << QByteArray() << 0 << 0;
            QTest::addRow("%slink", disk) << memory << QByteArray("link") << -1 << 0;
            QTest::addRow("%sup", disk) << memory << QByteArray("..") << EINVAL << 0;
            QTest::addRow("%sfile", disk) << memory << QByteArray("file.txt") << ENOTDIR << ENOTDIR;
            QTest::addRow("%smissing", disk) << memory << QByteArray("none") << ENOENT << ENOENT;
        }
    }
    void opensBelowWithoutLinks() {
        QFETCH(bool, memory);
        QFETCH(QByteArray, relative);
        QFETCH(int, refused);
        QFETCH(int, followed);
        Disk d = makeDisk(memory);
        auto top = d.fs->openFolder(d.top, FolderUse::Walk);
        QVERIFY(top);
        const int code =
            top.value()->openFolder(relative, FolderUse::List, PathLinks::Refused).code();
        if (refused < 0)
            QVERIFY2(code == ELOOP || code == ENOTDIR, qPrintable(QString::number(code)));
        else
            QCOMPARE(code, refused);
        QCOMPARE(top.value()->openFolder(relative, FolderUse::List, PathLinks::Followed).code(),
                 followed);
    }

    // A rename that never replaces, one that swaps, a nameless file given
    // its name only when it is whole.
    void writesByName_data() { addDisks(); }
    void writesByName() {
        QFETCH(bool, memory);
        Disk d = makeDisk(memory);
        auto top = d.fs->openFolder(d.top, FolderUse::List).value();
        auto made = top->createFile("new.txt", 0600);
        QVERIFY(made);
        QVERIFY(made.value()->writeAt(0, "abc", 3).ok());
        QCOMPARE(made.value()->status()->size, qint64(3));
        QCOMPARE(top->createFile("new.txt", 0600).code(), EEXIST);
        QCOMPARE(top->rename("new.txt", *top, "file.txt", RenameMode::NoReplace).code(), EEXIST);
        QVERIFY(top->rename("new.txt", *top, "file.txt", RenameMode::Exchange).ok());
        QCOMPARE(top->statusAt("new.txt")->size, qint64(7));
        QCOMPARE(top->statusAt("file.txt")->size, qint64(3));
        QVERIFY(top->remove("new.txt").ok());
        QCOMPARE(top->remove("sub", FolderHandle::Remove::File).code(), EISDIR);

        auto nameless = top->createNameless(0600);
        if (nameless) { // tmpfs and ext4 have them; other disks name the copy at once
            QVERIFY(nameless.value()->writeAt(0, "whole", 5).ok());
            QCOMPARE(top->nameFile(*nameless.value(), "file.txt").code(), EEXIST);
            QVERIFY(top->nameFile(*nameless.value(), "named.txt").ok());
            QCOMPARE(top->statusAt("named.txt")->size, qint64(5));
        }
        QVERIFY(top->makeLink("l2", "nowhere").ok());
        QCOMPARE(top->readLinkAt("l2").value(), QByteArray("nowhere"));
        QVERIFY(top->setTimesAt("l2", {1500000000, 0}).ok());
        QCOMPARE(top->statusAt("l2")->modified.seconds, qint64(1500000000));
        QCOMPARE(top->statusAt("link")->type, EntryType::Link); // not what it points to
    }

    // A file system in memory that ignores case finds an entry by any
    // spelling, as the same entry; one that keeps case apart does not.
    void memoryCaseRule() {
        for (bool ignores : {false, true}) {
            MemoryFileSystem::Traits t;
            t.ignoresCase = ignores;
            Disk d = makeDisk(true, t);
            auto top = d.fs->openFolder(d.top, FolderUse::List).value();
            const auto asListed = top->statusAt("file.txt");
            const auto other = top->statusAt("FILE.txt");
            QCOMPARE(other.ok(), ignores);
            if (ignores)
                QCOMPARE(EntryIdentity::of(*other), EntryIdentity::of(*asListed));
            QCOMPARE(top->makeFolder("SUB").code(), ignores ? EEXIST : 0);
        }
    }

    // Without hard links there is no nameless file either, and no second
    // name; without modes nothing takes new bits.
    void memoryWithoutLinksOrModes() {
        MemoryFileSystem::Traits t;
        t.hardLinks = false;
        t.modes = false;
        Disk d = makeDisk(true, t);
        auto top = d.fs->openFolder(d.top, FolderUse::List).value();
        QCOMPARE(top->createNameless(0600).code(), EOPNOTSUPP);
        QCOMPARE(top->hardLink("file.txt", *top, "second").code(), EPERM);
        QCOMPARE(top->setModeAt("file.txt", 0400).code(), ENOTSUP);
        QCOMPARE(top->statusAt("file.txt")->mode, quint32(0644));
        auto made = top->createFile("new", 0400);
        QCOMPARE(made.value()->status()->mode, quint32(0644));
        QCOMPARE(made.value()->setMode(0400).code(), ENOTSUP);
    }

    // A fault on a call, by name, after some calls passed, a number of
    // times; the calls are counted.
    void memoryFaults() {
        Disk d = makeDisk(true);
        auto& memory = static_cast<MemoryFileSystem&>(*d.fs);
        memory.fail(MemoryFileSystem::Call::Status, EIO, "file.txt", 2, 1);
        auto top = d.fs->openFolder(d.top, FolderUse::List).value();
        const int before = memory.calls(MemoryFileSystem::Call::Status);
        QCOMPARE(top->statusAt("sub").code(), 0);      // another name
        QCOMPARE(top->statusAt("file.txt").code(), 0); // skipped
        QCOMPARE(top->statusAt("file.txt").code(), EIO);
        QCOMPARE(top->statusAt("file.txt").code(), EIO);
        QCOMPARE(top->statusAt("file.txt").code(), 0); // used up
        QCOMPARE(memory.calls(MemoryFileSystem::Call::Status), before + 5);

        memory.fail(MemoryFileSystem::Call::List, EACCES, "top");
        ListedBatch batch;
        QCOMPARE(top->readNames(batch, 10).code(), EACCES);
        memory.clearFaults();
        QVERIFY(top->readNames(batch, 10).ok());
        memory.fail(MemoryFileSystem::Call::OpenFolder, ENOENT, "sub");
        QCOMPARE(top->openFolder("sub").code(), ENOENT);
        QCOMPARE(d.fs->openFolder("/top/sub", FolderUse::List).code(), ENOENT);
    }

    // A slow disk answers each call after its wait, and answers calls of
    // several threads at once, as a share does.
    void memorySlowness() {
        MemoryFileSystem::Traits t;
        t.delay = std::chrono::milliseconds(20);
        Disk d = makeDisk(true, t);
        auto top = d.fs->openFolder(d.top, FolderUse::List).value();
        QElapsedTimer clock;
        clock.start();
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&] { QVERIFY(top->statusAt("file.txt").ok()); });
        for (std::thread& th : threads)
            th.join();
        QVERIFY(clock.elapsed() >= 20);
    }
};

QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_filesystem.moc"

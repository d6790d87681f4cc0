// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirFixture.h"
#include "PosixOnly.h"
#include "TestEnv.h"
#include "Unprivileged.h"
#include "catalogue/FileNameFilter.h"
#include "catalogue/RequestPool.h"
#include "session/FolderReadAhead.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#ifndef Q_OS_WIN
#include <sys/mount.h>
#endif
#include <sys/stat.h>

// Reading one side's folders on a thread while the window takes them.
class TestReadAhead : public QObject {
    Q_OBJECT

    static QStringList namesOf(Catalogue& catalogue) {
        // The order is the catalogue's own, so comparing with these lists checks how entries are
        // sorted as well as which ones are there.
        QStringList names;
        for (const CatalogueEntry& item : catalogue)
            names << QString::fromUtf8(item.name);
        return names;
    }

    // Appends the slash only where it is missing, so a start has the same form as the paths given
    // to take(): "A" becomes "A/".
    static FolderReadAhead::Start startAt(const QByteArray& path) {
        return {path.endsWith('/') ? path : path + '/', {}};
    }

private slots:
    void foldersArriveAsAListingReadsThem() {
        DirFixture fx;
        fx.dir("A");
        fx.dir("A/Deep");
        fx.file("A/Deep/x");
        fx.file("A/a");
        fx.dir("B");
        fx.file("B/b");
        const FileNameFilter filter(QStringLiteral(".*"));
        const ScanSettings settings{fx.root(), false, &filter};
        // The counter, like the filter that the settings point to, must outlive the reader. Both
        // are declared before it, and locals are destroyed in reverse order, so the reader goes
        // first even when a failed check returns early.
        std::atomic<int> read{0};
        FolderReadAhead ahead;
        ahead.start({startAt(fx.path("A")), startAt(fx.path("B"))}, settings, read);

        Catalogue catalogue;
        FolderStatus status;
        std::exception_ptr error;
        QVERIFY(ahead.take(fx.path("A/"), catalogue, status, error));
        QVERIFY(!error);
        QCOMPARE(namesOf(catalogue), (QStringList{"Deep", "a"}));
        // Deep was not among the starts: it is reached only because reading A found it. It is
        // taken here before B, although B was a start.
        QVERIFY(ahead.take(fx.path("A/Deep/"), catalogue, status, error));
        QCOMPARE(namesOf(catalogue), QStringList{"x"});
        QVERIFY(ahead.take(fx.path("B/"), catalogue, status, error));
        QCOMPARE(namesOf(catalogue), QStringList{"b"});
        // A, A/Deep and B: folders found on the way count like the starts.
        QCOMPARE(read.load(), 3);
        // Taken once only; a folder outside is not waited for for ever.
        QVERIFY(!ahead.take(fx.path("A/"), catalogue, status, error));
        QVERIFY(!ahead.take(fx.path("elsewhere/"), catalogue, status, error));
    }

    void aFilterErrorWaitsForItsFolder() {
        DirFixture fx;
        fx.dir("A");
        fx.dir("A/Below");
        fx.file("A/f");
        // An unclosed group is no valid pattern. Building the filter and starting the reader still
        // go through; the error comes out with the folder that was being read.
        const FileNameFilter filter(QStringLiteral("("));
        const ScanSettings settings{fx.root(), false, &filter};
        std::atomic<int> read{0};
        FolderReadAhead ahead;
        ahead.start({startAt(fx.path("A"))}, settings, read);
        Catalogue catalogue;
        FolderStatus status;
        std::exception_ptr error;
        // The result tells only that the folder was handed over; whether reading it failed is told
        // by the exception pointer.
        QVERIFY(ahead.take(fx.path("A/"), catalogue, status, error));
        QVERIFY(error);
        // Nothing below a folder that failed is read.
        QVERIFY(!ahead.take(fx.path("A/Below/"), catalogue, status, error));
    }

    // A folder that leads back up the tree is handed over as not entered,
    // and nothing below it is read. A link is never such a folder: it is an
    // entry of its own, never entered; a bind mount is one.
    void aFolderBackUpIsHandedOverButNotEntered_data() {
        QTest::addColumn<bool>("mounted"); // else a link
        QTest::newRow("link") << false;
        QTest::newRow("bind mount") << true;
    }
    void aFolderBackUpIsHandedOverButNotEntered() {
#ifdef Q_OS_WIN
        QSKIP("links made by symlink() and bind mounts: POSIX only");
#else
        QFETCH(bool, mounted);
        if (mounted && ::geteuid() != 0)
            QSKIP("a bind mount needs root");
        DirFixture fx;
        fx.dir("A");
        fx.file("A/a");
        // Declared after the fixture, so it unmounts before the fixture is destroyed, also when a
        // check below returns early. MNT_DETACH lets the mount go even while something still uses
        // it.
        struct Unmount {
            QByteArray point;
            ~Unmount() {
                if (!point.isEmpty())
                    ::umount2(point.constData(), MNT_DETACH);
            }
        } unmount;
        if (mounted) {
            fx.dir("A/loop");
            // Shows the root again inside its own subfolder, so that following A/loop would lead
            // to A/loop/A, which is A once more.
            QVERIFY2(::mount(fx.root().constData(), fx.path("A/loop").constData(), nullptr, MS_BIND,
                             nullptr) == 0,
                     std::strerror(errno));
            // Set only once the mount has succeeded; while it is empty the destructor does
            // nothing, as in the link case.
            unmount.point = fx.path("A/loop");
        } else {
            QCOMPARE(::symlink("..", fx.path("A/loop").constData()), 0);
        }
        const FileNameFilter filter(QStringLiteral(".*"));
        const ScanSettings settings{fx.root(), false, &filter};
        std::atomic<int> read{0};
        FolderReadAhead ahead;
        ahead.start({startAt(fx.root())}, settings, read);
        Catalogue catalogue;
        FolderStatus status;
        std::exception_ptr error;
        QVERIFY(ahead.take(fx.root() + '/', catalogue, status, error));
        QVERIFY(status.readWhole() && status.identified);
        QVERIFY(ahead.take(fx.path("A/"), catalogue, status, error));
        // Folders sort before files. The mounted loop is a folder and comes first; the link counts
        // as a file and follows "a" by name, which is why its index differs below.
        QCOMPARE(namesOf(catalogue),
                 mounted ? (QStringList{"loop", "a"}) : (QStringList{"a", "loop"}));
        QCOMPARE(catalogue.at(mounted ? 0 : 1).kind, mounted ? EntryKind::Folder : EntryKind::File);
        QCOMPARE(ahead.take(fx.path("A/loop/"), catalogue, status, error), mounted);
        if (mounted) {
            QVERIFY(status.notEntered);
            QCOMPARE(catalogue.count(), 0);
        }
        QVERIFY(!ahead.take(fx.path("A/loop/A/"), catalogue, status, error));
        // The root, A and, when mounted, A/loop, which counts as read although it was not entered.
        // The link adds nothing to the count.
        QCOMPARE(read.load(), mounted ? 3 : 2);
#endif
    }

    void nothingStartedMeansNothingToWaitFor() {
        FolderReadAhead ahead;
        Catalogue catalogue;
        FolderStatus status;
        std::exception_ptr error;
        QVERIFY(!ahead.take("/tmp/", catalogue, status, error));
    }

    // On a share several folders are read at once, their entries' stats
    // in flight together: the folders handed over, their entries and what
    // became of each (unreadable; a link, which is never entered) are those
    // of one folder at a time, and so is the count of folders read.
    void onAShareTheSameFoldersArrive() {
        // Root passes over permission bits, so the chmod calls below would make nothing unreadable
        // for it.
        OVN_RUN_UNPRIVILEGED();
        DirFixture fx;
        for (int i = 0; i < 12; ++i) {
            const QByteArray d = "D" + QByteArray::number(i);
            fx.dir(d);
            // Gives the folders zero to three subfolders by turns: D4 gets none, D3 and D7 get E0,
            // E1 and E2.
            for (int j = 0; j < i % 4; ++j) {
                fx.dir(d + "/E" + QByteArray::number(j));
                fx.file(d + "/E" + QByteArray::number(j) + "/x" + QByteArray::number(i));
            }
            fx.file(d + "/f");
        }
        fx.dir("Zu");
        fx.file("Zu/z");
        fx.dir("D5/Blick");
        fx.file("D5/Blick/b");
        QCOMPARE(::symlink("..", fx.path("D3/hoch").constData()), 0);
        // Permissions go last, once the files inside exist. Mode 0 keeps the folder from being
        // opened; 0444 lets its names be listed but not its entries be examined, so the failure
        // comes at a later step.
        QCOMPARE(::chmod(fx.path("Zu").constData(), 0), 0);
        QCOMPARE(::chmod(fx.path("D5/Blick").constData(), 0444), 0);
        const FileNameFilter filter(QStringLiteral(".*"));
        RequestPool pool(4);
        // Runs the same walk with or without a pool and returns a line for each folder asked for,
        // so two runs can be compared as plain lists.
        const auto walk = [&](RequestPool* requests) {
            ScanSettings settings{fx.root(), false, &filter};
            settings.requests = requests;
            std::atomic<int> read{0};
            FolderReadAhead ahead;
            ahead.start({startAt(fx.root())}, settings, read);
            // Taken depth first, as the window asks for them.
            QStringList taken;
            std::vector<QByteArray> pending{fx.root() + '/'};
            while (!pending.empty()) {
                const QByteArray path = pending.back();
                pending.pop_back();
                Catalogue catalogue;
                FolderStatus status;
                std::exception_ptr error;
                const bool got = ahead.take(path, catalogue, status, error);
                taken << QStringLiteral("%1 %2 %3 %4 %5: %6")
                             .arg(QString::fromUtf8(path.mid(fx.root().size())))
                             .arg(got)
                             .arg(status.error)
                             .arg(status.notEntered)
                             .arg(bool(error))
                             .arg(namesOf(catalogue).join(u','));
                // Subfolders of a folder that was not read whole are not asked for.
                if (!got || !status.readWhole())
                    continue;
                // Pushed from last to first, because the next path is popped from the end: with D0
                // and D1 listed, D0 and everything below it come before D1.
                for (int i = catalogue.count(); i-- > 0;)
                    if (catalogue.at(i).kind == EntryKind::Folder)
                        pending.push_back(path + catalogue.at(i).name + '/');
            }
            taken << QStringLiteral("read %1").arg(read.load());
            return taken;
        };
        const QStringList one = walk(nullptr);
        // The fields are path, handed over, errno, not entered and exception, then the names: an
        // unreadable folder arrives with its error code and an empty listing, not with an
        // exception.
        QVERIFY(one.contains(QStringLiteral("/Zu/ 1 %1 0 0: ").arg(EACCES)));
        QVERIFY(one.contains(QStringLiteral("/D5/Blick/ 1 %1 0 0: ").arg(EACCES)));
        QVERIFY(one.contains(QStringLiteral("/D3/ 1 0 0 0: E0,E1,E2,f,hoch")));
        QVERIFY(!one.join(u'\n').contains(QStringLiteral("/D3/hoch/")));
        // Equal lists mean the same folders, states and names in the same order, and the same
        // count in the last line.
        QCOMPARE(walk(&pool), one);
    }

    void droppingItWhileReadingStops() {
        DirFixture fx;
        // With the root this makes 1 + 200 + 200 = 401 folders, the most that either run below can
        // count.
        for (int i = 0; i < 200; ++i) {
            const QByteArray d = "D" + QByteArray::number(i);
            fx.dir(d);
            fx.dir(d + "/E");
        }
        const FileNameFilter filter(QStringLiteral(".*"));
        const ScanSettings settings{fx.root(), false, &filter};
        std::atomic<int> read{0};
        {
            // The inner scope destroys the reader right after the start, with no folder taken, so
            // its destructor has to end the reading by itself.
            FolderReadAhead ahead;
            ahead.start({startAt(fx.root())}, settings, read);
        }
        // Joined, not crashed or hung; how far it got is up to the scheduler.
        QVERIFY(read.load() <= 401);
        // The same with several readers, as on a share.
        RequestPool pool(4);
        ScanSettings share = settings;
        share.requests = &pool;
        // The first reader is gone by now, so nothing else is still adding to the counter when it
        // is reset.
        read = 0;
        {
            FolderReadAhead ahead;
            ahead.start({startAt(fx.root())}, share, read);
        }
        QVERIFY(read.load() <= 401);
    }
};

OVN_TEST_MAIN_CORE(TestReadAhead)
#include "tst_readahead.moc"

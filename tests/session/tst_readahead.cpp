// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirFixture.h"
#include "TestEnv.h"
#include "catalogue/FileNameFilter.h"
#include "session/FolderReadAhead.h"

#include <atomic>

// Reading one side's folders on a thread while the window takes them.
class TestReadAhead : public QObject {
    Q_OBJECT

    static QStringList namesOf(Catalogue& coll) {
        QStringList names;
        for (const CatalogueEntry& item : coll)
            names << QString::fromUtf8(item.name);
        return names;
    }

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
        std::atomic<int> read{0};
        FolderReadAhead ahead;
        ahead.start({startAt(fx.path("A")), startAt(fx.path("B"))}, settings, read);

        Catalogue coll;
        FolderStatus status;
        std::exception_ptr error;
        QVERIFY(ahead.take(fx.path("A/"), coll, status, error));
        QVERIFY(!error);
        QCOMPARE(namesOf(coll), (QStringList{"Deep", "a"}));
        QVERIFY(ahead.take(fx.path("A/Deep/"), coll, status, error));
        QCOMPARE(namesOf(coll), QStringList{"x"});
        QVERIFY(ahead.take(fx.path("B/"), coll, status, error));
        QCOMPARE(namesOf(coll), QStringList{"b"});
        QCOMPARE(read.load(), 3);
        // Taken once only; a folder outside is not waited for for ever.
        QVERIFY(!ahead.take(fx.path("A/"), coll, status, error));
        QVERIFY(!ahead.take(fx.path("elsewhere/"), coll, status, error));
    }

    void aFilterErrorWaitsForItsFolder() {
        DirFixture fx;
        fx.dir("A");
        fx.dir("A/Below");
        fx.file("A/f");
        const FileNameFilter filter(QStringLiteral("("));
        const ScanSettings settings{fx.root(), false, &filter};
        std::atomic<int> read{0};
        FolderReadAhead ahead;
        ahead.start({startAt(fx.path("A"))}, settings, read);
        Catalogue coll;
        FolderStatus status;
        std::exception_ptr error;
        QVERIFY(ahead.take(fx.path("A/"), coll, status, error));
        QVERIFY(error);
        // Nothing below a folder that failed is read.
        QVERIFY(!ahead.take(fx.path("A/Below/"), coll, status, error));
    }

    void aLinkBackUpIsHandedOverButNotEntered() {
        DirFixture fx;
        fx.dir("A");
        fx.file("A/a");
        QCOMPARE(::symlink("..", fx.path("A/loop").constData()), 0);
        const FileNameFilter filter(QStringLiteral(".*"));
        const ScanSettings settings{fx.root(), false, &filter};
        std::atomic<int> read{0};
        FolderReadAhead ahead;
        ahead.start({startAt(fx.root())}, settings, read);
        Catalogue coll;
        FolderStatus status;
        std::exception_ptr error;
        QVERIFY(ahead.take(fx.root() + '/', coll, status, error));
        QVERIFY(status.readWhole() && status.identified);
        QVERIFY(ahead.take(fx.path("A/"), coll, status, error));
        QCOMPARE(namesOf(coll), (QStringList{"loop", "a"}));
        QVERIFY(ahead.take(fx.path("A/loop/"), coll, status, error));
        QVERIFY(status.notEntered);
        QCOMPARE(coll.count(), 0);
        QVERIFY(!ahead.take(fx.path("A/loop/A/"), coll, status, error));
        QCOMPARE(read.load(), 3);
    }

    void nothingStartedMeansNothingToWaitFor() {
        FolderReadAhead ahead;
        Catalogue coll;
        FolderStatus status;
        std::exception_ptr error;
        QVERIFY(!ahead.take("/tmp/", coll, status, error));
    }

    void droppingItWhileReadingStops() {
        DirFixture fx;
        for (int i = 0; i < 200; ++i) {
            const QByteArray d = "D" + QByteArray::number(i);
            fx.dir(d);
            fx.dir(d + "/E");
        }
        const FileNameFilter filter(QStringLiteral(".*"));
        const ScanSettings settings{fx.root(), false, &filter};
        std::atomic<int> read{0};
        {
            FolderReadAhead ahead;
            ahead.start({startAt(fx.root())}, settings, read);
        }
        // Joined, not crashed or hung; how far it got is up to the scheduler.
        QVERIFY(read.load() <= 401);
    }
};

OVN_TEST_MAIN_CORE(TestReadAhead)
#include "tst_readahead.moc"

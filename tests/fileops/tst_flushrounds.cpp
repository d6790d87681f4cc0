// SPDX-License-Identifier: GPL-3.0-or-later
// The flushes that copies on several threads share: a copy waits for a
// round that began after it was written, asks while one runs fold into the
// next, and a failed flush is held against every copy that it may have
// touched.
#include "TestEnv.h"
#include "fileops/FlushRounds.h"

#include <QTest>
#include <condition_variable>
#include <mutex>

class TestFlushRounds : public QObject {
    Q_OBJECT

    // A flush that waits until the test lets it end, with the errors of the
    // rounds the test wants to fail.
    struct HeldFlush {
        std::mutex lock;
        std::condition_variable changed;
        int begun = 0;
        int released = 0;
        QList<int> errors; // by round, from 1; missing: 0

        int operator()() {
            std::unique_lock<std::mutex> guard(lock);
            const int round = ++begun;
            changed.notify_all();
            changed.wait(guard, [&] { return released >= round; });
            return errors.value(round - 1, 0);
        }
        void untilBegun(int round) {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return begun >= round; });
        }
        void release(int round) {
            const std::lock_guard<std::mutex> guard(lock);
            released = round;
            changed.notify_all();
        }
    };

private slots:
    void askedWhileARoundRunsWaitsForTheNext() {
        HeldFlush flush;
        FlushRounds rounds([&] { return flush(); });
        QVERIFY(rounds.start());
        QCOMPARE(rounds.firstTelling(), qint64(1));
        const qint64 first = rounds.ask();
        QCOMPARE(first, qint64(1));
        flush.untilBegun(1);
        QCOMPARE(rounds.firstTelling(), qint64(1));
        // Written while round 1 runs: it may have missed it.
        const qint64 second = rounds.ask();
        QCOMPARE(second, qint64(2));
        QCOMPARE(rounds.ask(), qint64(2)); // asks fold into one round
        QVERIFY(!rounds.ended(first));
        flush.release(1);
        rounds.wait(first);
        QVERIFY(rounds.ended(first));
        flush.untilBegun(2);
        QCOMPARE(rounds.firstTelling(), qint64(2));
        QVERIFY(!rounds.ended(second));
        flush.release(2);
        rounds.wait(second);
        QCOMPARE(flush.begun, 2);
        QCOMPARE(rounds.failure(1, 2), 0);
    }

    // A copy is on the disk only when no round from the one under way when
    // it was begun to its own failed.
    void aFailedRoundCountsForEveryCopyItMayHaveTouched_data() {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("round");
        QTest::addColumn<int>("error");
        QTest::newRow("before the failure") << qint64(1) << qint64(1) << 0;
        QTest::newRow("flushed by the failed round") << qint64(1) << qint64(2) << EIO;
        QTest::newRow("begun while it ran") << qint64(2) << qint64(3) << EIO;
        QTest::newRow("begun after it") << qint64(3) << qint64(3) << 0;
        QTest::newRow("long, across it") << qint64(1) << qint64(3) << EIO;
    }
    void aFailedRoundCountsForEveryCopyItMayHaveTouched() {
        QFETCH(qint64, first);
        QFETCH(qint64, round);
        QFETCH(int, error);
        HeldFlush flush;
        flush.errors = {0, EIO, 0};
        flush.release(3);
        FlushRounds rounds([&] { return flush(); });
        QVERIFY(rounds.start());
        for (qint64 r = 1; r <= 3; ++r) {
            QCOMPARE(rounds.ask(), r);
            rounds.wait(r);
        }
        QCOMPARE(rounds.failure(first, round), error);
    }

    // Rounds asked for are flushed also when the rounds end: their copies
    // wait for them.
    void roundsAskedForRunBeforeTheEnd() {
        HeldFlush flush;
        flush.release(1);
        qint64 asked = 0;
        {
            FlushRounds rounds([&] { return flush(); });
            QVERIFY(rounds.start());
            asked = rounds.ask();
        }
        QCOMPARE(asked, qint64(1));
        QCOMPARE(flush.begun, 1);
    }

    void noFlushNoThread() {
        FlushRounds rounds(-1);
        QVERIFY(!rounds.start());
    }
};

OVN_TEST_MAIN_CORE(TestFlushRounds)
#include "tst_flushrounds.moc"

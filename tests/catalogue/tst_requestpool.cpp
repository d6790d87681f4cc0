// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestEnv.h"
#include "catalogue/RequestPool.h"

#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

// Requests kept in flight together: each runs once, whoever hands them in.
class TestRequestPool : public QObject {
    Q_OBJECT

private slots:
    // callers is the number of threads that call forEach() on the same pool at once. With 0 pool
    // threads the caller has to do all the work itself.
    void everyRequestRunsOnce_data() {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("callers");
        QTest::addColumn<int>("count");
        QTest::newRow("no threads: the caller alone") << 0 << 1 << 100;
        QTest::newRow("one request") << 8 << 1 << 1;
        QTest::newRow("nothing to do") << 8 << 1 << 0;
        QTest::newRow("more requests than threads") << 8 << 1 << 5000;
        QTest::newRow("callers at once") << 4 << 6 << 3000;
    }

    void everyRequestRunsOnce() {
        QFETCH(int, threads);
        QFETCH(int, callers);
        QFETCH(int, count);
        RequestPool pool(threads);
        QCOMPARE(pool.threads(), threads);
        // One row of counters for each caller, so a request run on behalf of the wrong caller
        // shows up.
        std::vector<std::vector<std::atomic<int>>> runs(static_cast<size_t>(callers));
        // Atomics can be neither copied nor moved, so each row is built at its final size and
        // moved in whole.
        for (auto& r : runs)
            r = std::vector<std::atomic<int>>(size_t(count));
        std::vector<std::thread> others;
        // The result is returned as a bool because a failing QVERIFY would leave only the lambda,
        // not the test.
        const auto handIn = [&](int caller) {
            auto& mine = runs[size_t(caller)];
            pool.forEach(size_t(count), [&](size_t i) { ++mine[i]; });
            // Returned: all of its own requests have run.
            for (const std::atomic<int>& r : mine)
                if (r.load() != 1)
                    return false;
            return true;
        };
        std::atomic<int> wrong{0};
        // Caller 0 is the test's own thread, so 6 callers start 5 more.
        for (int c = 1; c < callers; ++c)
            others.emplace_back([&, c] { wrong += handIn(c) ? 0 : 1; });
        QVERIFY(handIn(0));
        for (std::thread& t : others)
            t.join();
        QCOMPARE(wrong.load(), 0);
    }
};

OVN_TEST_MAIN_CORE(TestRequestPool)
#include "tst_requestpool.moc"

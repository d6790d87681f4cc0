// SPDX-License-Identifier: GPL-3.0-or-later
#include "shellops/ParallelCopy.h"

#ifndef Q_OS_WIN

#include "shellops/AtomicFileCopier.h"
#include "shellops/CopyContext.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// How often the progress hears from a copy that waits for its files.
constexpr auto kTellEvery = std::chrono::milliseconds(50);

// What the threads and the calling thread share.
struct Work {
    std::mutex lock;
    std::condition_variable forWorkers;
    std::condition_variable forCaller;
    int granted = 0; // the files the caller let start
    int taken = 0;   // the files a thread took
    int finished = 0;
    bool stop = false;
    std::atomic<qint64> bytes{0}; // finished files and the parts of those under way
    std::vector<ShellFailures> failures;
};

} // namespace

ParallelCopy::ParallelCopy(CopyContext& context, const QList<CopyItem>& items,
                           const QList<qint64>& sizes, int threads)
    : m_context(context), m_items(items), m_sizes(sizes), m_threads(qMax(1, threads)) {}

ShellFailures ParallelCopy::run(ShellProgress& progress, int* started, bool* cancelled) {
    const int count = int(m_items.size());
    Work work;
    work.failures.resize(size_t(count));

    auto worker = [&] {
        qint64 ticked = 0;
        AtomicFileCopier copier(m_context, [&](qint64 bytesOfFile) {
            work.bytes += bytesOfFile - ticked;
            ticked = bytesOfFile;
        });
        for (;;) {
            int i = 0;
            {
                std::unique_lock<std::mutex> guard(work.lock);
                work.forWorkers.wait(guard, [&] {
                    return work.taken < work.granted || work.stop || work.taken == count;
                });
                if (work.taken >= work.granted)
                    return;
                i = work.taken++;
            }
            ticked = 0;
            ShellFailure failure;
            ShellFailures& failures = work.failures[size_t(i)];
            if (!copier.prepare(m_items[i], &failure))
                failures.append(failure);
            else
                copier.commitEach(&failures);
            work.bytes += m_sizes[i] - ticked;
            {
                const std::lock_guard<std::mutex> guard(work.lock);
                ++work.finished;
            }
            work.forCaller.notify_one();
        }
    };

    std::vector<std::thread> threads;
    try {
        for (int t = 0; t < m_threads; ++t)
            threads.emplace_back(worker);
    } catch (const std::system_error&) {
        // As many as could be had; none at all is told to the caller.
        if (threads.empty()) {
            *started = -1;
            *cancelled = false;
            return {};
        }
    }
    bool asked = false;
    // Never more files granted than the threads can take soon, so that a
    // cancel stops within a few files.
    const int ahead = int(threads.size()) * 2;
    {
        std::unique_lock<std::mutex> guard(work.lock);
        while (work.granted < count && !asked && !m_context.rootGone) {
            while (work.granted < count && work.granted - work.finished < ahead) {
                const int next = work.granted;
                guard.unlock();
                const bool go = progress.step(next, work.bytes, m_items[next].source);
                guard.lock();
                if (!go) {
                    asked = true;
                    break;
                }
                ++work.granted;
                work.forWorkers.notify_one();
            }
            if (asked || work.granted == count)
                break;
            work.forCaller.wait_for(guard, kTellEvery);
            // Now and then while files are under way, as within a large file.
            const int last = work.granted - 1;
            guard.unlock();
            const bool go = progress.step(last, work.bytes, m_items[last].source);
            guard.lock();
            asked = !go;
        }
        work.stop = true;
    }
    work.forWorkers.notify_all();
    for (std::thread& t : threads)
        t.join();

    ShellFailures failures;
    for (const ShellFailures& f : work.failures)
        failures.append(f);
    *started = work.granted;
    *cancelled = asked;
    return failures;
}

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shellops/CopyPlan.h"
#include "shellops/ShellProgress.h"

#include <QList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#ifndef Q_OS_WIN

class CopyContext;

// Copies with several files in flight, for a share where every call waits
// for the server: each file goes through every step and check of a copy one
// at a time (written to its temporary, flushed, looked at again, put in
// place) on one of a few threads; what overlaps is only the waiting. The
// files are started in the order they are added, and the progress is told
// on the calling thread, as with one at a time. Only so many files are
// kept between the oldest one not finished and the newest one.
class ParallelCopy {
public:
    ParallelCopy(CopyContext& context, int threads);
    // Stops the threads after the files under way.
    ~ParallelCopy();
    ParallelCopy(const ParallelCopy&) = delete;
    ParallelCopy& operator=(const ParallelCopy&) = delete;

    // Starts the threads: false when none could be had (then nothing is done).
    bool start();
    // Hands the next file to the threads, after progress.step(its number,
    // bytes so far, its source); waits first while enough are in flight,
    // telling progress now and then. False when progress asked to stop:
    // the file is not started.
    bool add(const CopyItem& item, qint64 size, ShellProgress& progress);
    // Waits until every file handed over is finished.
    void finish();
    // The files finished from the oldest on, in the order they were added,
    // each with its failures (none when it arrived), and forgets them.
    void takeFinished(const std::function<void(qint64 number, const ShellFailures&)>& done);

    // The files handed over so far.
    qint64 granted() const { return m_granted; }

    // How many files a share gets at a time.
    static constexpr int ThreadsForShares = 16;

private:
    struct Slot {
        CopyItem item;
        qint64 size = 0;
        bool finished = false;
        ShellFailures failures;
    };

    void work();
    bool roomFor() const;

    CopyContext& m_context;
    const int m_threads;
    std::vector<std::thread> m_workers;
    std::mutex m_lock;
    std::condition_variable m_forWorkers;
    std::condition_variable m_forCaller;
    std::deque<Slot> m_slots; // from m_first on
    qint64 m_first = 0;       // the number of the oldest slot
    qint64 m_granted = 0;
    qint64 m_taken = 0; // by a thread
    qint64 m_finished = 0;
    bool m_stop = false;
    std::atomic<qint64> m_bytes{0}; // finished files and the parts of those under way
};

#endif

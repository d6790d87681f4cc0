// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/CopyPlan.h"
#include "fileops/OperationProgress.h"

#include <QHash>
#include <QList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#ifndef Q_OS_WIN

class CopyContext;
class FlushRounds;

// Copies with several files in flight: each file goes through every step
// and check of a copy one at a time (written to its temporary, flushed,
// looked at again, put in place) on one of a few threads. The progress is
// told on the calling thread, as with one at a time, and the files end in
// the order they are added. Only so many files are kept between the oldest
// one not finished and the newest one.
//
// On a share every call waits for the server, and what overlaps is the
// waiting; each file is flushed by itself. There the server's calls that
// make or rename a name wait for each other within a folder (the kernel
// holds the folder for them), so the threads take files of different
// folders where the files handed over allow: of those not begun, the oldest
// whose folder has the fewest threads at work in it.
// On a local disk the threads share the flushes instead (FlushRounds): a
// thread writes its next files while those it wrote are flushed, and puts
// them in place once their round has ended.
class ParallelCopy {
public:
    // How the copies get onto the disk before they take their places.
    enum class Flush {
        EachFile, // each by itself, on a share
        InRounds, // in rounds shared by the threads, on a local disk
    };

    ParallelCopy(CopyContext& context, int threads, Flush flush = Flush::EachFile);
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
    bool add(const CopyItem& item, qint64 size, OperationProgress& progress);
    // Waits until every file handed over is finished, telling progress now
    // and then.
    void finish(OperationProgress& progress);
    // The files finished from the oldest on, in the order they were added,
    // each with its failures (none when it arrived), and forgets them.
    void takeFinished(const std::function<void(qint64 number, const OperationFailures&)>& done);

    // The files handed over so far.
    qint64 granted() const { return m_granted; }

    // How many files a share gets at a time, and a local disk.
    static constexpr int ThreadsForShares = 16;
    static constexpr int ThreadsForDisks = 4;

private:
    struct Slot {
        CopyItem item;
        qint64 size = 0;
        QByteArray folder; // of the target
        bool taken = false;
        bool finished = false;
        OperationFailures failures;
    };

    void workEachFile();
    void workInRounds();
    // The next file for a thread, or null once no file is left and a stop
    // was asked, or (unless wait) when none is waiting now.
    Slot* take(bool wait);
    void finishSlot(Slot* slot, OperationFailures failures);
    bool roomFor() const;

    CopyContext& m_context;
    const int m_threads;
    const Flush m_flush;
    std::unique_ptr<FlushRounds> m_rounds;
    std::vector<std::thread> m_workers;
    std::mutex m_lock;
    std::condition_variable m_forWorkers;
    std::condition_variable m_forCaller;
    std::deque<Slot> m_slots; // from m_first on
    qint64 m_first = 0;       // the number of the oldest slot
    qint64 m_granted = 0;
    qint64 m_taken = 0;     // by a thread
    qint64 m_untakenAt = 0; // no slot before it is waiting for a thread
    qint64 m_finished = 0;
    qint64 m_oldestOpen = 0; // the oldest slot not finished
    bool m_stop = false;
    // Target folders with the threads at work in them.
    QHash<QByteArray, int> m_busyFolders;
    std::atomic<qint64> m_bytes{0}; // finished files and the parts of those under way
};

#endif

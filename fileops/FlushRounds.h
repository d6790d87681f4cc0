// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <vector>

#ifndef Q_OS_WIN

// Flushes one file system in rounds on a thread of its own, for copies
// written on several threads: a copy, once written, asks for a round and is
// on the disk when that round has ended. Each round is one syncfs for all the
// copies written before it began, so thousands of copies share a few flushes
// while the copying goes on, and the last flush after the last file holds
// only what was written meanwhile.
//
// A failed write-back is told by the one round whose flush first saw it
// (the rounds flush through one descriptor, opened before any copy): a copy
// is on the disk only when no round that could tell of it failed, from the
// one under way when it was begun to the one it asked for.
class FlushRounds {
public:
    // fd: a descriptor (not O_PATH) of a folder on the file system, opened
    // before the first copy there is begun; taken over.
    explicit FlushRounds(int fd);
    // Flushes by calling flush, which returns 0 or an errno value.
    explicit FlushRounds(std::function<int()> flush);
    // Ends the thread after the round under way.
    ~FlushRounds();
    FlushRounds(const FlushRounds&) = delete;
    FlushRounds& operator=(const FlushRounds&) = delete;

    // Starts the thread: false when none could be had.
    bool start();
    // The file system's device.
    dev_t device() const { return m_device; }

    // The first round that can tell of a failed write-back of a copy begun
    // now: the one under way, or else the next.
    qint64 firstTelling();
    // The round that flushes everything written before this call.
    qint64 ask();
    // The round has ended.
    bool ended(qint64 round);
    // Waits until the round has ended.
    void wait(qint64 round);
    // Once round has ended: 0 when every round from first to round flushed
    // without failing, otherwise the error (an errno value) of the first
    // that failed.
    int failure(qint64 first, qint64 round);

private:
    void run();

    int m_fd = -1;
    std::function<int()> m_flush;
    dev_t m_device = 0;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_forRounds;
    std::condition_variable m_forCopies;
    qint64 m_asked = 0; // the highest round asked for
    qint64 m_begun = 0;
    qint64 m_ended = 0;
    bool m_stop = false;
    // The rounds that failed, with their errors, in order (rare).
    std::vector<std::pair<qint64, int>> m_failed;
};

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Keeps several requests to one file system waiting at once. On a network
// share every stat waits for a round trip; asked one after the other, a
// folder's entries cost a round trip each, asked together they cost about
// one per request in flight. Any number of threads may hand work in at
// once; each caller works on its own work too, so it never waits for
// threads that another caller keeps busy, and the requests in flight are at
// most the pool's threads plus its callers.
class RequestPool {
public:
    explicit RequestPool(int threads);
    ~RequestPool();
    RequestPool(const RequestPool&) = delete;
    RequestPool& operator=(const RequestPool&) = delete;

    int threads() const { return int(m_threads.size()); }

    // Runs request(i) for every i below count and returns when all have
    // run. request must not throw.
    void forEach(size_t count, const std::function<void(size_t)>& request);

private:
    struct Job {
        size_t count;
        const std::function<void(size_t)>* request;
        size_t next = 0;    // the first index not handed out
        size_t running = 0; // handed out and not yet done
    };

    void serve();
    // Runs what it can take of job; the lock is held on entry and exit.
    void work(Job& job, std::unique_lock<std::mutex>& lock);

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::vector<Job*> m_jobs; // those with indices not yet handed out, on their callers' stacks
    bool m_quit = false;
    std::vector<std::thread> m_threads;
};

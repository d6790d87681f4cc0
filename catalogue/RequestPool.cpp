// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/RequestPool.h"

#include <algorithm>
#include <system_error>

RequestPool::RequestPool(int threads) {
    for (int i = 0; i < threads; ++i) {
        try {
            m_threads.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            break; // fewer requests at once, the same results
        }
    }
}

RequestPool::~RequestPool() {
    {
        // Set under the lock, or a worker between its test and its sleep would miss the wake-up
        // and join() would hang.
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_work.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void RequestPool::serve() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
        if (m_quit)
            return;
        work(*m_jobs.front(), lock);
    }
}

void RequestPool::work(Job& job, std::unique_lock<std::mutex>& lock) {
    while (job.next < job.count) {
        const size_t i = job.next++;
        ++job.running;
        // Whoever takes the last index unlists the job before unlocking, so no worker picks up a
        // job whose caller may return.
        if (job.next == job.count)
            m_jobs.erase(std::find(m_jobs.begin(), m_jobs.end(), &job));
        lock.unlock();
        (*job.request)(i);
        lock.lock();
        // running also drops to 0 between requests, hence the second test. The caller cannot
        // destroy job before the lock is released, so the loop may still read it.
        if (--job.running == 0 && job.next == job.count)
            m_done.notify_all();
    }
}

void RequestPool::forEach(size_t count, const std::function<void(size_t)>& request) {
    if (count == 0)
        return;
    std::unique_lock lock(m_mutex);
    Job job{count, &request};
    m_jobs.push_back(&job);
    m_work.notify_all();
    work(job, lock);
    // Every index is handed out by now, but other threads may still be running theirs.
    m_done.wait(lock, [&job] { return job.running == 0; });
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "shellops/ParallelCopy.h"

#ifndef Q_OS_WIN

#include "shellops/AtomicFileCopier.h"
#include "shellops/CopyContext.h"

#include <chrono>
#include <system_error>

namespace {

// How often the progress hears from a copy that waits for its files.
constexpr auto kTellEvery = std::chrono::milliseconds(50);
// Files kept from the oldest one not finished on: a large file at the head
// lets the others go on, but not without end.
constexpr qint64 kWindow = 4096;

} // namespace

ParallelCopy::ParallelCopy(CopyContext& context, int threads)
    : m_context(context), m_threads(qMax(1, threads)) {}

ParallelCopy::~ParallelCopy() {
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_forWorkers.notify_all();
    for (std::thread& t : m_workers)
        t.join();
}

bool ParallelCopy::start() {
    try {
        for (int t = 0; t < m_threads; ++t)
            m_workers.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // As many as could be had; none at all is told to the caller.
    }
    return !m_workers.empty();
}

void ParallelCopy::work() {
    qint64 ticked = 0;
    AtomicFileCopier copier(m_context, [&](qint64 bytesOfFile) {
        m_bytes += bytesOfFile - ticked;
        ticked = bytesOfFile;
    });
    for (;;) {
        Slot* slot = nullptr;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_forWorkers.wait(guard, [&] { return m_taken < m_granted || m_stop; });
            if (m_taken >= m_granted)
                return;
            // A deque keeps its elements in place as it grows at either end.
            slot = &m_slots[size_t(m_taken++ - m_first)];
        }
        ticked = 0;
        ShellFailure failure;
        ShellFailures failures;
        if (!copier.prepare(slot->item, &failure))
            failures.append(failure);
        else
            copier.commitEach(&failures);
        m_bytes += slot->size - ticked;
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            slot->failures = std::move(failures);
            slot->finished = true;
            ++m_finished;
        }
        m_forCaller.notify_one();
    }
}

bool ParallelCopy::roomFor() const {
    // Never more files granted than the threads can take soon, so that a
    // cancel stops within a few files.
    return m_granted - m_finished < qint64(m_workers.size()) * 2 && m_granted - m_first < kWindow;
}

bool ParallelCopy::add(const CopyItem& item, qint64 size, ShellProgress& progress) {
    std::unique_lock<std::mutex> guard(m_lock);
    while (!roomFor()) {
        m_forCaller.wait_for(guard, kTellEvery);
        if (roomFor())
            break;
        // Now and then while files are under way, as within a large file.
        const qint64 last = m_granted - 1;
        const QByteArray source = m_slots[size_t(last - m_first)].item.source;
        guard.unlock();
        const bool go = progress.step(int(last), m_bytes, source);
        guard.lock();
        if (!go)
            return false;
    }
    const qint64 next = m_granted;
    guard.unlock();
    if (!progress.step(int(next), m_bytes, item.source))
        return false;
    guard.lock();
    m_slots.push_back({item, size, false, {}});
    ++m_granted;
    guard.unlock();
    m_forWorkers.notify_one();
    return true;
}

void ParallelCopy::finish() {
    std::unique_lock<std::mutex> guard(m_lock);
    m_forCaller.wait(guard, [this] { return m_finished == m_granted; });
}

void ParallelCopy::takeFinished(
    const std::function<void(qint64 number, const ShellFailures&)>& done) {
    for (;;) {
        Slot slot;
        qint64 number = 0;
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            // A slot a thread took is not moved from before it is finished.
            if (m_slots.empty() || !m_slots.front().finished)
                return;
            slot = std::move(m_slots.front());
            m_slots.pop_front();
            number = m_first++;
        }
        done(number, slot.failures);
    }
}

#endif

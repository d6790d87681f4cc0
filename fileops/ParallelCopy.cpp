// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/ParallelCopy.h"

#ifndef Q_OS_WIN

#include "fileops/AtomicFileCopier.h"
#include "fileops/CopyContext.h"
#include "fileops/FlushRounds.h"
#include "fileops/TargetTree.h"

#include <chrono>
#include <climits>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

// How often the progress hears from a copy that waits for its files.
constexpr auto kTellEvery = std::chrono::milliseconds(50);
// Files kept from the oldest one not finished on: a large file at the head
// lets the others go on, but not without end.
constexpr qint64 kWindow = 4096;
// Files handed over but not begun, on a share: enough to find files of
// several folders (of a hundred files each, say) for the threads; few
// enough that a cancel ends within a second or so, as those are copied.
constexpr qint64 kAheadOnShares = 256;
// In rounds: a thread asks for a round after this many files or bytes, and
// holds at most so many written files waiting for theirs (each holds a
// descriptor).
constexpr int kAskEveryFiles = 32;
constexpr qint64 kAskEveryBytes = qint64(8) << 20;
constexpr int kMaxHeld = 512;

QByteArray folderOf(const QByteArray& path) {
    return path.left(qMax<qsizetype>(path.lastIndexOf('/'), 0));
}

} // namespace

ParallelCopy::ParallelCopy(CopyContext& context, int threads, Flush flush)
    : m_context(context), m_threads(qMax(1, threads)), m_flush(flush) {}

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
    if (m_flush == Flush::InRounds) {
        // Opened before any copy is begun, so that its rounds tell every
        // failed write-back of the copies.
        const int pathFd = m_context.tree.find(QByteArray());
        const int fd = pathFd < 0 ? -1 : ::openat(pathFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (pathFd >= 0)
            ::close(pathFd);
        m_rounds = std::make_unique<FlushRounds>(fd);
        if (!m_rounds->start())
            return false;
    }
    try {
        for (int t = 0; t < m_threads; ++t)
            m_workers.emplace_back([this] {
                if (m_flush == Flush::InRounds)
                    workInRounds();
                else
                    workEachFile();
            });
    } catch (const std::system_error&) {
        // As many as could be had; none at all is told to the caller.
    }
    return !m_workers.empty();
}

ParallelCopy::Slot* ParallelCopy::take(bool wait) {
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        if (m_taken < m_granted) {
            m_untakenAt = qMax(m_untakenAt, m_first);
            // A deque keeps its elements in place as it grows at either end.
            while (m_slots[size_t(m_untakenAt - m_first)].taken)
                ++m_untakenAt;
            Slot* best = &m_slots[size_t(m_untakenAt - m_first)];
            if (m_flush == Flush::EachFile) {
                int fewest = m_busyFolders.value(best->folder);
                for (qint64 n = m_untakenAt + 1; fewest > 0 && n < m_granted; ++n) {
                    Slot& slot = m_slots[size_t(n - m_first)];
                    if (slot.taken)
                        continue;
                    if (const int busy = m_busyFolders.value(slot.folder); busy < fewest) {
                        best = &slot;
                        fewest = busy;
                    }
                }
                ++m_busyFolders[best->folder];
            }
            best->taken = true;
            ++m_taken;
            // The caller may wait for room.
            m_forCaller.notify_one();
            return best;
        }
        if (m_stop || !wait)
            return nullptr;
        m_forWorkers.wait(guard);
    }
}

void ParallelCopy::finishSlot(Slot* slot, OperationFailures failures) {
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (m_flush == Flush::EachFile) {
            const auto busy = m_busyFolders.find(slot->folder);
            if (--busy.value() == 0)
                m_busyFolders.erase(busy);
        }
        slot->failures = std::move(failures);
        slot->finished = true;
        ++m_finished;
        m_oldestOpen = qMax(m_oldestOpen, m_first);
        while (m_oldestOpen < m_granted && m_slots[size_t(m_oldestOpen - m_first)].finished)
            ++m_oldestOpen;
    }
    m_forCaller.notify_one();
}

void ParallelCopy::workEachFile() {
    qint64 ticked = 0;
    AtomicFileCopier copier(m_context, [&](qint64 bytesOfFile) {
        m_bytes += bytesOfFile - ticked;
        ticked = bytesOfFile;
    });
    while (Slot* slot = take(true)) {
        ticked = 0;
        OperationFailure failure;
        OperationFailures failures;
        if (!copier.prepare(slot->item, &failure))
            failures.append(failure);
        else
            copier.commitEach(&failures);
        m_bytes += slot->size - ticked;
        finishSlot(slot, std::move(failures));
    }
}

void ParallelCopy::workInRounds() {
    qint64 ticked = 0;
    AtomicFileCopier copier(m_context, [&](qint64 bytesOfFile) {
        m_bytes += bytesOfFile - ticked;
        ticked = bytesOfFile;
    });
    copier.setFlushRounds(m_rounds.get());
    std::deque<Slot*> held; // written, waiting for their round, oldest first
    copier.setPlaced([&](const OperationFailure* failure) {
        Slot* slot = held.front();
        held.pop_front();
        finishSlot(slot, failure ? OperationFailures{*failure} : OperationFailures{});
    });
    // Two batches' worth of descriptors, shared by the threads.
    const size_t holdLimit = size_t(qBound(1, copier.pendingLimit() * 2 / m_threads - 1, kMaxHeld));
    OperationFailures placed; // each also told to its slot
    for (;;) {
        // A thread that holds files does not wait for more: they are flushed
        // and put in place first.
        Slot* slot = take(held.empty());
        if (!slot) {
            if (held.empty())
                return;
            copier.askFlush();
            copier.commitFlushed(&placed, true);
            placed.clear();
            continue;
        }
        ticked = 0;
        OperationFailure failure;
        const bool prepared = copier.prepare(slot->item, &failure);
        m_bytes += slot->size - ticked;
        if (prepared)
            held.push_back(slot);
        else
            finishSlot(slot, {failure});
        if (copier.unaskedFiles() >= kAskEveryFiles || copier.unaskedBytes() >= kAskEveryBytes)
            copier.askFlush();
        if (held.size() >= holdLimit)
            copier.askFlush();
        copier.commitFlushed(&placed, held.size() >= holdLimit);
        placed.clear();
    }
}

bool ParallelCopy::roomFor() const {
    // Never more files handed over than the threads can begin soon (on a
    // share: than they need to find files of several folders), so that a
    // cancel stops within a few files.
    const qint64 ahead = m_flush == Flush::EachFile ? kAheadOnShares : qint64(m_workers.size()) * 2;
    // Measured from the oldest file not finished: those finished before it
    // are taken by the caller only between two files.
    return m_granted - m_taken < ahead && m_granted - qMax(m_oldestOpen, m_first) < kWindow;
}

bool ParallelCopy::add(const CopyItem& item, qint64 size, OperationProgress& progress) {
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
    m_slots.push_back({item, size, folderOf(item.target), false, false, {}});
    ++m_granted;
    guard.unlock();
    m_forWorkers.notify_one();
    return true;
}

void ParallelCopy::finish(OperationProgress& progress) {
    std::unique_lock<std::mutex> guard(m_lock);
    auto tellAt = std::chrono::steady_clock::now() + kTellEvery;
    while (m_finished < m_granted) {
        if (m_forCaller.wait_until(guard, tellAt) == std::cv_status::no_timeout)
            continue;
        tellAt = std::chrono::steady_clock::now() + kTellEvery;
        // The last files run on: told as within a large file. A cancel has
        // nothing left to stop.
        const qint64 last = m_granted - 1;
        const QByteArray source = m_slots[size_t(last - m_first)].item.source;
        guard.unlock();
        progress.step(int(last), m_bytes, source);
        guard.lock();
    }
}

void ParallelCopy::takeFinished(
    const std::function<void(qint64 number, const OperationFailures&)>& done) {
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

/*
 * Builds catalogue entries on a worker thread while the caller is still listing. add() fills a
 * batch, and a full one goes through a locked queue to work(), which feeds the builder and hands
 * the batch back for reuse. The worker starts with the first full batch; a shorter listing is
 * built by finish() on the calling thread. finish() must follow the last add(), and it rethrows an
 * error the worker caught.
 */
#include "catalogue/ScanPipeline.h"

#include "catalogue/ScanEntryBuilder.h"

#include <system_error>

namespace {
// Large enough that handing over costs nothing per entry, small enough that
// the worker starts early and has little left when the listing ends.
constexpr size_t BatchEntries = 1024;
} // namespace

TScanPipeline::TScanPipeline(TScanEntryBuilder& builder)
    : m_builder(builder), m_filling(std::make_unique<TListedBatch>()) {
    m_filling->entries.reserve(BatchEntries);
}

TScanPipeline::~TScanPipeline() {
    stopWorker();
}

bool TScanPipeline::add(const TRawEntry& e) {
    // Relaxed is enough: the flag only stops the listing early, and m_error is read after the
    // join.
    if (m_failed.load(std::memory_order_relaxed))
        return false;
    m_filling->add(e);
    if (m_filling->entries.size() >= BatchEntries)
        handOver();
    return true;
}

void TScanPipeline::handOver() {
    if (!m_worker.joinable() && !m_noWorker) {
        try {
            m_worker = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            m_noWorker = true; // no thread to be had: build here
        }
    }
    if (m_noWorker) {
        m_builder.add(*m_filling);
        m_filling->clear();
        return;
    }
    std::unique_ptr<TListedBatch> next;
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(m_filling));
        if (!m_spare.empty()) {
            next = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    m_wake.notify_one();
    if (!next) {
        next = std::make_unique<TListedBatch>();
        next->entries.reserve(BatchEntries);
    }
    // A spare comes back with its old entries still in it.
    next->clear();
    m_filling = std::move(next);
}

void TScanPipeline::work() {
    for (;;) {
        std::unique_ptr<TListedBatch> batch;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_queue.empty() || m_closed; });
            // Empty here means closed: what was queued before closing is built first.
            if (m_queue.empty())
                return;
            batch = std::move(m_queue.front());
            m_queue.pop_front();
        }
        try {
            m_builder.add(*batch);
        } catch (...) {
            std::lock_guard lock(m_mutex);
            m_error = std::current_exception();
            m_failed.store(true, std::memory_order_relaxed);
            m_queue.clear();
            return;
        }
        std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(batch));
    }
}

void TScanPipeline::stopWorker() {
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

void TScanPipeline::finish() {
    if (!m_worker.joinable()) {
        m_builder.add(*m_filling); // one batch: no worker needed
        return;
    }
    // Of 2500 entries, add() handed over two batches and the last 452 go here. m_filling may be
    // null afterwards, so no add() may follow.
    if (!m_filling->entries.empty()) {
        std::lock_guard lock(m_mutex);
        if (!m_failed.load(std::memory_order_relaxed))
            m_queue.push_back(std::move(m_filling));
    }
    stopWorker();
    if (m_error)
        std::rethrow_exception(m_error);
}

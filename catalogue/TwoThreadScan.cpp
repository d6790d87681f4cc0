// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/TwoThreadScan.h"

#include "catalogue/DirReader.h"
#include "catalogue/MoveInOrder.h"
#include "catalogue/NameKeyOrder.h"
#include "catalogue/ScanEntryBuilder.h"

#include <system_error>

namespace {
// Large enough that handing out costs nothing per entry, small enough that
// the helper starts early and the two finish close together.
constexpr size_t BatchEntries = 1024;
} // namespace

TwoThreadScan::TwoThreadScan(DirReader& reader, bool allowHidden, ScanEntryBuilder& own,
                             ScanEntryBuilder& helper, const std::atomic<bool>* stop)
    : m_reader(reader), m_allowHidden(allowHidden), m_stopListing(stop), m_own(own),
      m_helperBuilder(helper) {}

TwoThreadScan::~TwoThreadScan() {
    stopHelper();
}

// Does nothing when no helper was started or placeInOrder() has joined it. Otherwise m_stop ends
// either wait of the helper, for a batch in work() or for its placing part in help().
void TwoThreadScan::stopHelper() {
    if (!m_helper.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_helper.join();
}

void TwoThreadScan::publish(std::unique_ptr<ListedBatch> listed) {
    // Held by pointer, so that a batch being built stays where it is while m_batches grows.
    auto batch = std::make_unique<Batch>();
    batch->listed = std::move(*listed);
    {
        std::lock_guard lock(m_mutex);
        m_batches.push_back(std::move(batch));
    }
    m_wake.notify_one();
}

void TwoThreadScan::run(std::unique_ptr<ListedBatch> first,
                        std::vector<CatalogueEntry>& keptOnError) {
    publish(std::move(first));
    try {
        m_helper = std::thread([this] { help(); });
    } catch (const std::system_error&) {
        // No second thread: this one builds everything.
    }
    for (;;) {
        auto listed = std::make_unique<ListedBatch>();
        listed->entries.reserve(BatchEntries);
        const bool more = m_reader.read(*listed, BatchEntries, m_allowHidden);
        if (!listed->entries.empty())
            publish(std::move(listed));
        // A failure or a stop only ends the listing; batches already published are still there for
        // work() or keepBeforeFailure().
        if (!more || m_failed.load(std::memory_order_relaxed) ||
            (m_stopListing && m_stopListing->load(std::memory_order_relaxed)))
            break;
    }
    {
        std::lock_guard lock(m_mutex);
        // No further batch will come. Without this a thread that finds all batches taken would
        // wait for ever.
        m_listed = true;
    }
    m_wake.notify_all();
    work(m_own);
    // From m_helperIdle on, the helper leaves its builder alone until placeInOrder() or the
    // destructor wakes it, so its order can be read here. With no helper, nobody would set the
    // flag.
    if (m_helper.joinable()) {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_helperIdle; });
    }
    if (m_failed.load(std::memory_order_relaxed)) {
        // Joined first, because the batches and both builders' items are then read and moved
        // without the lock.
        stopHelper();
        keepBeforeFailure(keptOnError);
    }
}

void TwoThreadScan::help() {
    work(m_helperBuilder);
    std::unique_lock lock(m_mutex);
    // The lock is held from here into the wait, so the wake-up for placing cannot slip in between.
    m_helperIdle = true;
    m_wake.notify_all();
    m_wake.wait(lock, [this] { return m_placingReady || m_stop; });
    if (!m_placingReady)
        return;
    lock.unlock();
    moveInOrder(m_placing.to, m_placing.order, m_placing.count, m_own.items(),
                &m_helperBuilder.items());
}

void TwoThreadScan::placeInOrder(std::vector<CatalogueEntry>& to) {
    Q_ASSERT(to.empty());
    const std::vector<quint32> order = NameKeyOrder::merged(m_own.order(), m_helperBuilder.order());
    to.resize(order.size());
    // With 5 entries and a helper, this thread fills positions 0 and 1 and the helper 2 to 4. The
    // vector has its full size already, so neither half moves the other's memory.
    size_t mine = order.size();
    if (m_helper.joinable()) {
        mine /= 2;
        {
            std::lock_guard lock(m_mutex);
            m_placing = {to.data() + mine, order.data() + mine, order.size() - mine};
            m_placingReady = true;
        }
        m_wake.notify_all();
    }
    moveInOrder(to.data(), order.data(), mine, m_own.items(), &m_helperBuilder.items());
    // The helper reads the local order through m_placing, so it must end before this method
    // returns.
    if (m_helper.joinable())
        m_helper.join();
}

void TwoThreadScan::work(ScanEntryBuilder& builder) {
    for (;;) {
        Batch* batch;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] {
                return m_taken < m_batches.size() || m_listed || m_stop ||
                       m_failed.load(std::memory_order_relaxed);
            });
            // After a failure batches may be left untaken, still Waiting. With none left to take,
            // the wait ended because the listing is over.
            if (m_stop || m_failed.load(std::memory_order_relaxed) || m_taken == m_batches.size())
                break;
            // Taken under the lock, so each batch goes to one thread and they are handed out in
            // listing order.
            batch = m_batches[m_taken++].get();
        }
        build(*batch, builder);
    }
    // Skipped after a failure: keepBeforeFailure() goes by each batch's begin and end, not by the
    // sort keys.
    if (!m_failed.load(std::memory_order_relaxed))
        builder.order().sortAll();
}

void TwoThreadScan::build(Batch& batch, ScanEntryBuilder& builder) {
    m_reader.resolve(batch.listed);
    batch.builder = &builder;
    // Positions, not pointers, as the items may move while the builder grows.
    batch.begin = builder.items().size();
    try {
        builder.add(batch.listed);
        batch.state = Batch::Done;
        // Built: its listing is not needed again, and the next batches can
        // reuse the memory while it is still in the cache.
        batch.listed = ListedBatch{};
    } catch (...) {
        batch.error = std::current_exception();
        batch.state = Batch::Failed;
        m_failed.store(true, std::memory_order_relaxed);
        m_wake.notify_all();
    }
    // Set after a failure too: the entries built before the failing one belong to the batch.
    batch.end = builder.items().size();
}

void TwoThreadScan::keepBeforeFailure(std::vector<CatalogueEntry>& kept) {
    // The batches before the failing one are complete or not begun (the
    // other thread stopped); what was not begun is built now, so that the
    // error comes from the first failing entry in listing order.
    for (const std::unique_ptr<Batch>& b : m_batches) {
        if (b->state == Batch::Waiting)
            build(*b, m_own);
        std::vector<CatalogueEntry>& items = b->builder->items();
        // Going by batch restores the listing order across the two builders. If batches 0 and 2
        // went to one and 1 to the other, the first builder's items are taken in two pieces with
        // the second's between them.
        kept.insert(kept.end(), std::make_move_iterator(items.begin() + std::ptrdiff_t(b->begin)),
                    std::make_move_iterator(items.begin() + std::ptrdiff_t(b->end)));
        // When both threads failed, the earlier batch in the listing decides which error is
        // thrown, whichever failed first in time.
        if (b->state == Batch::Failed)
            std::rethrow_exception(b->error);
    }
}

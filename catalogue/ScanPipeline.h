#pragma once

#include "catalogue/DirListing.h"
#include "catalogue/ListedBatch.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TScanEntryBuilder;

// Lets the listing of a large directory (the system calls) and the building
// of its entries run on two cores: the listing thread fills batches, a worker
// feeds them to the builder in listing order. A directory that fits in one
// batch is built on the listing thread, without a worker.
class TScanPipeline {
public:
    explicit TScanPipeline(TScanEntryBuilder& builder);
    // Stops the worker (after what it was given) when finish() was not reached.
    ~TScanPipeline();
    TScanPipeline(const TScanPipeline&) = delete;
    TScanPipeline& operator=(const TScanPipeline&) = delete;

    // Listing thread: takes one entry. False once the builder has failed, so
    // the listing can stop early.
    bool add(const TRawEntry& e);
    // Hands over the rest, waits for the builder and rethrows its error.
    void finish();

private:
    void handOver();
    void work();
    void stopWorker();

    TScanEntryBuilder& m_builder;
    std::unique_ptr<TListedBatch> m_filling;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<TListedBatch>> m_queue;  // for the worker
    std::vector<std::unique_ptr<TListedBatch>> m_spare; // done, for reuse
    bool m_closed = false;
    bool m_noWorker = false;
    std::atomic<bool> m_failed{false};
    std::exception_ptr m_error;
    std::thread m_worker;
};

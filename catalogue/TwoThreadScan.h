#pragma once

#include "catalogue/DirDatItem.h"
#include "catalogue/ListedBatch.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TDirReader;
class TScanEntryBuilder;

// Shares the scan of a large directory between the calling thread and one
// helper. The calling thread lists the names in batches, which is cheap;
// reading each entry's data and building the entries is not, so both
// threads take the listed batches in turn, each into a builder of its own.
// Without a thread to be had the calling thread does it all.
class TTwoThreadScan {
public:
    TTwoThreadScan(TDirReader& reader, bool allowHidden, TScanEntryBuilder& own,
                   TScanEntryBuilder& helper);
    // Stops the helper after its batch when run() did not get to the end.
    ~TTwoThreadScan();
    TTwoThreadScan(const TTwoThreadScan&) = delete;
    TTwoThreadScan& operator=(const TTwoThreadScan&) = delete;

    // Lists the rest of the directory after the first batch and builds all
    // entries; each builder's order is complete afterwards. When building
    // fails (a bad filter, at the first file), the entries listed before the
    // failing one are moved to keptOnError in listing order and the error is
    // thrown on, as a scan on one thread would leave them.
    void run(std::unique_ptr<TListedBatch> first, std::vector<TddItem>& keptOnError);
    // After run(): moves the entries of both builders into the empty to, in
    // catalogue order, half of them on the helper.
    void placeInOrder(std::vector<TddItem>& to);

private:
    struct Batch {
        TListedBatch listed;
        TScanEntryBuilder* builder = nullptr;
        size_t begin = 0, end = 0; // its entries in the builder's items
        enum { Waiting, Done, Failed } state = Waiting;
        std::exception_ptr error;
    };

    void publish(std::unique_ptr<TListedBatch> listed);
    void help();
    void work(TScanEntryBuilder& builder);
    void build(Batch& batch, TScanEntryBuilder& builder);
    void keepBeforeFailure(std::vector<TddItem>& kept);
    void stopHelper();

    TDirReader& m_reader;
    const bool m_allowHidden;
    TScanEntryBuilder& m_own;
    TScanEntryBuilder& m_helperBuilder;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::unique_ptr<Batch>> m_batches; // in listing order
    size_t m_taken = 0;                            // batches handed out so far
    bool m_listed = false;
    bool m_stop = false;
    bool m_helperIdle = false; // its batches are done, it waits to place
    // The helper's part of placeInOrder, set once.
    struct Placing {
        TddItem* to = nullptr;
        const quint32* order = nullptr;
        size_t count = 0;
    } m_placing;
    bool m_placingReady = false;
    std::atomic<bool> m_failed{false};
    std::thread m_helper;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueEntry.h"
#include "fs/ListedBatch.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class DirReader;
class ScanEntryBuilder;

// Shares the scan of a large directory between the calling thread and one
// helper. The calling thread lists the names in batches, which is cheap;
// reading each entry's data and building the entries is not, so both
// threads take the listed batches in turn, each into a builder of its own.
// Without a thread to be had the calling thread does it all.
class TwoThreadScan {
public:
    // Once stop is set the listing ends early (the folder is then not whole).
    TwoThreadScan(DirReader& reader, bool allowHidden, ScanEntryBuilder& own,
                  ScanEntryBuilder& helper, const std::atomic<bool>* stop = nullptr);
    // Stops the helper after its batch when run() did not get to the end.
    ~TwoThreadScan();
    TwoThreadScan(const TwoThreadScan&) = delete;
    TwoThreadScan& operator=(const TwoThreadScan&) = delete;

    // Lists the rest of the directory after the first batch and builds all
    // entries; each builder's order is complete afterwards. When building
    // fails (a bad filter, at the first file), the entries listed before the
    // failing one are moved to keptOnError in listing order and the error is
    // thrown on, as a scan on one thread would leave them.
    void run(std::unique_ptr<ListedBatch> first, std::vector<CatalogueEntry>& keptOnError);
    // After run(): moves the entries of both builders into the empty to, in
    // catalogue order, half of them on the helper.
    void placeInOrder(std::vector<CatalogueEntry>& to);

private:
    struct Batch {
        ListedBatch listed;
        ScanEntryBuilder* builder = nullptr;
        size_t begin = 0, end = 0; // its entries in the builder's items
        enum { Waiting, Done, Failed } state = Waiting;
        std::exception_ptr error;
    };

    void publish(std::unique_ptr<ListedBatch> listed);
    void help();
    void work(ScanEntryBuilder& builder);
    void build(Batch& batch, ScanEntryBuilder& builder);
    void keepBeforeFailure(std::vector<CatalogueEntry>& kept);
    void stopHelper();

    DirReader& m_reader;
    const bool m_allowHidden;
    const std::atomic<bool>* m_stopListing;
    ScanEntryBuilder& m_own;
    ScanEntryBuilder& m_helperBuilder;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::unique_ptr<Batch>> m_batches; // in listing order
    size_t m_taken = 0;                            // batches handed out so far
    bool m_listed = false;
    bool m_stop = false;
    bool m_helperIdle = false; // its batches are done, it waits to place
    // The helper's part of placeInOrder, set once.
    struct Placing {
        CatalogueEntry* to = nullptr;
        const quint32* order = nullptr;
        size_t count = 0;
    } m_placing;
    bool m_placingReady = false;
    std::atomic<bool> m_failed{false};
    std::thread m_helper;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueEntry.h"
#include "catalogue/NameKeyOrder.h"
#include "fs/ListedBatch.h"

#include <vector>

class ExclusionPatterns;
class FileNameFilter;

// Turns listed entries of one directory into catalogue entries, in listing
// order: the file-name filter, the names and the sort keys (sorted batch by
// batch, so that the order is nearly done when the listing ends). Runs on
// whichever thread feeds it, one thread at a time.
class ScanEntryBuilder {
public:
    // filter decides which files take part (null: all), exclusions what is
    // left out of the folder at relativeFolder below the root (null:
    // nothing); both must outlive the builder.
    explicit ScanEntryBuilder(const FileNameFilter* filter,
                              const ExclusionPatterns* exclusions = nullptr,
                              QByteArray relativeFolder = QByteArray())
        : m_filter(filter), m_exclusions(exclusions), m_relativeFolder(std::move(relativeFolder)) {}
    // Room for that many entries, so a large folder's entries are not
    // copied again and again as they grow.
    void reserve(size_t entries);
    // Throws the filter's error at the first file; what was built before stays.
    void add(const ListedBatch& batch);
    std::vector<CatalogueEntry>& items() { return m_items; }
    NameKeyOrder& order() { return m_order; }
    // A file did not pass the filter.
    bool filteredOut() const { return m_filteredOut; }

private:
    bool leftOut(const ListedBatch& batch, const ListedBatch::Entry& entry);

    const FileNameFilter* m_filter;
    const ExclusionPatterns* m_exclusions;
    QByteArray m_relativeFolder; // with a trailing "/" once used
    QByteArray m_path;           // of the entry at hand, below the root
    std::vector<CatalogueEntry> m_items;
    NameKeyOrder m_order;
    std::vector<quint32> m_passing; // of the batch at hand
    bool m_filteredOut = false;
};

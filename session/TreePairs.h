// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/ScanSettings.h"
#include "session/FolderPairSource.h"
#include "session/FolderReadAhead.h"

#include <atomic>
#include <memory>

class FolderRecords;
class RowPairTree;
class SearchProgress;
class SideScanner;

// The folder pairs of the window's rows, for a walk over what the window has
// read: each pair with what its reading found (FolderRecords). A folder not
// opened yet is walked as one whose entries are not known. For a search the
// rows are filled on the way: what they lack is read as the walk comes to it,
// each side ahead on a thread of its own in the order the walk asks for the
// folders, what is not read ahead at once, and taken into the rows.
class TreePairs : public FolderPairSource {
public:
    // The rows as they are.
    TreePairs(const RowPairTree& rows, const FolderRecords& records);
    // The rows filled on the way: read with scan by scanner, progress told.
    // The settings' filter must outlive this.
    TreePairs(RowPairTree& rows, FolderRecords& records, SideScanner& scanner,
              const PerSide<ScanSettings>& scan, SearchProgress* progress);
    ~TreePairs() override;

    const PerSide<QByteArray>& roots() const override;
    const std::vector<FolderIdentity>& rootsAndAbove() override;
    void openRoot(WalkFolder& root) override;
    void begin(const WalkFolder& root, const NotToEnter& avoid) override;
    bool ready(const WalkFolder& parent, size_t at, const PerSide<QByteArray>& paths,
               Clock::time_point until) override;
    bool open(const WalkFolder& parent, size_t at, WalkFolder& child,
              const NotToEnter& avoid) override;
    void skipBelow(const WalkFolder& folder) override;
    qint64 entriesRead(Side side) const override;

private:
    // Reads pair's folders at paths into the rows; false when a wait for
    // them was given up.
    bool read(RowPair* pair, WalkFolder& child, const NotToEnter& avoid);
    void reportProgress();

    RowPairTree& m_rows;
    FolderRecords& m_records;
    // Set where the rows are filled on the way.
    struct Reading;
    std::unique_ptr<Reading> m_reading;
};

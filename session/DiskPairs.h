// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/FolderStatus.h"
#include "catalogue/ScanSettings.h"
#include "session/FolderPairSource.h"
#include "session/FolderReadAhead.h"
#include "session/ScanSetup.h"
#include "session/SessionSettings.h"

#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

class SearchProgress;
class SideScanner;

// The folder pairs of both sides straight from the disk, for a walk that
// keeps no trees: the roots as ComparisonSession::load reads them, then each
// side read ahead on a thread of its own in the order the walk asks for the
// folders, bounded, and each pair compared and handed over once. What it
// holds is the bounded read-ahead; the walk holds the pairs on its way.
class DiskPairs : public FolderPairSource {
public:
    explicit DiskPairs(const SessionSettings& settings);
    ~DiskPairs() override;

    // Reads the first level of both roots. Returns the errors of the
    // file-name filter, the left side's first, as ComparisonSession::load.
    QStringList readRoots();
    // Told while folders are read; asked nothing (the walk asks it to stop).
    void setProgress(SearchProgress* progress) { m_progress = progress; }

    // The read-ahead of each side holds at most about this many folders and
    // entries not compared yet.
    static constexpr size_t ReadAheadFolders = 1024;
    static constexpr size_t ReadAheadEntries = size_t(1) << 16;

    const PerSide<QByteArray>& roots() const override { return m_settings.roots; }
    const std::vector<FolderIdentity>& rootsAndAbove() override { return m_rootsAndAbove; }
    void openRoot(WalkFolder& root) override;
    void begin(const WalkFolder& root, const NotToEnter& avoid) override;
    bool open(const WalkFolder& parent, size_t at, WalkFolder& child,
              const NotToEnter& avoid) override;
    void skipBelow(const WalkFolder& folder) override;
    qint64 entriesRead(Side side) const override { return m_entries[side]; }

private:
    // Compares the catalogues of a pair that was read whole into its rows.
    void compare(WalkFolder& folder, PerSide<Catalogue>& catalogues);
    void reportProgress();

    SessionSettings m_settings;
    ScanSetup m_setup;
    PerSide<ScanSettings> m_scan;
    std::unique_ptr<SideScanner> m_scanner;
    PerSide<Catalogue> m_roots;
    PerSide<FolderStatus> m_rootStatus;
    std::vector<FolderIdentity> m_rootsAndAbove;
    SearchProgress* m_progress = nullptr;
    std::atomic<int> m_foldersRead{0};
    PerSide<qint64> m_entries{{0, 0}};
    // Last, so that they stop before what they read with goes.
    PerSide<FolderReadAhead> m_readAhead;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/FolderStatus.h"
#include "catalogue/ScanSettings.h"
#include "session/PlanSink.h"
#include "session/ScanSetup.h"
#include "session/SessionSettings.h"

#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

class SearchProgress;
class SideScanner;

// What ComparisonSession's search of one side and its plan come to (see
// ComparisonSession::plan), without keeping the trees: both sides are read
// folder by folder, each on a thread of its own as the search reads them,
// compared with the same rules, told to a PlanSink in the same order, and
// let go. What it holds is the folders on the way down from the root and
// a bounded read-ahead, not the tree: for a run over millions of files
// that keeps nothing but what it tells.
class PlanWalk {
public:
    explicit PlanWalk(const SessionSettings& settings);
    ~PlanWalk();
    PlanWalk(const PlanWalk&) = delete;
    PlanWalk& operator=(const PlanWalk&) = delete;

    // Reads the first level of both roots. Returns the errors of the
    // file-name filter, the left side's first, as ComparisonSession::load.
    QStringList begin();
    // Compares everything below, tells sink what a copy from the side from
    // comes to and, with targetOnly, what the other side holds alone.
    // Throws OvnError for an error of the file-name filter. False when
    // progress asked to stop between two folders (what was told stands).
    bool walk(Side from, PlanSink& sink, bool targetOnly, SearchProgress* progress = nullptr);

    // The read-ahead of each side holds at most about this many folders and
    // entries not compared yet.
    static constexpr size_t ReadAheadFolders = 1024;
    static constexpr size_t ReadAheadEntries = size_t(1) << 16;

private:
    struct Row;
    struct Frame;
    struct Held;
    struct RowCollector;
    class Walker;

    SessionSettings m_settings;
    ScanSetup m_setup;
    PerSide<ScanSettings> m_scan;
    std::unique_ptr<SideScanner> m_scanner;
    PerSide<Catalogue> m_roots;
    PerSide<FolderStatus> m_rootStatus;
    std::atomic<int> m_foldersRead{0};
};

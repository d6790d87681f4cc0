// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/TreePairs.h"

#include "catalogue/FolderPath.h"
#include "session/FolderRecords.h"
#include "session/RowPairTree.h"
#include "session/SearchProgress.h"
#include "session/SideScanner.h"

#include <algorithm>

namespace {

// A slice that waits for the readers waits at least this long, so that it
// does not come back empty-handed at once, again and again.
constexpr auto LeastWait = std::chrono::milliseconds(10);

} // namespace

struct TreePairs::Reading {
    Reading(SideScanner& scanner, const PerSide<ScanSettings>& scan, SearchProgress* progress)
        : scanner(scanner), scan(scan), progress(progress) {}

    SideScanner& scanner;
    const PerSide<ScanSettings>& scan;
    SearchProgress* progress;
    PerSide<Catalogue> catalogues;
    std::atomic<int> foldersRead{0}; // also counted by the threads reading ahead
    // Last, so that they stop before what they read into goes.
    PerSide<FolderReadAhead> readAhead;
};

// A walk over the rows as they are changes nothing of them.
TreePairs::TreePairs(const RowPairTree& rows, const FolderRecords& records)
    : m_rows(const_cast<RowPairTree&>(rows)), m_records(const_cast<FolderRecords&>(records)) {}

TreePairs::TreePairs(RowPairTree& rows, FolderRecords& records, SideScanner& scanner,
                     const PerSide<ScanSettings>& scan, SearchProgress* progress)
    : m_rows(rows), m_records(records),
      m_reading(std::make_unique<Reading>(scanner, scan, progress)) {}

TreePairs::~TreePairs() = default;

const PerSide<QByteArray>& TreePairs::roots() const {
    return m_rows.rootPaths();
}

const std::vector<FolderIdentity>& TreePairs::rootsAndAbove() {
    return m_rows.rootsAndAbove();
}

void TreePairs::openRoot(WalkFolder& root) {
    root.pair = m_rows.root();
    root.status = m_records.status(root.pair, root.paths);
}

void TreePairs::begin(const WalkFolder& root, const NotToEnter& avoid) {
    if (!m_reading)
        return;
    // The folders of the first level, which the profile load has listed.
    for (Side side : {Side::Left, Side::Right}) {
        std::vector<FolderReadAhead::Start> top;
        const std::vector<FolderIdentity> avoidHere = avoid(side);
        for (size_t at = 0; at < root.size(); ++at) {
            const RowData& entry = root.row(at)[side];
            if (entry.isFolder() && !entry.name.isEmpty())
                top.push_back({folderPathOf(root.paths[side], entry.name), avoidHere});
        }
        FolderReadAhead& readAhead = m_reading->readAhead[side];
        // A slow filter keeps the caller waiting: it hears that work goes on.
        if (SearchProgress* progress = m_reading->progress)
            readAhead.setWhileWaiting([this, progress] {
                reportProgress();
                // On a slow share one folder may take long: a cancel is
                // heard while it is awaited.
                return !progress->cancelled();
            });
        readAhead.start(std::move(top), m_reading->scan[side], m_reading->foldersRead);
    }
}

bool TreePairs::ready(const WalkFolder& parent, size_t at, const PerSide<QByteArray>& paths,
                      Clock::time_point until) {
    if (!m_reading || parent.rowPair(at)->loaded())
        return true;
    until = std::max(until, Clock::now() + LeastWait);
    for (Side side : {Side::Left, Side::Right})
        if (!paths[side].isEmpty() && !m_reading->readAhead[side].waitFor(paths[side], until))
            return false;
    return true;
}

bool TreePairs::open(const WalkFolder& parent, size_t at, WalkFolder& child,
                     const NotToEnter& avoid) {
    RowPair* pair = parent.rowPair(at);
    child.pair = pair;
    if (!pair->loaded() && m_reading)
        return read(pair, child, avoid);
    child.read = pair->loaded();
    child.status = m_records.status(pair, child.paths);
    return true;
}

bool TreePairs::read(RowPair* pair, WalkFolder& child, const NotToEnter& avoid) {
    Reading& r = *m_reading;
    PerSide<SideScanner::Folder> folders{
        {{&r.catalogues[Side::Left], child.paths[Side::Left], &r.scan[Side::Left]},
         {&r.catalogues[Side::Right], child.paths[Side::Right], &r.scan[Side::Right]}}};
    bool toRead = false;
    for (Side side : {Side::Left, Side::Right}) {
        SideScanner::Folder& f = folders[side];
        f.catalogue->clear();
        if (f.path.isEmpty())
            continue;
        if (r.readAhead[side].take(f.path, *f.catalogue, f.status, f.error)) {
            f.path.clear();
            continue;
        }
        // A wait given up: the folder is neither read here nor shown.
        if (r.progress && r.progress->cancelled())
            return false;
        f.avoid = avoid(side);
        toRead = true;
    }
    if (toRead) {
        ++r.foldersRead;
        r.scanner.scan(folders[Side::Left], folders[Side::Right]);
    }
    for (const SideScanner::Folder& f : folders)
        if (f.error)
            std::rethrow_exception(f.error);
    child.status = {{folders[Side::Left].status, folders[Side::Right].status}};
    m_records.take(pair, child.paths, child.status,
                   {{&r.catalogues[Side::Left], &r.catalogues[Side::Right]}});
    reportProgress();
    return true;
}

void TreePairs::skipBelow(const WalkFolder& folder) {
    if (!m_reading)
        return;
    for (Side side : {Side::Left, Side::Right})
        if (!folder.paths[side].isEmpty() && folder.status[side].readWhole())
            m_reading->readAhead[side].skipBelow(folder.paths[side]);
}

qint64 TreePairs::entriesRead(Side side) const {
    return m_records.entriesRead(side);
}

void TreePairs::reportProgress() {
    if (m_reading && m_reading->progress)
        m_reading->progress->foldersRead(m_reading->foldersRead.load());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/DiskPairs.h"

#include "catalogue/AlignCatalogues.h"
#include "catalogue/FolderPath.h"
#include "session/FolderRules.h"
#include "session/SearchProgress.h"
#include "session/SideScanner.h"

#include <utility>

namespace {

// The rows of one folder pair, as the comparison walks it (see
// RowPairTree::addComparedRows): equal files get none.
struct RowCollector {
    // Refers to the folder's own rows; entries are appended to what is there.
    std::vector<PerSide<RowData>>& rows;

    void pair(CatalogueEntry& a, CatalogueEntry& b) {
        if (a.kind == EntryKind::Equal)
            return;
        PerSide<RowData>& row = rows.emplace_back();
        row[Side::Left].take(a);
        row[Side::Right].take(b);
    }
    // A file found only on the right arrives with left false: row[Right] takes it and row[Left]
    // becomes a placeholder of the same kind.
    void alone(CatalogueEntry& item, bool left) {
        const Side side = left ? Side::Left : Side::Right;
        PerSide<RowData>& row = rows.emplace_back();
        row[opposite(side)].makePlaceholder(item.kind);
        row[side].take(item);
    }
};

} // namespace

DiskPairs::DiskPairs(const SessionSettings& settings)
    : m_settings(settings), m_scanner(std::make_unique<SideScanner>()) {}

// Defined here because the header only declares SideScanner, and unique_ptr needs the complete
// type to delete it.
DiskPairs::~DiskPairs() = default;

QStringList DiskPairs::readRoots() {
    m_setup.apply(m_settings, m_scan);
    PerSide<SideScanner::Folder> folders{
        {{&m_roots[Side::Left], m_settings.roots[Side::Left], &m_scan[Side::Left]},
         {&m_roots[Side::Right], m_settings.roots[Side::Right], &m_scan[Side::Right]}}};
    m_scanner->scan(folders[Side::Left], folders[Side::Right]);
    QStringList errors;
    for (Side side : {Side::Left, Side::Right}) {
        m_rootStatus[side] = folders[side].status;
        // Has to be set before begin, since the read-ahead copies these settings when it starts.
        if (m_rootStatus[side].identified)
            m_scan[side].rootFileSystem = m_rootStatus[side].fileSystemBelow();
        if (folders[side].error)
            errors << folders[side].errorText();
    }
    return errors;
}

// Needs readRoots first. The status is handed over even when the roots are not compared; the root
// then simply gets no rows.
void DiskPairs::openRoot(WalkFolder& root) {
    root.status = m_rootStatus;
    m_rootsAndAbove = FolderRules::rootsAndAbove(m_settings);
    if (FolderRules::compared(root.status))
        compare(root, m_roots);
}

void DiskPairs::begin(const WalkFolder& root, const NotToEnter& avoid) {
    // Each side is read ahead on a thread of its own, in the order the walk
    // asks for the folders.
    for (Side side : {Side::Left, Side::Right}) {
        std::vector<FolderReadAhead::Start> top;
        const std::vector<FolderIdentity> avoidHere = avoid(side);
        for (const PerSide<RowData>& row : root.rows)
            if (row[side].isFolder() && !row[side].name.isEmpty())
                top.push_back({folderPathOf(root.paths[side], row[side].name), avoidHere});
        // Limit and callback are set before start launches the readers. A side counts as full at
        // 1024 folders or 65536 entries, whichever comes first.
        m_readAhead[side].setLimit(ReadAheadFolders, ReadAheadEntries);
        if (m_progress)
            m_readAhead[side].setWhileWaiting([this] {
                // Runs on the walk's thread, from within take, about every tenth of a second.
                // Returning true means that the wait is not given up.
                reportProgress();
                return true;
            });
        m_readAhead[side].start(std::move(top), m_scan[side], m_foldersRead);
    }
}

bool DiskPairs::open(const WalkFolder& parent, size_t at, WalkFolder& child,
                     const NotToEnter& avoid) {
    Q_UNUSED(parent);
    Q_UNUSED(at);
    PerSide<Catalogue> catalogues;
    PerSide<SideScanner::Folder> folders{
        {{&catalogues[Side::Left], child.paths[Side::Left], &m_scan[Side::Left]},
         {&catalogues[Side::Right], child.paths[Side::Right], &m_scan[Side::Right]}}};
    bool toRead = false;
    for (Side side : {Side::Left, Side::Right}) {
        SideScanner::Folder& f = folders[side];
        if (f.path.isEmpty())
            continue;
        // True also for a folder whose reading failed: its error lands in f.error and is raised
        // below. The path is cleared so that only sides still to be read keep one.
        if (m_readAhead[side].take(f.path, *f.catalogue, f.status, f.error)) {
            f.path.clear();
            continue;
        }
        f.avoid = avoid(side);
        toRead = true;
    }
    if (toRead) {
        // Counts one even if both sides are read here, whereas the read-ahead counts each side's
        // folder by itself.
        ++m_foldersRead;
        m_scanner->scan(folders[Side::Left], folders[Side::Right]);
    }
    // Raised before child gets a status or rows; if both sides failed, one error is raised.
    for (const SideScanner::Folder& f : folders)
        if (f.error)
            std::rethrow_exception(f.error);
    for (Side side : {Side::Left, Side::Right})
        child.status[side] = folders[side].status;
    reportProgress();
    if (FolderRules::compared(child.status))
        compare(child, catalogues);
    return true;
}

// An empty path must be left out: every path starts with it, so the read-ahead would drop all its
// folders. A side not read whole had nothing queued below it.
void DiskPairs::skipBelow(const WalkFolder& folder) {
    for (Side side : {Side::Left, Side::Right})
        if (!folder.paths[side].isEmpty() && folder.status[side].readWhole())
            m_readAhead[side].skipBelow(folder.paths[side]);
}

void DiskPairs::compare(WalkFolder& folder, PerSide<Catalogue>& catalogues) {
    PerSide<std::vector<CatalogueEntry>> items;
    for (Side side : {Side::Left, Side::Right}) {
        // Counted before aligning, so equal files are included. With 3 entries left, 2 right and
        // one equal file among them, the counts grow by 3 and 2, while the other entries, if
        // unmatched, give 3 rows.
        catalogues[side].swapItems(items[side]);
        m_entries[side] += qint64(items[side].size());
    }
    RowCollector collect{folder.rows};
    align::alignSorted(items[Side::Left], items[Side::Right],
                       FolderRules::nameMatch(folder.status, m_settings.ignoreCase),
                       m_settings.times, collect);
}

// Called on the walk's thread; the readers only raise the atomic counter, so progress is not
// called from theirs.
void DiskPairs::reportProgress() {
    if (m_progress)
        m_progress->foldersRead(m_foldersRead.load());
}

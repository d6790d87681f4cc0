// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/PlanWalk.h"

#include "catalogue/AlignCatalogues.h"
#include "catalogue/FileNameFilter.h"
#include "catalogue/FolderPath.h"
#include "session/ComparisonSession.h"
#include "session/FolderReadAhead.h"
#include "session/SideScanner.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Whether name (of an entry alone on the target side) is among the source
// names that vanished; ASCII case aside, to be safe where case is ignored.
bool vanishedThere(const std::vector<QByteArray>& vanished, const QByteArray& name) {
    return std::any_of(vanished.begin(), vanished.end(),
                       [&](const QByteArray& v) { return compareNameKeys(v, name) == 0; });
}

} // namespace

// One row of a folder pair, as the trees would show it: an entry on each
// side, or on one side alone.
struct PlanWalk::Row {
    PerSide<CatalogueEntry> e;
    PerSide<bool> on; // the entry is there on that side (not a placeholder)
};

// Something told within a folder that exists on the target side alone and
// may turn out whole: held until that is known.
struct PlanWalk::Held {
    bool unreadable = false;
    TrashItem item;  // a whole entry alone on the target side
    Side side{};     // of a folder that could not be read
    QByteArray path; // of that folder
    int error = 0;
};

// A folder pair on the way down from the root, with its rows.
struct PlanWalk::Frame {
    PerSide<QByteArray> paths; // with a trailing separator; empty where it is not there
    // Where a copy of one of its files goes when the file has no counterpart.
    QByteArray targetDir;
    PerSide<std::optional<FolderIdentity>> id;
    std::vector<Row> rows;
    size_t next = 0;
    // On the target side alone: it goes to the trash as a whole when it and
    // everything below were read whole, else what it holds goes.
    bool alone = false;
    bool whole = true;
    // Nothing in it is told as standing alone on the target side: its
    // source folder (or one above) held nothing at all while the target's
    // held entries, or its source entry vanished.
    bool keep = false;
    std::vector<QByteArray> vanished; // of its source folder
    qint64 entriesBelow = 0;          // of the target side, as read
    TrashItem item;
    std::vector<Held> held; // told below it while it may still be whole
    int holderBefore = -1;
};

// The rows of one folder pair, as the comparison walks it (see
// RowPairTree::addComparedRows): equal files get none.
struct PlanWalk::RowCollector {
    std::vector<Row>* rows;

    void pair(CatalogueEntry& a, CatalogueEntry& b);
    void alone(CatalogueEntry& item, bool left);
};

class PlanWalk::Walker {
public:
    Walker(PlanWalk& walk, Side from, PlanSink& sink, bool targetOnly, SearchProgress* progress)
        : m_walk(walk), m_from(from), m_to(opposite(from)), m_sink(sink), m_targetOnly(targetOnly),
          m_progress(progress) {}

    bool run();

private:
    NameMatch nameMatch(const PerSide<FolderStatus>& status) const;
    std::vector<FolderIdentity> avoid(Side side) const;
    void read(const PerSide<QByteArray>& paths, PerSide<Catalogue>& colls,
              PerSide<FolderStatus>& status);
    void enter(size_t row);
    void file(const Row& row);
    void leave();
    void tell(Held held);
    // Entries of the target side read in a folder pair, counted for a mirror's limits.
    void countTarget(Frame& frame, const PerSide<std::vector<CatalogueEntry>>& items);
    void noteVanished(Frame& frame, const QByteArray& sourceFolder, const FolderStatus& status);
    void reportProgress();

    PlanWalk& m_walk;
    const Side m_from;
    const Side m_to;
    PlanSink& m_sink;
    const bool m_targetOnly;
    SearchProgress* m_progress;
    std::vector<FolderIdentity> m_rootsAndAbove;
    PerSide<FolderReadAhead> m_readAhead;
    std::vector<Frame> m_stack;
    int m_holder = -1; // the innermost frame that holds what is told
    qint64 m_targetEntries = 0;
};

void PlanWalk::RowCollector::pair(CatalogueEntry& a, CatalogueEntry& b) {
    if (a.kind == EntryKind::Equal)
        return;
    Row& row = rows->emplace_back();
    row.e[Side::Left] = std::move(a);
    row.e[Side::Right] = std::move(b);
    row.on[Side::Left] = row.on[Side::Right] = true;
}

void PlanWalk::RowCollector::alone(CatalogueEntry& item, bool left) {
    const Side side = left ? Side::Left : Side::Right;
    Row& row = rows->emplace_back();
    row.e[side] = std::move(item);
    row.e[opposite(side)].kind = row.e[side].kind;
    row.on[side] = true;
}

PlanWalk::PlanWalk(const SessionSettings& settings)
    : m_settings(settings), m_scanner(std::make_unique<SideScanner>()) {}

PlanWalk::~PlanWalk() = default;

QStringList PlanWalk::begin() {
    m_setup.apply(m_settings, m_scan);
    PerSide<SideScanner::Folder> folders{
        {{&m_roots[Side::Left], m_settings.roots[Side::Left], &m_scan[Side::Left]},
         {&m_roots[Side::Right], m_settings.roots[Side::Right], &m_scan[Side::Right]}}};
    m_scanner->scan(folders[Side::Left], folders[Side::Right]);
    QStringList errors;
    for (Side side : {Side::Left, Side::Right}) {
        m_rootStatus[side] = folders[side].status;
        if (m_rootStatus[side].identified)
            m_scan[side].rootFileSystem = m_rootStatus[side].fileSystemBelow();
        if (folders[side].error)
            errors << folders[side].errorText();
    }
    return errors;
}

bool PlanWalk::walk(Side from, PlanSink& sink, bool targetOnly, SearchProgress* progress) {
    m_foldersRead = 0;
    return Walker(*this, from, sink, targetOnly, progress).run();
}

NameMatch PlanWalk::Walker::nameMatch(const PerSide<FolderStatus>& status) const {
    return m_walk.m_settings.ignoreCase || status[Side::Left].ignoresCase ||
                   status[Side::Right].ignoresCase
               ? NameMatch::IgnoreAsciiCase
               : NameMatch::ExactBytes;
}

std::vector<FolderIdentity> PlanWalk::Walker::avoid(Side side) const {
    // The roots with all above them, and the folders on the way down.
    std::vector<FolderIdentity> out = m_rootsAndAbove;
    for (const Frame& f : m_stack)
        if (f.id[side])
            out.push_back(*f.id[side]);
    return out;
}

void PlanWalk::Walker::reportProgress() {
    if (m_progress)
        m_progress->foldersRead(m_walk.m_foldersRead.load());
}

bool PlanWalk::Walker::run() {
    const PerSide<QByteArray>& roots = m_walk.m_settings.roots;
    const PerSide<FolderStatus>& status = m_walk.m_rootStatus;
    PlanRoots planRoots{roots[m_from], roots[m_to], {}};
    if (status[m_to].identified)
        planRoots.targetSeen = status[m_to].id;
    m_sink.roots(planRoots);

    Frame& root = m_stack.emplace_back();
    bool faults = false;
    for (Side side : {Side::Left, Side::Right}) {
        root.paths[side] = WithSeparator(roots[side]);
        if (status[side].identified)
            root.id[side] = status[side].id;
        if (status[side].leftovers && side == m_to)
            m_sink.leftovers(roots[side]);
        if (status[side].error) {
            m_sink.unreadableFolder(side, root.paths[side], status[side].error);
            faults = true;
        }
        const std::vector<FolderIdentity> chain = FolderAndAncestors(roots[side]);
        m_rootsAndAbove.insert(m_rootsAndAbove.end(), chain.begin(), chain.end());
    }
    root.targetDir = root.paths[m_to];
    // Opposite a root that cannot be read every file would look new: neither
    // side is compared.
    if (!faults) {
        PerSide<std::vector<CatalogueEntry>> items;
        for (Side side : {Side::Left, Side::Right})
            m_walk.m_roots[side].swapItems(items[side]);
        countTarget(root, items);
        noteVanished(root, root.paths[m_from], status[m_from]);
        if (status[m_from].listedNothing && !items[m_to].empty()) {
            m_sink.emptySource(root.paths[m_from], root.paths[m_to]);
            root.keep = true;
        }
        RowCollector collect{&root.rows};
        align::alignSorted(items[Side::Left], items[Side::Right], nameMatch(status),
                           m_walk.m_settings.times, collect);
    }

    // Each side is read ahead on a thread of its own, in the order the walk
    // below asks for the folders.
    for (Side side : {Side::Left, Side::Right}) {
        std::vector<FolderReadAhead::Start> top;
        const std::vector<FolderIdentity> avoidHere = avoid(side);
        for (const Row& row : root.rows)
            if (row.on[side] && row.e[side].kind == EntryKind::Folder)
                top.push_back({FolderPathOf(root.paths[side], row.e[side].name), avoidHere});
        m_readAhead[side].setLimit(ReadAheadFolders, ReadAheadEntries);
        if (m_progress)
            m_readAhead[side].setWhileWaiting([this] {
                reportProgress();
                return true;
            });
        m_readAhead[side].start(std::move(top), m_walk.m_scan[side], m_walk.m_foldersRead);
    }

    while (!m_stack.empty()) {
        Frame& frame = m_stack.back();
        if (frame.next == frame.rows.size()) {
            leave();
            continue;
        }
        const size_t at = frame.next++;
        const Row& row = frame.rows[at];
        if (row.e[m_from].kind == EntryKind::Folder) {
            // Between two folders everything told is complete.
            if (m_progress && m_progress->cancelled())
                return false;
            enter(at);
        } else {
            file(row);
        }
    }
    m_sink.targetEntries(m_targetEntries);
    return true;
}

void PlanWalk::Walker::countTarget(Frame& frame,
                                   const PerSide<std::vector<CatalogueEntry>>& items) {
    frame.entriesBelow = qint64(items[m_to].size());
    m_targetEntries += frame.entriesBelow;
}

void PlanWalk::Walker::noteVanished(Frame& frame, const QByteArray& sourceFolder,
                                    const FolderStatus& status) {
    frame.vanished = status.vanished;
    for (const QByteArray& name : frame.vanished)
        m_sink.vanished(sourceFolder + name);
}

void PlanWalk::Walker::read(const PerSide<QByteArray>& paths, PerSide<Catalogue>& colls,
                            PerSide<FolderStatus>& status) {
    PerSide<SideScanner::Folder> folders{
        {{&colls[Side::Left], paths[Side::Left], &m_walk.m_scan[Side::Left]},
         {&colls[Side::Right], paths[Side::Right], &m_walk.m_scan[Side::Right]}}};
    bool toRead = false;
    for (Side side : {Side::Left, Side::Right}) {
        SideScanner::Folder& f = folders[side];
        if (f.path.isEmpty())
            continue;
        if (m_readAhead[side].take(f.path, *f.coll, f.status, f.error)) {
            f.path.clear();
            continue;
        }
        f.avoid = avoid(side);
        toRead = true;
    }
    if (toRead) {
        ++m_walk.m_foldersRead;
        m_walk.m_scanner->scan(folders[Side::Left], folders[Side::Right]);
    }
    for (const SideScanner::Folder& f : folders)
        if (f.error)
            std::rethrow_exception(f.error);
    for (Side side : {Side::Left, Side::Right})
        status[side] = folders[side].status;
    reportProgress();
}

void PlanWalk::Walker::enter(size_t at) {
    Frame& parent = m_stack.back();
    const Row& row = parent.rows[at];
    PerSide<QByteArray> paths;
    for (Side side : {Side::Left, Side::Right})
        if (row.on[side])
            paths[side] = FolderPathOf(parent.paths[side], row.e[side].name);
    PerSide<Catalogue> colls;
    PerSide<FolderStatus> status;
    read(paths, colls, status);

    Frame child;
    child.paths = paths;
    child.targetDir = row.on[m_to] ? paths[m_to] : parent.targetDir + row.e[m_from].name + '/';
    child.keep = parent.keep || (row.on[m_to] && !row.on[m_from] &&
                                 vanishedThere(parent.vanished, row.e[m_to].name));
    child.alone = m_targetOnly && row.on[m_to] && !row.on[m_from] && !child.keep;
    bool faults = false;
    bool entered = true;
    for (Side side : {Side::Left, Side::Right}) {
        if (paths[side].isEmpty())
            continue;
        if (status[side].identified)
            child.id[side] = status[side].id;
        if (status[side].leftovers && side == m_to)
            m_sink.leftovers(paths[side]);
        if (side == m_to && (status[side].leftOut || status[side].notEntered))
            child.whole = false;
        if (status[side].error) {
            faults = true;
            child.whole = false;
        }
        entered = entered && !status[side].notEntered;
    }
    // A folder that could not be read is told, and nothing below it on
    // either side is compared.
    for (Side side : {Side::Left, Side::Right})
        if (status[side].error) {
            Held fault;
            fault.unreadable = true;
            fault.side = side;
            fault.path = paths[side];
            fault.error = status[side].error;
            tell(std::move(fault));
        }
    if (faults || !entered) {
        for (Side side : {Side::Left, Side::Right})
            if (!paths[side].isEmpty() && status[side].readWhole())
                m_readAhead[side].skipBelow(paths[side]);
    } else {
        PerSide<std::vector<CatalogueEntry>> items;
        for (Side side : {Side::Left, Side::Right})
            colls[side].swapItems(items[side]);
        countTarget(child, items);
        if (row.on[m_from])
            noteVanished(child, paths[m_from], status[m_from]);
        if (row.on[m_from] && row.on[m_to] && status[m_from].listedNothing &&
            !items[m_to].empty()) {
            m_sink.emptySource(paths[m_from], paths[m_to]);
            child.keep = true;
        }
        RowCollector collect{&child.rows};
        align::alignSorted(items[Side::Left], items[Side::Right], nameMatch(status),
                           m_walk.m_settings.times, collect);
    }
    if (child.alone) {
        const CatalogueEntry& e = row.e[m_to];
        child.item.folder = true;
        child.item.path = paths[m_to];
        child.item.path.chop(1);
        child.item.mtime = e.mtime;
        child.item.fingerprint = e.fingerprint;
        child.item.id = child.id[m_to];
    }
    child.holderBefore = m_holder;
    if (child.alone && child.whole)
        m_holder = int(m_stack.size());
    m_stack.push_back(std::move(child));
}

void PlanWalk::Walker::file(const Row& row) {
    const Frame& frame = m_stack.back();
    const CatalogueEntry& entry = row.e[m_from];
    const CatalogueEntry& partner = row.e[m_to];
    if (row.on[m_from]) {
        const QByteArray source = frame.paths[m_from] + entry.name;
        const bool counterpart = row.on[m_to];
        if (entry.color == EntryColor::Orphan || entry.color == EntryColor::Newer) {
            if (entry.special) {
                m_sink.specialFile(source);
                return;
            }
            CopyItem item{source,
                          counterpart ? frame.paths[m_to] + partner.name
                                      : frame.targetDir + entry.name,
                          CopyItem::TargetAbsent, entry.bytes};
            if (counterpart) {
                item.expect = CopyItem::TargetPresent;
                item.seen = TargetSeen{partner.bytes, partner.mtime, partner.fingerprint};
            }
            m_sink.copy(item, counterpart && partner.readOnly && !entry.readOnly);
        } else if (entry.color == EntryColor::Conflict) {
            m_sink.conflict(source, frame.paths[m_to] + partner.name, entry.bytes);
        }
        return;
    }
    if (m_targetOnly && row.on[m_to] && !frame.keep &&
        !vanishedThere(frame.vanished, partner.name)) {
        Held held;
        held.item.path = frame.paths[m_to] + partner.name;
        held.item.mtime = partner.mtime;
        held.item.bytes = partner.bytes;
        held.item.fingerprint = partner.fingerprint;
        tell(std::move(held));
    }
}

void PlanWalk::Walker::tell(Held held) {
    if (m_holder >= 0) {
        m_stack[size_t(m_holder)].held.push_back(std::move(held));
        return;
    }
    if (held.unreadable)
        m_sink.unreadableFolder(held.side, held.path, held.error);
    else
        m_sink.targetOnly(held.item);
}

void PlanWalk::Walker::leave() {
    Frame done = std::move(m_stack.back());
    m_stack.pop_back();
    m_holder = done.holderBefore;
    if (m_stack.empty())
        return;
    Frame& parent = m_stack.back();
    parent.entriesBelow += done.entriesBelow;
    if (!done.alone)
        return;
    parent.whole = parent.whole && done.whole;
    if (done.whole) {
        // Whole: it stands for all it holds, which the move checks again.
        Held self;
        self.item = std::move(done.item);
        self.item.entries = 1 + done.entriesBelow;
        self.item.contentSeen = true;
        self.item.inside.reserve(done.held.size());
        for (Held& held : done.held) {
            TrashItem& in = self.item.inside.emplace_back(std::move(held.item));
            in.path = in.path.mid(in.path.lastIndexOf('/') + 1);
        }
        tell(std::move(self));
        return;
    }
    for (Held& held : done.held)
        tell(std::move(held));
}

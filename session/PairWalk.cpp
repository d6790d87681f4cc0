// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/PairWalk.h"

#include "catalogue/FolderPath.h"
#include "session/FolderRules.h"
#include "session/MirrorGuards.h"
#include "session/PlanItems.h"
#include "session/SearchProgress.h"
#include "session/WalkSink.h"

#include <utility>

// A folder pair on the way down, with how far its rows are walked.
struct PairWalk::Frame {
    WalkFolder folder;
    // Where a copy of one of its files goes when the file has no counterpart.
    QByteArray targetDir;
    // The row to walk next; the frame is finished once it equals end. A pair not compared keeps
    // both at 0, so run leaves it at once.
    size_t next = 0;
    size_t end = 0; // its rows, where the pair was compared; else none
    // Nothing in it stands alone on the target side: its source folder (or
    // one above) held nothing at all while the target's held entries, or its
    // source entry vanished (MirrorGuards).
    bool keep = false;
    // On the target side alone, looked at for what stands there alone.
    bool alone = false;
};

// What the tracker releases comes back through this function, faults and entries alike, and is
// told to the sink from here.
PairWalk::PairWalk(FolderPairSource& source, WalkSink& sink, Options options)
    : m_source(source), m_sink(sink), m_options(options), m_to(opposite(options.from)),
      m_whole(
          [this](WholeTracker::Found&& found) {
              if (found.unreadable)
                  m_sink.unreadableFolder(found.side, found.path, found.error);
              else
                  m_sink.targetOnly(found.pair, std::move(found.item));
          },
          options.trashItems) {}

// Defined here, where Frame is complete: destroying the vector of frames needs that.
PairWalk::~PairWalk() = default;

// A stack of frames stands in for recursion, so the walk can return between two folders and go on
// later from the same row. The top frame gives the next row: a file is dealt with at once, a
// folder becomes the new top and is walked to its end before its parent's next row.
PairWalk::Step PairWalk::run(SearchProgress* progress, Clock::time_point until) {
    const bool sliced = until != Clock::time_point::max();
    if (!m_started)
        begin();
    while (!m_stack.empty()) {
        Frame& frame = m_stack.back();
        if (frame.next == frame.end) {
            leave();
            continue;
        }
        const size_t at = frame.next;
        const PerSide<RowData>& row = frame.folder.row(at);
        if (!row[Side::Left].isFolder()) {
            ++frame.next;
            file(frame, at, row);
            continue;
        }
        // Between two folders everything told is complete.
        if (progress && progress->cancelled())
            return Step::Stopped;
        // A side without this folder keeps an empty path, which judge and notToEnter read as no
        // folder there.
        PerSide<QByteArray> paths;
        for (Side side : {Side::Left, Side::Right})
            if (!row[side].name.isEmpty())
                paths[side] = folderPathOf(frame.folder.paths[side], row[side].name);
        if (sliced && !m_source.ready(frame.folder, at, paths, until))
            return Step::Paused;
        // Moved on only now, so that a run paused or cancelled above meets the same row again, and
        // before enter, whose push may move the frames and leave this reference dangling.
        ++frame.next;
        if (!enter(at, std::move(paths)))
            return Step::Stopped;
        // The folder just entered stays on the stack for the next call. As the time is checked
        // after entering, even a slice that starts late gets one folder further if that folder is
        // ready.
        if (sliced && Clock::now() >= until)
            return Step::Paused;
    }
    // Told only once the stack is empty; a walk that paused or stopped has not counted everything
    // yet.
    m_sink.targetEntries(m_source.entriesRead(m_to));
    return Step::Done;
}

void PairWalk::begin() {
    m_started = true;
    const PerSide<QByteArray>& roots = m_source.roots();
    Frame& root = m_stack.emplace_back();
    for (Side side : {Side::Left, Side::Right})
        root.folder.paths[side] = withSeparator(roots[side]);
    m_source.openRoot(root.folder);
    const FolderStatus& target = root.folder.status[m_to];
    PlanRoots planRoots{roots[m_options.from], roots[m_to], {}};
    if (target.identified)
        planRoots.targetSeen = target.id;
    m_sink.roots(planRoots);
    root.targetDir = root.folder.paths[m_to];
    // The root needs no target entry: judge uses it only for a frame that is alone, which the root
    // never is.
    judge(root, roots[m_to], nullptr);
    // Comes after openRoot, since notToEnter takes the root's identity from the frame on the
    // stack.
    m_source.begin(root.folder, [this](Side side) { return notToEnter(side); });
}

bool PairWalk::enter(size_t at, PerSide<QByteArray> paths) {
    const Side from = m_options.from;
    Frame child;
    child.folder.paths = std::move(paths);
    {
        const Frame& parent = m_stack.back();
        // The child is not on the stack yet, so notToEnter names the folders above it but not the
        // child itself.
        if (!m_source.open(parent.folder, at, child.folder,
                           [this](Side side) { return notToEnter(side); }))
            return false;
        const PerSide<RowData>& row = parent.folder.row(at);
        const bool onFrom = !row[from].name.isEmpty();
        const bool onTo = !row[m_to].name.isEmpty();
        child.targetDir =
            PlanItems::targetFolder(parent.targetDir, child.folder.paths[m_to], row[from].name);
        // Inherited by everything below, so under a source folder that vanished or held nothing no
        // entry of the target counts as alone.
        child.keep =
            parent.keep ||
            (onTo && !onFrom &&
             MirrorGuards::vanishedThere(parent.folder.status[from].vanished, row[m_to].name));
        // Can be settled before judge: judge sets keep only where both sides have a folder, and
        // such a frame is not alone anyway.
        child.alone = m_options.targetOnly && onTo && !onFrom && !child.keep;
        judge(child, child.folder.paths[m_to], &row[m_to]);
    }
    // The block above ends first because this may move the parent frame that its references point
    // into.
    m_stack.push_back(std::move(child));
    return true;
}

void PairWalk::judge(Frame& frame, const QByteArray& targetAsListed, const RowData* targetEntry) {
    const Side from = m_options.from;
    const WalkFolder& folder = frame.folder;
    bool whole = true;
    if (!folder.paths[m_to].isEmpty()) {
        if (folder.status[m_to].leftovers)
            m_sink.leftovers(targetAsListed);
        whole = !FolderRules::incomplete(folder.status[m_to]);
    }
    // A folder that could not be read is told, and nothing below it on
    // either side is compared.
    for (Side side : {Side::Left, Side::Right})
        if (!folder.paths[side].isEmpty() && folder.status[side].error) {
            whole = false;
            faultFound(side, folder.paths[side], folder.status[side].error);
        }
    if (!FolderRules::compared(folder.status)) {
        m_source.skipBelow(folder);
    } else {
        frame.end = folder.size();
        if (!folder.paths[from].isEmpty()) {
            for (const QByteArray& name : folder.status[from].vanished)
                m_sink.vanished(folder.paths[from] + name);
            // The source listed nothing, so rows found here can only be the target's: with 3 rows,
            // end is 3 and the pair is kept. The flag holds for its files in file and for its
            // folders in enter.
            if (!folder.paths[m_to].isEmpty() &&
                MirrorGuards::emptySource(folder.status[from], frame.end > 0)) {
                m_sink.emptySource(folder.paths[from], folder.paths[m_to]);
                frame.keep = true;
            }
        }
    }
    if (!frame.alone)
        return;
    WholeTracker::Found self;
    self.pair = folder.pair;
    if (m_options.trashItems) {
        // Folder paths end in a separator, the item names the entry itself: /b/old/ becomes
        // /b/old.
        QByteArray path = folder.paths[m_to];
        path.chop(1);
        std::optional<FolderIdentity> id;
        if (folder.status[m_to].identified)
            id = folder.status[m_to].id;
        self.item = PlanItems::trashItem(std::move(path), *targetEntry, id);
    }
    m_whole.enter(std::move(self), whole, folder.read);
}

// A file on the source side is told whether or not it has a counterpart. One on the target side
// alone goes to the tracker instead of the sink, unless keep or a vanished source name speaks
// against it.
void PairWalk::file(const Frame& frame, size_t at, const PerSide<RowData>& row) {
    const Side from = m_options.from;
    const WalkFolder& folder = frame.folder;
    if (!row[from].name.isEmpty()) {
        m_sink.file(WalkFile(row, folder.rowPair(at), from, folder.paths, frame.targetDir));
        return;
    }
    const RowData& entry = row[m_to];
    if (!m_options.targetOnly || entry.name.isEmpty() || frame.keep ||
        MirrorGuards::vanishedThere(folder.status[from].vanished, entry.name))
        return;
    WholeTracker::Found found;
    found.pair = folder.rowPair(at);
    if (m_options.trashItems)
        found.item = PlanItems::trashItem(folder.paths[m_to] + entry.name, entry);
    m_whole.found(std::move(found));
}

void PairWalk::leave() {
    // Read before the pop destroys the frame. judge entered the tracker for exactly the frames
    // that are alone, so only these leave it, innermost first.
    const bool alone = m_stack.back().alone;
    m_stack.pop_back();
    if (alone)
        m_whole.leave();
}

// Faults take the same way through the tracker as the entries found alone; the flag unreadable
// tells them apart when they come out.
void PairWalk::faultFound(Side side, const QByteArray& path, int error) {
    WholeTracker::Found fault;
    fault.unreadable = true;
    fault.side = side;
    fault.path = path;
    fault.error = error;
    m_whole.found(std::move(fault));
}

// Goes down the stack from the root, skipping pairs with no folder on side or none identified:
// with three frames, the last on the right alone, the left gets at most two identities.
std::vector<FolderIdentity> PairWalk::notToEnter(Side side) const {
    std::vector<FolderIdentity> onTheWay;
    for (const Frame& frame : m_stack)
        if (!frame.folder.paths[side].isEmpty() && frame.folder.status[side].identified)
            onTheWay.push_back(frame.folder.status[side].id);
    return FolderRules::notToEnter(m_source.rootsAndAbove(), onTheWay);
}

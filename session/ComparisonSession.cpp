// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ComparisonSession.h"

#include "catalogue/Catalogue.h"
#include "catalogue/FileNameFilter.h"
#include "catalogue/FolderPath.h"
#include "options/OvnError.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"
#include "session/SideScanner.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <unordered_set>
#include <utility>

namespace {

// "path — reason" for a folder that could not be read.
QString faultLine(QByteArray path, int error) {
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return QFile::decodeName(path) + QStringLiteral(" — ") + FolderErrorText(error);
}

// More lines than this would make a box taller than the screen.
constexpr int ReportedLines = 30;

// A slice that waits for the readers waits at least this long, so that it
// does not come back empty-handed at once, again and again.
constexpr auto LeastWait = std::chrono::milliseconds(10);

} // namespace

// A search under way: both sides read ahead on threads of their own, and
// the folder rows still to be visited, each with its folders' paths.
struct ComparisonSession::Search {
    struct Pending {
        RowPair* row;
        PerSide<QByteArray> paths;
    };
    Side side = Side::Left;
    SearchProgress* progress = nullptr;
    bool sliced = false;
    PerSide<FolderReadAhead> readAhead;
    std::vector<Pending> pending;
};

ComparisonSession::ComparisonSession(QObject* parent)
    : QObject(parent), m_scanner(std::make_unique<SideScanner>()) {
    for (Side side : {Side::Left, Side::Right})
        m_catalogues[side] = std::make_unique<Catalogue>();
    connect(&m_rows, &RowPairTree::addedToSelection, this, &ComparisonSession::onAdded);
    connect(&m_rows, &RowPairTree::removedFromSelection, this, &ComparisonSession::onRemoved);
}

ComparisonSession::~ComparisonSession() {
    // A reading on another thread still fills the catalogues: it ends first.
    if (m_readingDone.valid())
        m_readingDone.wait();
}

QStringList ComparisonSession::load(const SessionSettings& settings) {
    prepareLoad(settings);
    m_scanner->scan((*m_reading)[Side::Left], (*m_reading)[Side::Right]);
    return finishLoad();
}

void ComparisonSession::startLoad(const SessionSettings& settings) {
    prepareLoad(settings);
    readInBackground();
}

void ComparisonSession::prepareLoad(const SessionSettings& settings) {
    m_settings = settings;
    m_setup.apply(settings, m_scan);
    for (const auto& c : m_catalogues)
        c->clear();
    m_reading = PerSide<SideScanner::Folder>{
        {{m_catalogues[Side::Left].get(), m_settings.roots[Side::Left], &m_scan[Side::Left]},
         {m_catalogues[Side::Right].get(), m_settings.roots[Side::Right], &m_scan[Side::Right]}}};
}

// The reading goes on on another thread; readingFinished follows on this one.
void ComparisonSession::readInBackground() {
    m_readingError = nullptr;
    m_readingDone = std::async(std::launch::async, [this] {
        try {
            m_scanner->scan((*m_reading)[Side::Left], (*m_reading)[Side::Right]);
        } catch (...) {
            m_readingError = std::current_exception();
        }
        QMetaObject::invokeMethod(
            this, [this] { emit readingFinished(); }, Qt::QueuedConnection);
    });
}

// The reading's end, on every path: the thread has ended, and an error it
// raised is raised here.
void ComparisonSession::takeReading() {
    if (!m_readingDone.valid())
        return;
    m_readingDone.get();
    if (const std::exception_ptr error = std::exchange(m_readingError, nullptr))
        std::rethrow_exception(error);
}

QStringList ComparisonSession::finishLoad() {
    takeReading();
    PerSide<SideScanner::Folder>& folders = *m_reading;
    PerSide<FolderStatus> roots;
    QStringList errors;
    for (Side side : {Side::Left, Side::Right}) {
        roots[side] = folders[side].status;
        if (folders[side].error)
            errors << folders[side].errorText();
    }
    m_rows.clear();
    m_faults.clear();
    m_specialFiles.clear();
    for (Side side : {Side::Left, Side::Right}) {
        m_listedNothing[side].clear();
        m_vanished[side].clear();
        m_entriesRead[side] = 0;
    }
    for (auto& folders : m_wholeFolders)
        folders.clear();
    m_counts = {};
    takeRootStates(roots);
    m_rows.setRootPaths(m_settings.roots[Side::Left], m_settings.roots[Side::Right]);
    for (Side side : {Side::Left, Side::Right}) {
        if (roots[side].identified)
            m_scan[side].rootFileSystem = roots[side].fileSystemBelow();
        noteFolder(m_rows.root(), side, roots[side], m_catalogues[side]->count());
    }
    m_rows.addComparedRows(m_rows.root(), *m_catalogues[Side::Left], *m_catalogues[Side::Right],
                           nameMatch(roots), m_settings.times);
    // A window left open keeps no medium from being unmounted.
    m_setup.releaseRoots();
    return errors;
}

NameMatch ComparisonSession::nameMatch(const PerSide<FolderStatus>& status) const {
    // Where either folder ignores case, Notes.txt copied over opens notes.txt:
    // the two are one file. Where both keep case apart they are two.
    return m_settings.ignoreCase || status[Side::Left].ignoresCase ||
                   status[Side::Right].ignoresCase
               ? NameMatch::IgnoreAsciiCase
               : NameMatch::ExactBytes;
}

void ComparisonSession::setHidden(bool hidden) {
    m_settings.hidden = hidden;
    for (ScanSettings& scan : m_scan)
        scan.hidden = hidden;
}

void ComparisonSession::takeRootStates(const PerSide<FolderStatus>& roots) {
    QStringList faults;
    for (Side side : {Side::Left, Side::Right}) {
        const QByteArray& root = m_settings.roots[side];
        m_leftovers[side].clear();
        if (roots[side].identified)
            m_rows.folderIds(side)[m_rows.root()] = roots[side].id;
        if (roots[side].leftovers)
            m_leftovers[side].insert(root);
        m_rows.root()->incomplete[side] = roots[side].leftOut;
        if (roots[side].error) {
            faults << faultLine(root, roots[side].error);
            m_faults[m_rows.root()].push_back({side, WithSeparator(root), roots[side].error});
        }
        // A link to a root or above it would read a side into itself or
        // into the other: such folders are shown but not entered.
        const std::vector<FolderIdentity> chain = FolderAndAncestors(root);
        m_rows.rootsAndAbove().insert(m_rows.rootsAndAbove().end(), chain.begin(), chain.end());
    }
    if (!faults.isEmpty()) {
        // Opposite a root that cannot be read every file would look new
        // and be copied into it: neither side shows anything.
        for (const auto& c : m_catalogues)
            c->clear();
        m_rows.markUnreadable(m_rows.root(), faults);
    }
}

bool ComparisonSession::enterFolder(RowPair* pair, const PerSide<QByteArray>& paths,
                                    const PerSide<FolderStatus>& status) {
    QStringList faults;
    for (Side side : {Side::Left, Side::Right}) {
        if (status[side].identified)
            m_rows.folderIds(side)[pair] = status[side].id;
        if (status[side].leftovers)
            m_leftovers[side].insert(paths[side]);
        pair->incomplete[side] = status[side].leftOut || status[side].notEntered;
        if (status[side].error) {
            faults << faultLine(paths[side], status[side].error);
            m_faults[pair].push_back({side, paths[side], status[side].error});
        }
    }
    // Opposite a folder that cannot be read every file would look new: the
    // pair gets no child rows, so nothing below it is selected or copied.
    if (!faults.isEmpty())
        m_rows.markUnreadable(pair, faults);
    return faults.isEmpty() && !status[Side::Left].notEntered && !status[Side::Right].notEntered;
}

std::vector<FolderIdentity> ComparisonSession::foldersNotToEnter(const RowPair* parent,
                                                                 Side side) const {
    // The folders above (each is remembered from its own reading), and the
    // roots with all above them.
    std::vector<FolderIdentity> avoid = m_rows.rootsAndAbove();
    const auto& ids = m_rows.folderIds(side);
    for (const RowPair* a = parent; a; a = a->parent)
        if (const auto it = ids.find(a); it != ids.end())
            avoid.push_back(it->second);
    return avoid;
}

void ComparisonSession::loadFolder(RowPair* pair) {
    if (pair->loaded())
        return;
    loadFolderAt(pair,
                 {{m_rows.folderPath(pair, Side::Left), m_rows.folderPath(pair, Side::Right)}});
}

void ComparisonSession::startLoadFolder(RowPair* pair) {
    const FolderRead read = prepareFolder(
        pair, {{m_rows.folderPath(pair, Side::Left), m_rows.folderPath(pair, Side::Right)}});
    if (read == FolderRead::FromDisk)
        readInBackground();
    else
        QMetaObject::invokeMethod(
            this, [this] { emit readingFinished(); }, Qt::QueuedConnection);
}

void ComparisonSession::finishLoadFolder() {
    takeReading();
    finishFolder();
}

bool ComparisonSession::loadFolderAt(RowPair* pair, const PerSide<QByteArray>& paths) {
    const FolderRead read = prepareFolder(pair, paths);
    if (read == FolderRead::GivenUp)
        return false;
    // A search tells its own progress.
    if (read == FolderRead::FromDisk)
        m_scanner->scan((*m_reading)[Side::Left], (*m_reading)[Side::Right]);
    finishFolder();
    return true;
}

ComparisonSession::FolderRead ComparisonSession::prepareFolder(RowPair* pair,
                                                               const PerSide<QByteArray>& paths) {
    Catalogue& left = *m_catalogues[Side::Left];
    Catalogue& right = *m_catalogues[Side::Right];
    left.clear();
    right.clear();
    m_reading = PerSide<SideScanner::Folder>{{{&left, paths[Side::Left], &m_scan[Side::Left]},
                                              {&right, paths[Side::Right], &m_scan[Side::Right]}}};
    m_readingPair = pair;
    m_readingPaths = paths;
    // A search has read both hierarchies ahead; what it has not read is read now.
    bool toRead = false;
    for (Side side : {Side::Left, Side::Right}) {
        SideScanner::Folder& f = (*m_reading)[side];
        if (f.path.isEmpty())
            continue;
        if (m_readAhead[side] && m_readAhead[side]->take(f.path, *f.coll, f.status, f.error)) {
            f.path.clear();
            continue;
        }
        // A wait given up: the folder is neither read here nor shown.
        if (m_progress && m_progress->cancelled())
            return FolderRead::GivenUp;
        f.avoid = foldersNotToEnter(pair->parent, side);
        toRead = true;
    }
    if (!toRead)
        return FolderRead::ReadAhead;
    ++m_foldersRead;
    return FolderRead::FromDisk;
}

void ComparisonSession::finishFolder() {
    const PerSide<SideScanner::Folder>& folders = *m_reading;
    for (const SideScanner::Folder& f : folders)
        if (f.error)
            std::rethrow_exception(f.error);
    RowPair* pair = m_readingPair;
    const PerSide<FolderStatus> status{{folders[Side::Left].status, folders[Side::Right].status}};
    if (!enterFolder(pair, m_readingPaths, status)) {
        m_catalogues[Side::Left]->clear();
        m_catalogues[Side::Right]->clear();
    }
    for (Side side : {Side::Left, Side::Right})
        if (!m_readingPaths[side].isEmpty())
            noteFolder(pair, side, status[side], m_catalogues[side]->count());
    addChildRows(pair, nameMatch(status));
    if (m_progress)
        reportProgress();
    if (!m_search)
        m_setup.releaseRoots();
}

void ComparisonSession::noteFolder(const RowPair* pair, Side side, const FolderStatus& status,
                                   int entries) {
    m_entriesRead[side] += entries;
    if (status.listedNothing)
        m_listedNothing[side].insert(pair);
    if (!status.vanished.empty())
        m_vanished[side][pair] = status.vanished;
}

bool ComparisonSession::heldBack(const RowPair* pair, Side side) const {
    return m_listedNothing[opposite(side)].count(pair) && !pair->children.empty();
}

bool ComparisonSession::oppositeVanished(const RowPair* parent, const RowPair* row,
                                         Side side) const {
    const auto& names = m_vanished[opposite(side)];
    const auto it = names.find(parent);
    if (it == names.end())
        return false;
    const QByteArray& name = row->entry[side].name;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const QByteArray& v) { return compareNameKeys(v, name) == 0; });
}

void ComparisonSession::addChildRows(RowPair* pair, NameMatch match) {
    if (!pair->loaded()) {
        pair->entry[Side::Left].loaded = pair->entry[Side::Right].loaded = true;
        m_rows.addComparedRows(pair, *m_catalogues[Side::Left], *m_catalogues[Side::Right], match,
                               m_settings.times);
    }
    if (pair->children.empty())
        pair->hasChildren[Side::Left] = pair->hasChildren[Side::Right] = false;
    // The expand buttons follow what the folder turned out to hold.
    m_rows.rowChanged(pair);
}

int ComparisonSession::search(Side side, SearchProgress* progress) {
    beginSearch(side, progress, false);
    advanceSearch(std::chrono::milliseconds::max());
    return m_searchResult;
}

void ComparisonSession::startSearch(Side side, SearchProgress* progress) {
    beginSearch(side, progress, true);
}

void ComparisonSession::beginSearch(Side side, SearchProgress* progress, bool sliced) {
    m_progress = progress;
    m_searchResult = -1;
    m_search = std::make_unique<Search>();
    m_search->side = side;
    m_search->progress = progress;
    m_search->sliced = sliced;
    m_foldersRead = 0;
    // Each side is read on a thread of its own, in the order the loop of
    // advanceSearch asks for the folders, while the loop compares and adds rows.
    PerSide<FolderReadAhead>& readAhead = m_search->readAhead;
    for (Side s : {Side::Left, Side::Right}) {
        // A slow filter keeps the caller waiting: it hears that work goes on.
        if (progress)
            readAhead[s].setWhileWaiting([this] {
                reportProgress();
                // On a slow share one folder may take long: a cancel is
                // heard while it is awaited.
                return !m_progress->cancelled();
            });
        readAhead[s].start(topFolders(s), m_scan[s], m_foldersRead);
    }
    m_readAhead[Side::Left] = &readAhead[Side::Left];
    m_readAhead[Side::Right] = &readAhead[Side::Right];
    m_rows.beginBulk();
    // Depth first, each folder before its children, so the rows come in tree
    // order; each folder row with its folders' paths, built from its parent's.
    pushFolders(m_rows.root(), nullptr);
}

void ComparisonSession::pushFolders(RowPair* parent, const PerSide<QByteArray>* parentPaths) {
    std::vector<Search::Pending>& pending = m_search->pending;
    // The folder rows come first.
    for (int i = std::min<int>(parent->firstFileRow, int(parent->children.size())); i-- > 0;) {
        RowPair* row = parent->children[size_t(i)].get();
        if (!row->entry[Side::Left].isFolder())
            continue;
        Search::Pending& p = pending.emplace_back(Search::Pending{row, {}});
        for (Side side : {Side::Left, Side::Right})
            p.paths[side] = parentPaths ? FolderPathOf((*parentPaths)[side], row->entry[side].name)
                                        : m_rows.folderPath(row, side);
    }
}

bool ComparisonSession::advanceSearch(std::chrono::milliseconds budget) {
    using Clock = std::chrono::steady_clock;
    Search& search = *m_search;
    const Clock::time_point start = Clock::now();
    const Clock::time_point until =
        budget >= std::chrono::hours(24) ? Clock::time_point::max() : start + budget;
    try {
        std::vector<Search::Pending>& pending = search.pending;
        while (!pending.empty()) {
            RowPair* row = pending.back().row;
            const bool toLoad =
                !row->loaded() && (row->hasChildren[Side::Left] || row->hasChildren[Side::Right]);
            // Between two folders every row is complete.
            if (toLoad && search.progress && search.progress->cancelled()) {
                endHierarchy();
                m_progress = nullptr;
                return true;
            }
            // A slice does not wait for the readers beyond its time.
            if (toLoad && search.sliced &&
                !readAheadHas(pending.back().paths, std::max(until, Clock::now() + LeastWait)))
                return false;
            Search::Pending folder = std::move(pending.back());
            pending.pop_back();
            if (toLoad && !loadFolderAt(row, folder.paths)) {
                endHierarchy();
                m_progress = nullptr;
                return true;
            }
            pushFolders(row, &folder.paths);
            if (search.sliced && Clock::now() >= until)
                return false;
        }
    } catch (...) {
        endHierarchy();
        m_progress = nullptr;
        throw;
    }
    // The selection is replaced only once every folder is read, so a
    // cancelled search leaves it as it was.
    const Side side = search.side;
    endHierarchy();
    clearSelection();
    m_searchResult = selectFilesToCopy(side);
    m_progress = nullptr;
    return true;
}

// Whether both sides' folders at paths are read ahead, waiting until until.
bool ComparisonSession::readAheadHas(const PerSide<QByteArray>& paths,
                                     std::chrono::steady_clock::time_point until) {
    for (Side side : {Side::Left, Side::Right})
        if (!paths[side].isEmpty() && !m_search->readAhead[side].waitFor(paths[side], until))
            return false;
    return true;
}

// The end of reading the hierarchy, on every path: one reset of the rows,
// and the readers stopped.
void ComparisonSession::endHierarchy() {
    m_rows.endBulk();
    m_readAhead[Side::Left] = m_readAhead[Side::Right] = nullptr;
    m_search.reset();
    m_setup.releaseRoots();
}

std::vector<FolderReadAhead::Start> ComparisonSession::topFolders(Side side) const {
    // The folders of the first level, which the profile load has listed.
    std::vector<FolderReadAhead::Start> folders;
    const std::vector<FolderIdentity> avoid = foldersNotToEnter(m_rows.root(), side);
    for (const auto& row : m_rows.root()->children) {
        const RowData& entry = row->entry[side];
        if (entry.isFolder() && !entry.name.isEmpty())
            folders.push_back({m_rows.folderPath(row.get(), side), avoid});
    }
    return folders;
}

void ComparisonSession::reportProgress() {
    m_progress->foldersRead(m_foldersRead.load());
}

QList<QByteArray> ComparisonSession::skippedSpecialFiles(Side side) const {
    QList<QByteArray> paths;
    if (side == m_searchedSide)
        for (const RowPair* row : m_specialFiles)
            paths.append(m_rows.allPath(row, side));
    return paths;
}

int ComparisonSession::selectFilesToCopy(Side side) {
    // As selecting each file in turn would (see onAdded), without the
    // announcement of each: the orphans and newer files of side, and the
    // counterparts of the newer ones on the other side.
    const Side other = opposite(side);
    PerSide<std::vector<RowPair*>> rows;
    PerSide<qint64> bytes{{m_counts[Side::Left].bytes, m_counts[Side::Right].bytes}};
    m_specialFiles.clear();
    m_searchedSide = side;
    RowPairTree::forEach(m_rows.root(), [&](RowPair* row) {
        const RowData& entry = row->entry[side];
        if (entry.kind != EntryKind::File ||
            (entry.color != EntryColor::Orphan && entry.color != EntryColor::Newer) ||
            row->selected[side])
            return;
        // A FIFO, a socket or a device is never copied: it is not opened.
        if (entry.special) {
            m_specialFiles.push_back(row);
            return;
        }
        rows[side].push_back(row);
        bytes[side] += entry.bytes;
        const RowData& partner = row->entry[other];
        if (partner.color != EntryColor::Placeholder && !row->selected[other]) {
            rows[other].push_back(row);
            if (partner.isCounted())
                bytes[other] += partner.bytes;
        }
    });
    for (Side s : {side, other}) {
        m_rows.selectRows(s, rows[s]);
        m_counts[s] = {m_rows.selectedCount(s), bytes[s]};
    }
    return m_counts[side].files;
}

QString ComparisonSession::unreadableMessage(const QStringList& lines) {
    QString text = QCoreApplication::translate(
        "ovnmainfrm", "Diese Ordner konnten nicht gelesen werden:", "rs_ordner_nicht_lesbar");
    for (qsizetype i = 0; i < lines.size() && i < ReportedLines; ++i)
        text += QStringLiteral("\r\n") + lines[i];
    if (lines.size() > ReportedLines)
        text += QStringLiteral("\r\n") +
                PascalFormat(
                    QCoreApplication::translate("ovnmainfrm", "… und %d weitere", "rs_und_weitere"),
                    {QString::number(lines.size() - ReportedLines)});
    return text;
}

void ComparisonSession::clearSelection() {
    m_rows.clearSelection(Side::Left);
    m_rows.clearSelection(Side::Right);
    m_counts = {};
    for (auto& folders : m_wholeFolders)
        folders.clear();
    m_oneSideOnly = {{false, false}};
}

void ComparisonSession::onAdded(Side side, RowPair* pair) {
    if (m_mirroring)
        return;
    m_mirroring = true;
    const RowData& entry = pair->entry[side];
    if (entry.isCounted()) {
        m_counts[side].files += 1;
        m_counts[side].bytes += entry.bytes;
        const Side other = opposite(side);
        const RowData& partner = pair->entry[other];
        if (partner.color != EntryColor::Placeholder) {
            // The mirrored row's size counts on its own side, so each side's
            // sum is the size of its selected files and never goes negative.
            const bool added = m_rows.select(other, pair);
            m_counts[other].files = m_rows.selectedCount(other);
            if (added && partner.isCounted())
                m_counts[other].bytes += partner.bytes;
        }
    }
    m_mirroring = false;
    if (!m_progress)
        emit countsChanged(side);
}

void ComparisonSession::onRemoved(Side side, RowPair* pair) {
    const RowData& entry = pair->entry[side];
    if (!entry.isCounted())
        return;
    SelectionCount& c = m_counts[side];
    if (--c.files < 0)
        c = {};
    else
        c.bytes = std::max<qint64>(0, c.bytes - entry.bytes);
    if (!m_progress)
        emit countsChanged(side);
}

std::vector<RowPair*> ComparisonSession::selectedFiles(Side side) const {
    std::vector<RowPair*> rows;
    if (m_rows.selectedCount(side) == 0)
        return rows;
    RowPairTree::forEach(const_cast<RowPair*>(m_rows.root()), [&](RowPair* row) {
        if (row->selected[side] && row->entry[side].isCounted())
            rows.push_back(row);
    });
    return rows;
}

int ComparisonSession::selectOneSideOnly(Side side) {
    clearSelection();
    const std::vector<RowPair*> rows = oneSideOnlyRows(side);
    qint64 bytes = 0;
    for (const RowPair* row : rows)
        if (row->entry[side].isCounted())
            bytes += row->entry[side].bytes;
    m_rows.selectRows(side, rows);
    m_oneSideOnly[side] = true;
    for (const RowPair* row : rows)
        if (row->entry[side].isFolder())
            m_wholeFolders[side].insert(row);
    m_counts[side] = {
        int(std::count_if(rows.begin(), rows.end(),
                          [side](const RowPair* r) { return r->entry[side].isCounted(); })),
        bytes};
    return int(rows.size());
}

std::vector<RowPair*> ComparisonSession::selectedOneSideFolders(Side side) const {
    std::vector<RowPair*> rows;
    if (m_rows.selectedCount(side) == 0)
        return rows;
    const Side other = opposite(side);
    std::function<void(RowPair*)> visit = [&](RowPair* parent) {
        for (const auto& child : parent->children) {
            RowPair* row = child.get();
            const RowData& entry = row->entry[side];
            if (!entry.isFolder() || entry.name.isEmpty())
                continue;
            if (row->selected[side] && row->entry[other].name.isEmpty() &&
                m_wholeFolders[side].count(row))
                rows.push_back(row);
            else
                visit(row);
        }
    };
    visit(const_cast<RowPair*>(m_rows.root()));
    return rows;
}

std::vector<RowPair*> ComparisonSession::conflicts() const {
    std::vector<RowPair*> rows;
    RowPairTree::forEach(const_cast<RowPair*>(m_rows.root()), [&](RowPair* row) {
        const RowData& entry = row->entry[Side::Left];
        if (entry.kind == EntryKind::File && entry.color == EntryColor::Conflict)
            rows.push_back(row);
    });
    return rows;
}

QString ComparisonSession::conflictReason() {
    return QCoreApplication::translate("ovnmainfrm", "gleiche Zeit, andere Größe",
                                       "rs_gleiche_zeit_andere_groesse");
}

QByteArray ComparisonSession::copyTarget(Side from, const RowPair* row) const {
    // A counterpart may differ in ASCII case (the comparison pairs such
    // names only where a folder ignores case and neither side has a twin),
    // so its real name and the real names of paired folders above are used:
    // copying Readme.TXT must replace readme.txt, not land beside it. A file
    // without counterpart keeps its own name, so it never lands on a twin's
    // file, nor on a file of another name where case is kept apart.
    const Side other = opposite(from);
    const RowData& partner = row->entry[other];
    if (partner.kind == EntryKind::File && partner.color != EntryColor::Placeholder) {
        QByteArray target = m_rows.allPath(row, other);
        if (!target.isEmpty())
            return target;
    }
    QByteArrayList names{row->entry[from].name};
    for (const RowPair* a = row->parent; a && a != m_rows.root(); a = a->parent) {
        if (!a->entry[other].name.isEmpty()) {
            QByteArray target = m_rows.folderPath(a, other);
            for (auto it = names.crbegin(); it != names.crend(); ++it)
                target += *it + '/';
            target.chop(1);
            return target;
        }
        names.append(a->entry[from].name);
    }
    return WithSeparator(m_rows.rootPath(other)) +
           ProgramOptions::RelativePath(m_rows.allPath(row, from), m_rows.rootPath(from));
}

CopyPlan ComparisonSession::planCopy(Side from, bool allowNewer) const {
    const std::vector<RowPair*> files = selectedFiles(from);
    // Nothing can be selected below a folder that could not be read; this
    // holds even so.
    for (const RowPair* row : files)
        if (m_rows.belowUnreadable(row))
            throw OvnError(QCoreApplication::translate(
                               "ovnmainfrm",
                               "Nichts kopiert: diese Datei liegt in einem Ordner, der nicht "
                               "gelesen werden konnte:",
                               "rs_unter_unlesbarem_ordner") +
                           QStringLiteral("\r\n") + QFile::decodeName(m_rows.allPath(row, from)));
    const Side to = opposite(from);
    CopyPlan plan;
    plan.sourceRoot = m_rows.rootPath(from);
    plan.targetRoot = m_rows.rootPath(to);
    if (const auto it = m_rows.folderIds(to).find(m_rows.root()); it != m_rows.folderIds(to).end())
        plan.targetRootSeen = it->second;
    for (const QByteArray& folder : m_leftovers[to])
        plan.foldersWithLeftovers.append(folder);
    for (const RowPair* row : files) {
        CopyItem item = copyItemOf(from, row);
        if (row->entry[from].color == EntryColor::Older && !allowNewer)
            throw OvnError(
                ProgramOptions::ErrOldOvNew() +
                QString::fromUtf8(ProgramOptions::RelativePath(item.source, plan.sourceRoot)));
        plan.items.append(std::move(item));
    }
    return plan;
}

CopyItem ComparisonSession::copyItemOf(Side from, const RowPair* row) const {
    // What the comparison saw opposite; the copy checks it on the disk.
    const RowData& partner = row->entry[opposite(from)];
    CopyItem item{m_rows.allPath(row, from), copyTarget(from, row), CopyItem::TargetAbsent,
                  row->entry[from].bytes};
    if (partner.isCounted()) {
        item.expect = CopyItem::TargetPresent;
        item.seen = TargetSeen{partner.bytes, partner.mtime, partner.fingerprint};
    }
    return item;
}

QList<QByteArray> ComparisonSession::selectedPaths(Side side) const {
    QList<QByteArray> paths;
    for (const RowPair* row : selectedFiles(side))
        paths.append(m_rows.allPath(row, side));
    return paths;
}

std::vector<RowPair*> ComparisonSession::oneSideOnlyRows(Side side) const {
    const Side other = opposite(side);
    // Depth first, each folder's findings kept until its end, when a folder
    // alone on side that turned out whole stands for all of them.
    struct Frame {
        RowPair* row;
        size_t next = 0;
        bool alone = false; // a folder on side alone
        bool whole = true;  // everything below was read whole
        std::vector<RowPair*> found;
    };
    std::vector<Frame> stack;
    // Opposite a root that holds nothing at all nothing stands alone.
    if (heldBack(m_rows.root(), side))
        return {};
    stack.push_back({const_cast<RowPair*>(m_rows.root()), 0, false, true, {}});
    for (;;) {
        Frame& frame = stack.back();
        if (frame.next == frame.row->children.size()) {
            Frame done = std::move(stack.back());
            stack.pop_back();
            if (stack.empty())
                return std::move(done.found);
            Frame& parent = stack.back();
            parent.whole = parent.whole && done.whole;
            if (done.alone && done.whole) {
                parent.found.push_back(done.row);
            } else {
                parent.found.insert(parent.found.end(), done.found.begin(), done.found.end());
            }
            continue;
        }
        RowPair* row = frame.row->children[frame.next++].get();
        const RowData& entry = row->entry[side];
        if (entry.name.isEmpty())
            continue; // nothing of it on side
        const bool alone = row->entry[other].name.isEmpty();
        // What vanished opposite may have been its counterpart; below a
        // folder opposite one that held nothing, nothing is taken.
        if ((alone && oppositeVanished(frame.row, row, side)) || (!alone && heldBack(row, side)))
            continue;
        if (!entry.isFolder()) {
            if (alone)
                frame.found.push_back(row);
            continue;
        }
        if (row->unreadable) {
            // What lies there is not known: neither taken nor left as seen.
            frame.whole = false;
            continue;
        }
        stack.push_back({row, 0, alone, !row->incomplete[side], {}});
    }
}

TrashPlan ComparisonSession::planTrash(Side side, const std::vector<RowPair*>& rows) const {
    TrashPlan plan;
    plan.root = m_rows.rootPath(side);
    const auto& ids = m_rows.folderIds(side);
    if (const auto it = ids.find(m_rows.root()); it != ids.end())
        plan.rootSeen = it->second;
    for (const RowPair* row : rows) {
        TrashItem item = trashItemOf(side, row);
        if (!item.path.isEmpty())
            plan.items.append(std::move(item));
    }
    return plan;
}

TrashItem ComparisonSession::trashItemOf(Side side, const RowPair* row) const {
    const RowData& entry = row->entry[side];
    TrashItem item;
    item.folder = entry.isFolder();
    item.mtime = entry.mtime;
    item.fingerprint = entry.fingerprint;
    if (item.folder) {
        item.path = m_rows.folderPath(row, side);
        item.path.chop(1);
        const auto& ids = m_rows.folderIds(side);
        if (const auto it = ids.find(row); it != ids.end())
            item.id = it->second;
        // Alone on side, every entry in it has a row: what it held is known.
        if (row->entry[opposite(side)].name.isEmpty())
            addInside(side, row, item);
    } else {
        item.path = m_rows.allPath(row, side);
        item.bytes = entry.bytes;
    }
    return item;
}

void ComparisonSession::addInside(Side side, const RowPair* folder, TrashItem& item) const {
    if (!folder->loaded() || folder->unreadable || folder->incomplete[side])
        return;
    item.contentSeen = true;
    const auto& ids = m_rows.folderIds(side);
    for (const auto& child : folder->children) {
        const RowData& entry = child->entry[side];
        if (entry.name.isEmpty())
            continue;
        TrashItem& in = item.inside.emplace_back();
        in.path = entry.name;
        in.folder = entry.isFolder();
        in.mtime = entry.mtime;
        in.fingerprint = entry.fingerprint;
        if (in.folder) {
            if (const auto it = ids.find(child.get()); it != ids.end())
                in.id = it->second;
            addInside(side, child.get(), in);
        } else {
            in.bytes = entry.bytes;
        }
        item.entries += in.entries;
    }
}

void ComparisonSession::plan(Side from, PlanSink& sink) const {
    const Side to = opposite(from);
    PlanRoots roots{m_rows.rootPath(from), m_rows.rootPath(to), {}};
    if (const auto it = m_rows.folderIds(to).find(m_rows.root()); it != m_rows.folderIds(to).end())
        roots.targetSeen = it->second;
    sink.roots(roots);
    const auto tellFaults = [&](const RowPair* pair) {
        if (const auto it = m_faults.find(pair); it != m_faults.end())
            for (const Fault& f : it->second)
                sink.unreadableFolder(f.side, f.path, f.error);
        const auto folderOf = [&](Side side) {
            return pair == m_rows.root() ? WithSeparator(m_rows.rootPath(side))
                                         : m_rows.folderPath(pair, side);
        };
        if (const auto it = m_vanished[from].find(pair); it != m_vanished[from].end())
            for (const QByteArray& name : it->second)
                sink.vanished(folderOf(from) + name);
        if (heldBack(pair, to))
            sink.emptySource(folderOf(from), folderOf(to));
    };
    tellFaults(m_rows.root());
    std::unordered_set<const RowPair*> targetOnly;
    for (const RowPair* row : oneSideOnlyRows(to))
        targetOnly.insert(row);
    std::unordered_set<const RowPair*> special;
    if (from == m_searchedSide)
        special.insert(m_specialFiles.begin(), m_specialFiles.end());
    RowPairTree::forEach(const_cast<RowPair*>(m_rows.root()), [&](RowPair* row) {
        tellFaults(row);
        if (targetOnly.count(row))
            sink.targetOnly(trashItemOf(to, row));
        const RowData& entry = row->entry[from];
        if (entry.kind != EntryKind::File)
            return;
        if (row->selected[from] && entry.isCounted()) {
            const RowData& partner = row->entry[to];
            sink.copy(copyItemOf(from, row),
                      partner.isCounted() && partner.readOnly && !entry.readOnly);
        } else if (entry.color == EntryColor::Conflict) {
            sink.conflict(m_rows.allPath(row, from), m_rows.allPath(row, to), entry.bytes);
        } else if (special.count(row)) {
            sink.specialFile(m_rows.allPath(row, from));
        }
    });
    QList<QByteArray> leftovers = m_leftovers[to].values();
    std::sort(leftovers.begin(), leftovers.end());
    for (const QByteArray& folder : leftovers)
        sink.leftovers(folder);
    sink.targetEntries(m_entriesRead[to]);
}

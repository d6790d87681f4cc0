/*
 * Holds both trees as one hierarchy of row pairs and announces its changes by signals. addRows()
 * turns two catalogues of matching order into child rows, and the path methods join the root path
 * with the folder names above a row. Selection is kept twice, as a flag in the row and as a list
 * per side, and the two must change together. Between beginBulk() and endBulk() one reset stands
 * in for the insert and change signals.
 */
#include "app/RowPairTree.h"

#include "catalogue/Catalogue.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

namespace {

// Takes an entry into its row. The texts and the name move over (the
// catalogue is refilled before its next use); the paths stay behind, a row's
// paths follow from its place in the tree.
void takeEntry(CatalogueEntry& item, RowData& nd) {
    nd.kind = item.kind;
    nd.icon = item.icon;
    nd.name = std::move(item.name);
    nd.mtime = item.mtime;
    nd.timeText = std::move(item.timeText);
    nd.bytes = item.bytes;
    nd.differs = item.differs;
    nd.color = item.color;
    nd.loaded = false;
    if (item.kind != EntryKind::Folder)
        nd.sizeText = std::move(item.sizeText);
}

constexpr size_t PrefetchAhead = 8;

void prefetchEntry(const CatalogueEntry& item) {
#if defined(__GNUC__)
    const char* p = reinterpret_cast<const char*>(&item);
    // One prefetch per 64 bytes: a 200-byte entry would take four, at 0, 64, 128 and 192. They are
    // hints and change no result.
    for (size_t line = 0; line < sizeof(CatalogueEntry); line += 64)
        __builtin_prefetch(p + line);
#else
    Q_UNUSED(item);
#endif
}

} // namespace

RowPairTree::RowPairTree(QObject* parent) : QObject(parent) {
    m_root.nd[Side::Left].loaded = m_root.nd[Side::Right].loaded = true;
}

RowPairTree::~RowPairTree() = default;

void RowPairTree::clear() {
    emit aboutToReset();
    // The selection lists and m_unreadable hold raw row pointers, so they are emptied before the
    // children are destroyed. The dropped rows get no removedFromSelection.
    m_selected[Side::Left].clear();
    m_selected[Side::Right].clear();
    m_folderIds[Side::Left].clear();
    m_folderIds[Side::Right].clear();
    m_rootsAndAbove.clear();
    m_unreadable.clear();
    m_unreported.clear();
    m_root.unreadable = false;
    m_root.children.clear();
    m_root.firstFileRow = 0;
    emit resetDone();
}

// Calls do not nest: a second beginBulk() is ignored, and the first endBulk() closes the reset.
void RowPairTree::beginBulk() {
    if (m_bulk)
        return;
    m_bulk = true;
    emit aboutToReset();
}

void RowPairTree::endBulk() {
    if (!m_bulk)
        return;
    m_bulk = false;
    emit resetDone();
}

void RowPairTree::addRows(RowPair* parent, Catalogue& left, Catalogue& right) {
    const size_t n = size_t(std::min(left.count(), right.count()));
    if (n == 0)
        return;
    // Indexing from the first entry needs each catalogue to keep its entries in one contiguous
    // block. n is not 0 here, so begin() may be dereferenced.
    CatalogueEntry* const a = &*left.begin();
    CatalogueEntry* const b = &*right.begin();
    size_t added = 0;
    // Equal entries get no row. The others are counted first because aboutToInsert needs the exact
    // range: with 5 rows present and 3 to add it announces 5 to 7.
    for (size_t i = 0; i < n; ++i)
        added += a[i].kind != EntryKind::Equal;
    if (added == 0)
        return;
    const int first = int(parent->children.size());
    if (!m_bulk)
        emit aboutToInsert(parent, first, first + int(added) - 1);
    parent->children.reserve(parent->children.size() + added);
    for (size_t i = 0; i < n; ++i) {
        // A large folder's entries do not stay in the cache: fetched early.
        if (i + PrefetchAhead < n) {
            prefetchEntry(a[i + PrefetchAhead]);
            prefetchEntry(b[i + PrefetchAhead]);
        }
        if (a[i].kind == EntryKind::Equal)
            continue;
        auto pair = std::make_unique<RowPair>();
        pair->parent = parent;
        pair->row = int(parent->children.size());
        if (a[i].kind == EntryKind::Folder) {
            // Relies on folders coming before files: after folders in rows 0 and 1 it stays 2
            // while the files follow.
            parent->firstFileRow = pair->row + 1;
            // A placeholder folder gets no expand button.
            pair->hasChildren[Side::Left] = !a[i].name.isEmpty();
            pair->hasChildren[Side::Right] = !b[i].name.isEmpty();
        }
        // takeEntry() moves the names away, so the expand-button test has to come before it.
        takeEntry(a[i], pair->nd[Side::Left]);
        takeEntry(b[i], pair->nd[Side::Right]);
        parent->children.push_back(std::move(pair));
    }
    if (!m_bulk)
        emit inserted();
}

void RowPairTree::setRootPaths(const QByteArray& left, const QByteArray& right) {
    m_rootPath[Side::Left] = left;
    m_rootPath[Side::Right] = right;
}

// With root /a, a row inside b/c gets /a/b/c/, but a first-level row gets the root path just as it
// was set, so a caller that appends a name goes through WithSeparator() or FolderPathOf().
QByteArray RowPairTree::dirPath(const RowPair* pair, Side side) const {
    // The folder names from the parent up to the first level, joined once.
    std::vector<const QByteArray*> names;
    qsizetype length = m_rootPath[side].size() + 1;
    for (const RowPair* p = pair->parent; p && p != &m_root; p = p->parent) {
        const QByteArray& name = p->nd[side].name;
        if (name.isEmpty())
            return {}; // below a placeholder: nothing on this side
        names.push_back(&name);
        length += name.size() + 1;
    }
    if (names.empty())
        return m_rootPath[side];
    QByteArray dir;
    dir.reserve(length);
    dir = WithSeparator(m_rootPath[side]);
    for (auto it = names.crbegin(); it != names.crend(); ++it)
        dir.append(**it).append('/');
    return dir;
}

QByteArray RowPairTree::folderPath(const RowPair* pair, Side side) const {
    const QByteArray& name = pair->nd[side].name;
    if (name.isEmpty())
        return {};
    return FolderPathOf(dirPath(pair, side), name);
}

// For a folder this is the directory that holds it, not its own path: folder b in root /a gives /a
// here and /a/b/ from folderPath().
QByteArray RowPairTree::allPath(const RowPair* pair, Side side) const {
    const RowData& nd = pair->nd[side];
    if (nd.name.isEmpty())
        return {};
    if (nd.isFolder())
        return dirPath(pair, side);
    return WithSeparator(dirPath(pair, side)) + nd.name;
}

// Marking a pair again replaces its own faults, while m_unreported gathers both sets until
// takeUnreadableReport() empties it.
void RowPairTree::markUnreadable(RowPair* pair, const QStringList& faults) {
    pair->unreadable = true;
    m_unreadable[pair] = faults;
    m_unreported += faults;
}

QString RowPairTree::unreadableText(const RowPair* pair) const {
    if (!pair->unreadable)
        return {};
    const auto it = m_unreadable.find(pair);
    if (it == m_unreadable.end())
        return {};
    return QCoreApplication::translate("ovnmainfrm", "Nicht lesbar:", "rs_nicht_lesbar") +
           QStringLiteral("\n") + it->second.join(u'\n');
}

bool RowPairTree::belowUnreadable(const RowPair* pair) const {
    for (const RowPair* p = pair; p; p = p->parent)
        if (p->unreadable)
            return true;
    return false;
}

QStringList RowPairTree::takeUnreadableReport() {
    return std::exchange(m_unreported, {});
}

void RowPairTree::rowChanged(RowPair* pair) {
    if (m_bulk)
        return;
    emit pairChanged(pair);
}

void RowPairTree::forEach(RowPair* parent, const std::function<void(RowPair*)>& visit) {
    // Iterative, so deep trees cannot exhaust the stack.
    std::vector<std::pair<RowPair*, size_t>> stack{{parent, 0}};
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next == node->children.size()) {
            stack.pop_back();
            continue;
        }
        // next is advanced before the push below, which may reallocate the stack and leave node
        // and next dangling.
        RowPair* child = node->children[next++].get();
        visit(child);
        if (!child->children.empty())
            stack.emplace_back(child, 0);
    }
}

bool RowPairTree::select(Side side, RowPair* pair) {
    if (pair->selected[side])
        return false;
    // Set before the signals, so a handler that selects the same row again gets false instead of
    // recursing.
    pair->selected[side] = true;
    m_selected[side].push_back(pair);
    emit addedToSelection(side, pair);
    emit selectionChanged(side);
    return true;
}

bool RowPairTree::deselect(Side side, RowPair* pair) {
    if (!pair->selected[side])
        return false;
    pair->selected[side] = false;
    auto& list = m_selected[side];
    // A set flag means the row is in the list, so find() does not return end(), which erase() must
    // not be given.
    list.erase(std::find(list.begin(), list.end(), pair));
    emit removedFromSelection(side, pair);
    emit selectionChanged(side);
    return true;
}

// The list and all flags are cleared before the first signal, so handlers see the finished state.
void RowPairTree::clearSelection(Side side) {
    std::vector<RowPair*> removed;
    removed.swap(m_selected[side]);
    for (RowPair* p : removed)
        p->selected[side] = false;
    for (RowPair* p : removed)
        emit removedFromSelection(side, p);
    if (!removed.empty())
        emit selectionChanged(side);
}

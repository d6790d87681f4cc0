// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/RowPairTree.h"

#include "catalogue/AlignCatalogues.h"
#include "catalogue/Catalogue.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

namespace {

// Collects the rows of one folder as the comparison walks its entries.
struct RowSink {
    RowPairPool& pool;
    std::vector<RowPairPtr>& rows;

    RowPair* add(EntryKind kind, bool left, bool right) {
        RowPair* pair = rows.emplace_back(pool.make()).get();
        if (kind == EntryKind::Folder) {
            // A placeholder folder gets no expand button.
            pair->hasChildren[Side::Left] = left;
            pair->hasChildren[Side::Right] = right;
        }
        return pair;
    }
    // Equal entries get no row. The others give up their names to the row, so the lists are spent
    // after the walk.
    void pair(CatalogueEntry& a, CatalogueEntry& b) {
        if (a.kind == EntryKind::Equal)
            return;
        RowPair* pair = add(a.kind, true, true);
        pair->entry[Side::Left].take(a);
        pair->entry[Side::Right].take(b);
    }
    // The side without the entry keeps an empty name, which the path functions below take as
    // "nothing on this side". Its kind is the entry's, so both sides of a row agree on folder or
    // file.
    void alone(CatalogueEntry& item, bool left) {
        const Side side = left ? Side::Left : Side::Right;
        RowPair* pair = add(item.kind, left, !left);
        pair->entry[opposite(side)].makePlaceholder(item.kind);
        pair->entry[side].take(item);
    }
};

// Entries whose storage a catalogue keeps for its next folder.
constexpr size_t KeptCapacity = 4096;

std::vector<CatalogueEntry> takeItems(Catalogue& catalogue) {
    std::vector<CatalogueEntry> items;
    catalogue.swapItems(items);
    return items;
}

} // namespace

RowPairTree::RowPairTree(QObject* parent) : QObject(parent) {
    m_root.entry[Side::Left].loaded = m_root.entry[Side::Right].loaded = true;
}

RowPairTree::~RowPairTree() = default;

// The selection lists and m_unreadable point to row pairs, so they are emptied together with the
// rows.
void RowPairTree::clear() {
    emit aboutToReset();
    m_selected[Side::Left].clear();
    m_selected[Side::Right].clear();
    m_folderIds[Side::Left].clear();
    m_folderIds[Side::Right].clear();
    m_rootsAndAbove.clear();
    m_unreadable.clear();
    m_unreported.clear();
    m_root.unreadable = false;
    // The pairs must be destroyed before recycle(): the pool then builds new pairs in the same
    // memory.
    m_root.children.clear();
    m_pool.recycle();
    m_root.firstFileRow = 0;
    emit resetDone();
}

// Until endBulk(), insertRows() and rowChanged() send no signals; listeners get one reset around
// the whole change instead. Calls do not nest: a second beginBulk() does nothing, and the first
// endBulk() ends the bulk.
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

// Expects catalogues already aligned: entry i of both makes one row, and an empty name marks the
// side that has nothing there.
void RowPairTree::addRows(RowPair* parent, Catalogue& left, Catalogue& right) {
    const size_t n = size_t(std::min(left.count(), right.count()));
    if (n == 0)
        return;
    // Taking the address of the first entry needs at least one, hence the return above.
    CatalogueEntry* const a = &*left.begin();
    CatalogueEntry* const b = &*right.begin();
    m_newRows.clear();
    RowSink sink{m_pool, m_newRows};
    for (size_t i = 0; i < n; ++i) {
        if (a[i].kind == EntryKind::Equal)
            continue;
        RowPair* pair = sink.add(a[i].kind, !a[i].name.isEmpty(), !b[i].name.isEmpty());
        pair->entry[Side::Left].take(a[i]);
        pair->entry[Side::Right].take(b[i]);
    }
    insertRows(parent, m_newRows);
}

// Unlike addRows(), this aligns the two lists itself: the comparison calls the sink, which moves
// each entry straight into its row.
void RowPairTree::addComparedRows(RowPair* parent, Catalogue& left, Catalogue& right,
                                  NameMatch match, const TimeRules& rules) {
    std::vector<CatalogueEntry> l = takeItems(left);
    std::vector<CatalogueEntry> r = takeItems(right);
    m_newRows.clear();
    RowSink sink{m_pool, m_newRows};
    align::alignSorted(l, r, match, rules, sink);
    insertRows(parent, m_newRows);
    // The storage of a usual folder serves the next one; a large folder's
    // is given back.
    for (auto [items, catalogue] : {std::pair{&l, &left}, std::pair{&r, &right}}) {
        items->clear();
        // Capacity is tested because clear() leaves the size at 0 but keeps the storage. A vector
        // with room for 5000 entries is over the limit and is freed when this function returns.
        if (items->capacity() <= KeptCapacity)
            catalogue->swapItems(*items);
    }
}

void RowPairTree::insertRows(RowPair* parent, std::vector<RowPairPtr>& rows) {
    if (rows.empty())
        return;
    const int first = int(parent->children.size());
    // The announced range includes its last row: 2 rows added to 3 children are rows 3 to 4.
    if (!m_bulk)
        emit aboutToInsert(parent, first, first + int(rows.size()) - 1);
    parent->children.reserve(parent->children.size() + rows.size());
    for (RowPairPtr& pair : rows) {
        pair->parent = parent;
        pair->row = int(parent->children.size());
        // Relies on folders coming before files: after folders at 0 and 1 it stays at 2 while the
        // files follow. The left kind is enough, as a placeholder has the kind of its counterpart.
        if (pair->entry[Side::Left].kind == EntryKind::Folder)
            parent->firstFileRow = pair->row + 1;
        parent->children.push_back(std::move(pair));
    }
    rows.clear();
    if (!m_bulk)
        emit inserted();
}

void RowPairTree::setRootPaths(const QByteArray& left, const QByteArray& right) {
    m_rootPath[Side::Left] = left;
    m_rootPath[Side::Right] = right;
}

// The path of the folder that pair stands in, not of pair itself. It is empty when a folder above
// does not exist on this side.
QByteArray RowPairTree::dirPath(const RowPair* pair, Side side) const {
    // The folder names from the parent up to the first level, joined once.
    std::vector<const QByteArray*> names;
    qsizetype length = m_rootPath[side].size() + 1;
    for (const RowPair* p = pair->parent; p && p != &m_root; p = p->parent) {
        const QByteArray& name = p->entry[side].name;
        if (name.isEmpty())
            return {}; // below a placeholder: nothing on this side
        names.push_back(&name);
        length += name.size() + 1;
    }
    // A pair of the first level gets the root path just as it was set, perhaps without a trailing
    // separator. Deeper ones end in one: root "/a" with folders b and c gives "/a/b/c/".
    if (names.empty())
        return m_rootPath[side];
    QByteArray dir;
    dir.reserve(length);
    dir = withSeparator(m_rootPath[side]);
    for (auto it = names.crbegin(); it != names.crend(); ++it)
        dir.append(**it).append('/');
    return dir;
}

QByteArray RowPairTree::folderPath(const RowPair* pair, Side side) const {
    const QByteArray& name = pair->entry[side].name;
    if (name.isEmpty())
        return {};
    return folderPathOf(dirPath(pair, side), name);
}

// For a folder this is the path of the folder holding it; folderPath() gives its own.
QByteArray RowPairTree::allPath(const RowPair* pair, Side side) const {
    const RowData& entry = pair->entry[side];
    if (entry.name.isEmpty())
        return {};
    if (entry.isFolder())
        return dirPath(pair, side);
    return withSeparator(dirPath(pair, side)) + entry.name;
}

void RowPairTree::markUnreadable(RowPair* pair, const QStringList& faults) {
    pair->unreadable = true;
    // Marking a pair again replaces the faults its text shows, while the report collects both
    // lists.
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

// The pair itself counts too, and so does the root.
bool RowPairTree::belowUnreadable(const RowPair* pair) const {
    for (const RowPair* p = pair; p; p = p->parent)
        if (p->unreadable)
            return true;
    return false;
}

// Each fault is reported once; unreadableText() still finds it in m_unreadable afterwards.
QStringList RowPairTree::takeUnreadableReport() {
    return std::exchange(m_unreported, {});
}

void RowPairTree::rowChanged(RowPair* pair) {
    if (m_bulk)
        return;
    emit pairChanged(pair);
}

// The flag in the pair and the list of the side must change together: the flag answers without a
// search, the list keeps the order of selection.
bool RowPairTree::select(Side side, RowPair* pair) {
    if (pair->selected[side])
        return false;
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
    // The flag tested above guarantees that find() meets the pair; erasing end() would be
    // undefined. The search is linear in the size of the selection.
    list.erase(std::find(list.begin(), list.end(), pair));
    emit removedFromSelection(side, pair);
    emit selectionChanged(side);
    return true;
}

// Sends no addedToSelection for the rows, just one selectionChanged if the list grew. A row given
// twice is added once, since its flag is set the first time.
void RowPairTree::selectRows(Side side, const std::vector<RowPair*>& rows) {
    std::vector<RowPair*>& list = m_selected[side];
    const size_t before = list.size();
    list.reserve(before + rows.size());
    for (RowPair* pair : rows) {
        if (pair->selected[side])
            continue;
        pair->selected[side] = true;
        list.push_back(pair);
    }
    if (list.size() != before)
        emit selectionChanged(side);
}

void RowPairTree::clearSelection(Side side) {
    std::vector<RowPair*> removed;
    // The list is emptied and all flags are reset before the first signal, so a listener never
    // sees a half-cleared selection, and the loops run over a list that no listener can change.
    removed.swap(m_selected[side]);
    for (RowPair* p : removed)
        p->selected[side] = false;
    for (RowPair* p : removed)
        emit removedFromSelection(side, p);
    if (!removed.empty())
        emit selectionChanged(side);
}

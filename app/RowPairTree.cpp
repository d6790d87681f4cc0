#include "app/RowPairTree.h"

#include "app/SideTreeModel.h"
#include "catalogue/DirDatColl.h"
#include "catalogue/SharedBlock.h"

#include <algorithm>
#include <cstring>

namespace {

// Takes one side's entries of a folder into its rows. Texts move over, the
// catalogue is refilled before its next use; names are packed afresh into one
// block per side, so the rows keep neither the catalogue's full paths nor the
// names of equal files, which get no row.
class EntryTaker {
public:
    explicit EntryTaker(qsizetype nameBytes)
        : m_names(nameBytes, Qt::Uninitialized), m_next(m_names.data()) {}

    void take(TddItem& item, TddNodeData& nd) {
        nd.ndItemTyp = item.ddItemTyp;
        nd.ndImageIdx = item.ddImageIdx;
        const qsizetype length = item.ddDatName.size();
        std::memcpy(m_next, item.ddDatName.constData(), size_t(length));
        m_next[length] = 0;
        nd.ndDatName = SliceOfBlock(m_names, m_next - m_names.constData(), length);
        m_next += length + 1;
        nd.ndDatum = item.ddDatum;
        nd.ndDatForm = std::move(item.ddDatForm);
        nd.ndGroesse = item.ddGroesse;
        nd.ndDirPath = item.ddItemTyp == TVerzeichnis ? std::move(item.ddAllPath) : dirOf(item);
        nd.ndRelPath = std::move(item.ddRelPath);
        nd.ndChecked = item.ddChecked;
        nd.ndFarbcode = item.ddFarbcode;
        nd.ndLoaded = false;
        if (item.ddItemTyp != TVerzeichnis)
            nd.ndSizeForm = std::move(item.ddSizeForm);
    }

private:
    // The directory of a file entry: its path without the name, shared by
    // the files of the folder.
    QByteArray dirOf(const TddItem& file) {
        const QByteArray& path = file.ddAllPath;
        const QByteArray& name = file.ddDatName;
        if (name.isEmpty())
            return path;
        const qsizetype dirLength = path.size() - name.size();
        if (m_fileDir.size() != dirLength || !path.startsWith(m_fileDir) || !path.endsWith(name))
            m_fileDir = path.left(std::max<qsizetype>(dirLength, 0));
        return m_fileDir;
    }

    QByteArray m_names;
    char* m_next = nullptr;
    QByteArray m_fileDir;
};

constexpr size_t PrefetchAhead = 8;

void prefetchName(const TddItem& item) {
#if defined(__GNUC__)
    __builtin_prefetch(item.ddAllPath.constData());
    __builtin_prefetch(item.ddDatName.constData());
#else
    Q_UNUSED(item);
#endif
}

void prefetchEntry(const TddItem& item) {
#if defined(__GNUC__)
    const char* p = reinterpret_cast<const char*>(&item);
    for (size_t line = 0; line < sizeof(TddItem); line += 64)
        __builtin_prefetch(p + line);
#else
    Q_UNUSED(item);
#endif
}

} // namespace

RowPairTree::RowPairTree(QObject* parent) : QObject(parent) {
    m_models[LeftSide] = new SideTreeModel(this, LeftSide);
    m_models[RightSide] = new SideTreeModel(this, RightSide);
    m_root.nd[LeftSide].ndLoaded = m_root.nd[RightSide].ndLoaded = true;
}

RowPairTree::~RowPairTree() = default;

void RowPairTree::clear() {
    for (SideTreeModel* m : m_models)
        m->beginReset();
    m_selected[LeftSide].clear();
    m_selected[RightSide].clear();
    m_folderIds[LeftSide].clear();
    m_folderIds[RightSide].clear();
    m_root.children.clear();
    m_root.firstFileRow = 0;
    for (SideTreeModel* m : m_models)
        m->endReset();
}

void RowPairTree::beginBulk() {
    if (m_bulk)
        return;
    m_bulk = true;
    for (SideTreeModel* m : m_models)
        m->beginReset();
}

void RowPairTree::endBulk() {
    if (!m_bulk)
        return;
    m_bulk = false;
    for (SideTreeModel* m : m_models)
        m->endReset();
}

void RowPairTree::addRows(RowPair* parent, TddCollection& left, TddCollection& right) {
    const size_t n = size_t(std::min(left.Count(), right.Count()));
    if (n == 0)
        return;
    TddItem* const a = &*left.begin();
    TddItem* const b = &*right.begin();
    // One pass for the sizes: a large folder's entries do not stay in the
    // cache, so every pass over them is paid in full.
    size_t added = 0;
    qsizetype bytesL = 0;
    qsizetype bytesR = 0;
    for (size_t i = 0; i < n; ++i) {
        if (a[i].ddItemTyp == THidden)
            continue;
        ++added;
        bytesL += a[i].ddDatName.size() + 1;
        bytesR += b[i].ddDatName.size() + 1;
    }
    if (added == 0)
        return;
    const int first = int(parent->children.size());
    if (!m_bulk)
        for (SideTreeModel* m : m_models)
            m->beginInsert(parent, first, first + int(added) - 1);
    parent->children.reserve(parent->children.size() + added);
    EntryTaker leftTaker(bytesL);
    EntryTaker rightTaker(bytesR);
    for (size_t i = 0; i < n; ++i) {
        // The names lie in listing order, the entries in catalogue order:
        // in a large folder each name is a jump through memory, so the
        // names a few entries ahead are fetched early.
        if (i + 2 * PrefetchAhead < n) {
            prefetchEntry(a[i + 2 * PrefetchAhead]);
            prefetchEntry(b[i + 2 * PrefetchAhead]);
        }
        if (i + PrefetchAhead < n) {
            prefetchName(a[i + PrefetchAhead]);
            prefetchName(b[i + PrefetchAhead]);
        }
        if (a[i].ddItemTyp == THidden)
            continue;
        auto pair = std::make_unique<RowPair>();
        pair->parent = parent;
        pair->row = int(parent->children.size());
        if (a[i].ddItemTyp == TVerzeichnis) {
            parent->firstFileRow = pair->row + 1;
            // A placeholder folder gets no expand button.
            pair->hasChildren[LeftSide] = !a[i].ddDatName.isEmpty();
            pair->hasChildren[RightSide] = !b[i].ddDatName.isEmpty();
        }
        leftTaker.take(a[i], pair->nd[LeftSide]);
        rightTaker.take(b[i], pair->nd[RightSide]);
        parent->children.push_back(std::move(pair));
    }
    if (!m_bulk)
        for (SideTreeModel* m : m_models)
            m->endInsert();
}

void RowPairTree::rowChanged(RowPair* pair) {
    if (m_bulk)
        return;
    for (SideTreeModel* m : m_models)
        m->rowChanged(pair);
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
        RowPair* child = node->children[next++].get();
        visit(child);
        if (!child->children.empty())
            stack.emplace_back(child, 0);
    }
}

bool RowPairTree::select(TreeSide side, RowPair* pair) {
    if (pair->selected[side])
        return false;
    pair->selected[side] = true;
    m_selected[side].push_back(pair);
    emit addedToSelection(side, pair);
    emit selectionChanged(side);
    return true;
}

bool RowPairTree::deselect(TreeSide side, RowPair* pair) {
    if (!pair->selected[side])
        return false;
    pair->selected[side] = false;
    auto& list = m_selected[side];
    list.erase(std::find(list.begin(), list.end(), pair));
    emit removedFromSelection(side, pair);
    emit selectionChanged(side);
    return true;
}

void RowPairTree::clearSelection(TreeSide side) {
    std::vector<RowPair*> removed;
    removed.swap(m_selected[side]);
    for (RowPair* p : removed)
        p->selected[side] = false;
    for (RowPair* p : removed)
        emit removedFromSelection(side, p);
    if (!removed.empty())
        emit selectionChanged(side);
}

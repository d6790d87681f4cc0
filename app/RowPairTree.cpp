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
    // rows: the catalogue whose hidden entries get no row (the left one).
    EntryTaker(TddCollection& coll, TddCollection& rows, int count) {
        qsizetype bytes = 0;
        for (int i = 0; i < count; ++i)
            if (rows.Items(i).ddItemTyp != THidden)
                bytes += coll.Items(i).ddDatName.size() + 1;
        m_names = QByteArray(bytes, Qt::Uninitialized);
        m_next = m_names.data();
    }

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
    const int n = std::min(left.Count(), right.Count());
    int added = 0;
    for (int i = 0; i < n; ++i)
        added += left.Items(i).ddItemTyp != THidden;
    if (added == 0)
        return;
    const int first = int(parent->children.size());
    if (!m_bulk)
        for (SideTreeModel* m : m_models)
            m->beginInsert(parent, first, first + added - 1);
    parent->children.reserve(parent->children.size() + size_t(added));
    EntryTaker leftTaker(left, left, n);
    EntryTaker rightTaker(right, left, n);
    for (int i = 0; i < n; ++i) {
        TddItem& a = left.Items(i);
        if (a.ddItemTyp == THidden)
            continue;
        TddItem& b = right.Items(i);
        auto pair = std::make_unique<RowPair>();
        pair->parent = parent;
        pair->row = int(parent->children.size());
        if (a.ddItemTyp == TVerzeichnis) {
            // A placeholder folder gets no expand button.
            pair->hasChildren[LeftSide] = !a.ddDatName.isEmpty();
            pair->hasChildren[RightSide] = !b.ddDatName.isEmpty();
        }
        leftTaker.take(a, pair->nd[LeftSide]);
        rightTaker.take(b, pair->nd[RightSide]);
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

#include "app/RowPairTree.h"

#include "app/SideTreeModel.h"
#include "catalogue/DirDatColl.h"

#include <algorithm>

namespace {

// Moves the entry's texts into the row: the catalogue is refilled before
// its next use, and moving spares two atomic counts per text and row.
void takeEntry(TddItem& item, TddNodeData& nd) {
    nd.ndItemTyp = item.ddItemTyp;
    nd.ndImageIdx = item.ddImageIdx;
    nd.ndDatName = std::move(item.ddDatName);
    nd.ndDatum = item.ddDatum;
    nd.ndDatForm = std::move(item.ddDatForm);
    nd.ndGroesse = item.ddGroesse;
    nd.ndAllPath = std::move(item.ddAllPath);
    nd.ndRelPath = std::move(item.ddRelPath);
    nd.ndChecked = item.ddChecked;
    nd.ndFarbcode = item.ddFarbcode;
    nd.ndLoaded = false;
    if (item.ddItemTyp != TVerzeichnis)
        nd.ndSizeForm = std::move(item.ddSizeForm);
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
        takeEntry(a, pair->nd[LeftSide]);
        takeEntry(b, pair->nd[RightSide]);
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

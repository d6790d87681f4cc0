// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/TreePlans.h"

#include "base/MessageTexts.h"
#include "base/OvnError.h"
#include "base/PathBelow.h"
#include "session/FolderRecords.h"
#include "session/PairWalk.h"
#include "session/PlanItems.h"
#include "session/RowPairTree.h"
#include "session/TreePairs.h"
#include "session/WalkSink.h"

#include <QCoreApplication>
#include <QFile>
#include <utility>

namespace {

// The selected files of a side, each as the walk would copy it, and the
// folders of the other side where the search met temporaries of killed copies.
class SelectedCopies : public WalkSink {
public:
    explicit SelectedCopies(Side from) : m_from(from) {}

    void roots(const PlanRoots& roots) override {
        plan.sourceRoot = roots.source;
        plan.targetRoot = roots.target;
        plan.targetRootSeen = roots.targetSeen;
    }
    // The row is kept beside its item, because planCopy still needs the row's colour and its place
    // in the tree once the walk is over.
    void file(const WalkFile& file) override {
        RowPair* pair = file.pair();
        if (pair->selected[m_from] && file.entry().isCounted())
            files.push_back({pair, file.copyItem()});
    }
    void leftovers(const QByteArray& folder) override { plan.foldersWithLeftovers.append(folder); }

    CopyPlan plan;
    std::vector<std::pair<const RowPair*, CopyItem>> files;

private:
    const Side m_from;
};

// The rows a walk finds standing alone on the target side.
class RowsAlone : public WalkSink {
public:
    // The row alone is wanted here; planTrash builds the items later from the rows it is given.
    void targetOnly(RowPair* pair, TrashItem&& item) override {
        Q_UNUSED(item);
        rows.push_back(pair);
    }

    std::vector<RowPair*> rows;
};

} // namespace

TreePlans::TreePlans(const RowPairTree& rows, const FolderRecords& records)
    : m_rows(rows), m_records(records) {}

// Walks the rows as they are, without reading the disk, then checks what was collected. Either
// check throws for the whole plan, so the caller gets all selected files or none.
CopyPlan TreePlans::planCopy(Side from, bool allowNewer) const {
    TreePairs source(m_rows, m_records);
    SelectedCopies copies(from);
    PairWalk(source, copies, {.from = from, .trashItems = false}).run();
    // Nothing can be selected below a folder that could not be read; this
    // holds even so.
    for (const auto& [row, item] : copies.files)
        if (m_rows.belowUnreadable(row))
            throw OvnError(QCoreApplication::translate(
                               "ovnmainfrm",
                               "Nichts kopiert: diese Datei liegt in einem Ordner, der nicht "
                               "gelesen werden konnte:",
                               "rs_unter_unlesbarem_ordner") +
                           QStringLiteral("\r\n") + QFile::decodeName(item.source));
    // Takes over the roots and the folders with leftovers that the walk noted; the items follow
    // one by one, in the order of the walk.
    CopyPlan plan = std::move(copies.plan);
    for (auto& [row, item] : copies.files) {
        // Tested before the item is moved into the plan, since the message still needs its source
        // path.
        if (row->entry[from].color == EntryColor::Older && !allowNewer)
            throw OvnError(MessageTexts::olderOverNewer() +
                           QString::fromUtf8(pathBelow(item.source, plan.sourceRoot)));
        plan.items.append(std::move(item));
    }
    return plan;
}

// The walk reports what stands alone on its target side, so it starts from the opposite one: for
// the right side it goes from left to right.
std::vector<RowPair*> TreePlans::oneSideOnlyRows(Side side) const {
    TreePairs source(m_rows, m_records);
    RowsAlone alone;
    PairWalk(source, alone, {.from = opposite(side), .targetOnly = true, .trashItems = false})
        .run();
    return std::move(alone.rows);
}

TrashPlan TreePlans::planTrash(Side side, const std::vector<RowPair*>& rows) const {
    TrashPlan plan;
    plan.root = m_rows.rootPath(side);
    const auto& ids = m_rows.folderIds(side);
    // The root's identity is there only if its reading recorded one; otherwise rootSeen keeps its
    // initial value.
    if (const auto it = ids.find(m_rows.root()); it != ids.end())
        plan.rootSeen = it->second;
    for (const RowPair* row : rows) {
        TrashItem item = trashItemOf(side, row);
        // An item without a path names nothing on the disk and is left out, so the plan can be
        // shorter than rows.
        if (!item.path.isEmpty())
            plan.items.append(std::move(item));
    }
    return plan;
}

qint64 TreePlans::entriesRead(Side side) const {
    return m_records.entriesRead(side);
}

// A file needs only its path and entry. A folder also gets the identity recorded when it was read,
// if there is one, and its contents if the other side has no partner.
TrashItem TreePlans::trashItemOf(Side side, const RowPair* row) const {
    const RowData& entry = row->entry[side];
    if (!entry.isFolder())
        return PlanItems::trashItem(m_rows.allPath(row, side), entry);
    QByteArray path = m_rows.folderPath(row, side);
    // Drops the trailing separator: /data/old/ becomes /data/old. An empty path stays empty.
    path.chop(1);
    const auto& ids = m_rows.folderIds(side);
    const auto it = ids.find(row);
    TrashItem item = PlanItems::trashItem(
        std::move(path), entry, it != ids.end() ? std::optional(it->second) : std::nullopt);
    // Alone on side, every entry in it has a row: what it held is known.
    if (row->entry[opposite(side)].name.isEmpty())
        addInside(side, row, item);
    return item;
}

// Records the contents level by level. A folder not loaded, unreadable or incompletely read on
// this side is left without contentSeen, even where the folder above it has it set.
void TreePlans::addInside(Side side, const RowPair* folder, TrashItem& item) const {
    if (!folder->loaded() || folder->unreadable || folder->incomplete[side])
        return;
    item.contentSeen = true;
    const auto& ids = m_rows.folderIds(side);
    for (const auto& child : folder->children) {
        const RowData& entry = child->entry[side];
        if (entry.name.isEmpty())
            continue;
        std::optional<FolderIdentity> id;
        if (const auto it = ids.find(child.get()); entry.isFolder() && it != ids.end())
            id = it->second;
        // Inner items carry the bare name, not a full path. The reference stays valid during the
        // recursion, which adds to in.inside and not to the list that holds in.
        TrashItem& in = item.inside.emplace_back(PlanItems::trashItem(entry.name, entry, id));
        if (in.folder)
            addInside(side, child.get(), in);
        // Added after the recursion, when in.entries already includes everything below it, so the
        // sum passes up to the outermost folder.
        item.entries += in.entries;
    }
}

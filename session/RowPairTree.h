// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Comparison.h"
#include "catalogue/FolderPath.h"
#include "session/RowPair.h"
#include "session/RowPairPool.h"

#include <QObject>
#include <QStringList>
#include <unordered_map>
#include <utility>
#include <vector>

class Catalogue;

// The rows of both trees as one tree of row pairs, with the selection of
// each side. Adding rows adds them to both trees at once, so partner rows
// always stand at the same place. What changes is announced, so that one
// item model per side can follow.
class RowPairTree : public QObject {
    Q_OBJECT
public:
    explicit RowPairTree(QObject* parent = nullptr);
    ~RowPairTree() override;

    RowPair* root() { return &m_root; }
    const RowPair* root() const { return &m_root; }

    // Empties both trees.
    void clear();
    // Adds one row pair per catalogue position below parent, skipping equal
    // files; both catalogues must have the same count. The entries' names
    // move into the rows, so the catalogues must be refilled before reuse.
    void addRows(RowPair* parent, Catalogue& left, Catalogue& right);
    // Compares two sorted catalogues fresh from a scan, as compareCatalogues
    // does, and adds the rows of the outcome below parent at once, without
    // aligned catalogues in between: equal files cost no row and no
    // placeholder. The catalogues must be refilled before reuse.
    void addComparedRows(RowPair* parent, Catalogue& left, Catalogue& right, NameMatch match,
                         const TimeRules& rules);
    // While a bulk load runs, one reset is announced instead of each insertion.
    void beginBulk();
    void endBulk();
    // The folders the two trees show, as listed; the rows' paths are built
    // from them and the folder names above each row.
    void setRootPaths(const QByteArray& left, const QByteArray& right);
    const QByteArray& rootPath(Side side) const { return m_rootPath[side]; }
    const PerSide<QByteArray>& rootPaths() const { return m_rootPath; }
    // The directory a row was listed in (as listed, for the first level;
    // with a trailing separator below); empty below a placeholder.
    QByteArray dirPath(const RowPair* pair, Side side) const;
    // A folder row's own full path with a trailing separator; empty for a
    // placeholder, which has nothing to scan.
    QByteArray folderPath(const RowPair* pair, Side side) const;
    // As the catalogue's full path: a file's path; for a folder the directory
    // that contains it. Empty for a placeholder.
    QByteArray allPath(const RowPair* pair, Side side) const;

    // The row's own display data changed (expand button, icon).
    void rowChanged(RowPair* pair);

    // Every row pair below parent in tree order, each parent before its children.
    template <class Visit> static void forEach(RowPair* parent, Visit&& visit);

    // Selection of one side. select and deselect return false when nothing changed.
    bool select(Side side, RowPair* pair);
    bool deselect(Side side, RowPair* pair);
    // Selects the rows not yet selected, in the given order, without
    // announcing each (no addedToSelection): for a caller that keeps its
    // own counts. One selectionChanged follows.
    void selectRows(Side side, const std::vector<RowPair*>& rows);
    void clearSelection(Side side);
    int selectedCount(Side side) const { return int(m_selected[side].size()); }
    const std::vector<RowPair*>& selectedRows(Side side) const { return m_selected[side]; }

    // Disk identity (device, inode) of folders already read, by side, for the
    // loop test; forgotten with the rows. The root pair stands for the root.
    std::unordered_map<const RowPair*, FolderIdentity>& folderIds(Side side) {
        return m_folderIds[side];
    }
    const std::unordered_map<const RowPair*, FolderIdentity>& folderIds(Side side) const {
        return m_folderIds[side];
    }
    // The roots of both sides and every folder above them: never entered,
    // so that no side is read into itself or into the other. Forgotten with the rows.
    std::vector<FolderIdentity>& rootsAndAbove() { return m_rootsAndAbove; }
    const std::vector<FolderIdentity>& rootsAndAbove() const { return m_rootsAndAbove; }

    // Marks a folder pair (the root pair for the roots) that could not be
    // read, with one "path — reason" line per side that failed: shown in the
    // tooltip of both rows and handed out once by takeUnreadableReport.
    void markUnreadable(RowPair* pair, const QStringList& faults);
    // The tooltip of a marked pair's rows; empty for any other.
    QString unreadableText(const RowPair* pair) const;
    // True when the pair or one above it, the root pair included, is marked.
    bool belowUnreadable(const RowPair* pair) const;
    // The lines of the pairs marked since the last call.
    QStringList takeUnreadableReport();

signals:
    // Around every change of the rows: a reset (clear, a bulk load), or
    // rows first..last added below parent.
    void aboutToReset();
    void resetDone();
    void aboutToInsert(RowPair* parent, int first, int last);
    void inserted();
    // The pair's own data changed (expand button, icon).
    void pairChanged(RowPair* pair);

    void addedToSelection(Side side, RowPair* pair);
    void removedFromSelection(Side side, RowPair* pair);
    void selectionChanged(Side side);

private:
    void insertRows(RowPair* parent, std::vector<RowPairPtr>& rows);

    // First, so that it outlives every pair.
    RowPairPool m_pool;
    RowPair m_root;
    PerSide<QByteArray> m_rootPath;
    PerSide<std::vector<RowPair*>> m_selected;
    PerSide<std::unordered_map<const RowPair*, FolderIdentity>> m_folderIds;
    std::vector<FolderIdentity> m_rootsAndAbove;
    std::unordered_map<const RowPair*, QStringList> m_unreadable; // marked pairs' lines
    QStringList m_unreported;
    bool m_bulk = false;
    std::vector<RowPairPtr> m_newRows; // of the folder at hand
};

template <class Visit> void RowPairTree::forEach(RowPair* parent, Visit&& visit) {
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

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/RowPair.h"

#include <QAbstractItemModel>

class RowPairTree;

// One side of the row-pair tree as an item model: columns "Name", "Datum",
// "Größe". The tree of row pairs does all changes and tells both models.
class SideTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { NameColumn = 0, DateColumn = 1, SizeColumn = 2, ColumnCount = 3 };

    // Follows the tree's changes; the tree must outlive the model.
    SideTreeModel(RowPairTree* tree, Side side, QObject* parent = nullptr);

    Side side() const { return m_side; }
    RowPairTree* pairTree() const { return m_tree; }
    QModelIndex indexOf(const RowPair* pair, int column = 0) const;
    static RowPair* pairOf(const QModelIndex& index);
    const RowData* nodeData(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void beginInsert(RowPair* parent, int first, int last);
    void rowChanged(RowPair* pair);

    const RowPair* pairAt(const QModelIndex& parent) const;
    QString dateText(const RowData& entry) const;
    // What the row is in words (its category, its marks, why it could not
    // be read), and its tooltip.
    QString description(const QModelIndex& index) const;
    QVariant toolTip(const QModelIndex& index) const;

    RowPairTree* m_tree;
    Side m_side;
    // The date pattern of the interface language; empty for German, whose
    // texts the scan has made.
    QString m_dateFormat;
};

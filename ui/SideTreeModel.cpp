// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SideTreeModel.h"

#include "base/Placeholders.h"
#include "catalogue/LinkText.h"
#include "session/RowPairTree.h"
#include "ui/Icons.h"
#include "ui/RowColors.h"
#include "ui/RowLook.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

// Presents one side of a shared tree of row pairs to Qt's views. Both sides have the same rows,
// and m_side picks which entry of a pair is shown. The model changes nothing itself: the tree
// signals before and after each reset or insertion, and these signals drive Qt's matching begin
// and end calls. An index holds its row and its parent pair; pairOf turns it into the pair,
// indexOf goes the other way, and the root pair stands for the invalid index. data() then builds
// texts, images and colours from the pair when a view asks.
SideTreeModel::SideTreeModel(RowPairTree* tree, Side side, QObject* parent)
    : QAbstractItemModel(parent), m_tree(tree), m_side(side) {
    const QString german = QStringLiteral("dd.MM.yyyy hh:mm");
    // A catalogue gives the pattern of its language, as QDateTime takes it.
    const QString format =
        QCoreApplication::translate("ovnmainfrm", "dd.MM.yyyy hh:mm", "rsdatumformat");
    // Without a translation, translate() returns the German pattern, so m_dateFormat stays empty
    // in that case too and dateText uses the entry's own text.
    if (format != german)
        m_dateFormat = format;
    connect(tree, &RowPairTree::aboutToReset, this, &SideTreeModel::beginResetModel);
    connect(tree, &RowPairTree::resetDone, this, &SideTreeModel::endResetModel);
    connect(tree, &RowPairTree::aboutToInsert, this, &SideTreeModel::beginInsert);
    connect(tree, &RowPairTree::inserted, this, &SideTreeModel::endInsertRows);
    connect(tree, &RowPairTree::pairChanged, this, &SideTreeModel::rowChanged);
}

// An index carries its row and its parent pair, not its own pair: what a
// view asks of every row (the index, whether it can have children) is then
// answered from the parent alone, without reading each row of a large folder.
namespace {

// For a top-level row this is the root pair. An invalid index gives null, so callers check
// validity first.
RowPair* parentPairOf(const QModelIndex& index) {
    return static_cast<RowPair*>(index.internalPointer());
}

} // namespace

// Needs a valid index whose row still exists; neither is checked. The column plays no part: row 2
// under pair P is P's children[2] in each column.
RowPair* SideTreeModel::pairOf(const QModelIndex& index) {
    return parentPairOf(index)->children[size_t(index.row())].get();
}

// Points into the pair itself, so it must not be kept beyond the pair's life.
const RowData* SideTreeModel::nodeData(const QModelIndex& index) const {
    return index.isValid() ? &pairOf(index)->entry[m_side] : nullptr;
}

const RowPair* SideTreeModel::pairAt(const QModelIndex& parent) const {
    return parent.isValid() ? pairOf(parent) : m_tree->root();
}

QModelIndex SideTreeModel::indexOf(const RowPair* pair, int column) const {
    // The root has no row of its own. Its invalid index is what pairAt turns back into the root.
    if (!pair || pair == m_tree->root())
        return {};
    // Relies on pair->row being the pair's current position among its parent's children.
    return createIndex(pair->row, column, pair->parent);
}

QModelIndex SideTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const RowPair* p = pairAt(parent);
    // The row is compared as size_t after the test for negatives; the other way round, -1 would
    // become a huge number. A pair without children yields no index at all.
    if (row < 0 || column < 0 || column >= ColumnCount || size_t(row) >= p->children.size())
        return {};
    return createIndex(row, column, const_cast<RowPair*>(p));
}

QModelIndex SideTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    // The stored pointer is the answer, so the child's own pair is not read. For a top-level row
    // it is the root, which gives the invalid index.
    return indexOf(parentPairOf(child));
}

int SideTreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention children hang from the first column only; other columns would repeat the
    // subtree.
    if (parent.column() > 0)
        return 0;
    // Counts what is there now and loads nothing, so it can be 0 while hasChildren answers true.
    return int(pairAt(parent)->children.size());
}

int SideTreeModel::columnCount(const QModelIndex&) const {
    return ColumnCount;
}

bool SideTreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return false;
    // Children, once present, count for both sides, as the rows are shared; the promise before
    // loading is made for each side separately.
    const RowPair* p = pairAt(parent);
    if (!p->children.empty())
        return true;
    // Before its first opening a folder promises children; afterwards it shows what it got.
    return !p->loaded() && p->hasChildren[m_side];
}

QVariant SideTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const RowData& entry = pairOf(index)->entry[m_side];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return QString::fromUtf8(entry.name);
        case DateColumn:
            return dateText(entry);
        case SizeColumn:
            return entry.sizeText();
        }
        break;
    case Qt::DecorationRole:
        if (index.column() == NameColumn) {
            // Unreadable comes before the category, so its image replaces the one RowLook would
            // give.
            if (pairOf(index)->unreadable)
                return OvnIcons::folderUnreadable();
            return OvnIcons::row(RowLook::of(pairOf(index), m_side));
        }
        break;
    case Qt::ToolTipRole:
        return toolTip(index);
    case Qt::AccessibleTextRole:
        // The name and what the row is, so that a screen reader tells the
        // categories apart as the shapes and colours do.
        if (index.column() == NameColumn) {
            const QString name = QString::fromUtf8(entry.name);
            const QString what = description(index);
            // Joins with a comma only when both parts exist; otherwise whichever is there stands
            // alone.
            if (what.isEmpty() || name.isEmpty())
                return what.isEmpty() ? name : what;
            return name + QStringLiteral(", ") + what;
        }
        break;
    case Qt::AccessibleDescriptionRole:
        if (const QString what = description(index); !what.isEmpty())
            return what;
        break;
    case Qt::ForegroundRole:
        // A folder's name keeps the view's own colour, while its date and size are grey. Files
        // take the colour of their entry in all columns.
        if (entry.isFolder())
            return index.column() == NameColumn ? QVariant() : QBrush(QColor(128, 128, 128));
        return QBrush(rowColor(entry.color));
    case Qt::TextAlignmentRole:
        if (index.column() == SizeColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QString SideTreeModel::description(const QModelIndex& index) const {
    const RowPair* pair = pairOf(index);
    if (pair->unreadable)
        return m_tree->unreadableText(pair);
    return rowLookText(RowLook::of(pair, m_side));
}

QVariant SideTreeModel::toolTip(const QModelIndex& index) const {
    const RowPair* pair = pairOf(index);
    // The reason replaces the whole tooltip; category and link are not added.
    if (pair->unreadable)
        return m_tree->unreadableText(pair);
    const RowLook look = RowLook::of(pair, m_side);
    QString text = rowLookText(look);
    if (look.kind == RowKind::Conflict)
        text += u'\n' + QCoreApplication::translate(
                            "ovnmainfrm",
                            "Welche der beiden Dateien neuer ist, lässt sich nicht sagen. "
                            "„suchen“ wählt sie nicht aus; von Hand ausgewählt, wird sie kopiert.",
                            "rs_konflikt_hinweis");
    // Read when asked: the text is needed by no one else.
    if (look.has(RowMark::Link))
        text +=
            u'\n' + fillPlaceholders(
                        QCoreApplication::translate("ovnmainfrm", "Link auf: %s", "rs_link_auf"),
                        {QFile::decodeName(linkTextOf(m_tree->allPath(pair, m_side)))});
    // No text means no tooltip. The trim removes the leading line break left when the category
    // text is empty and just a hint was appended.
    if (text.isEmpty())
        return {};
    return text.trimmed();
}

QString SideTreeModel::dateText(const RowData& entry) const {
    // An empty name has no date to format: with an mtime of 0 the pattern would print a day around
    // the start of 1970.
    if (m_dateFormat.isEmpty() || entry.name.isEmpty())
        return entry.timeText();
    return QDateTime::fromSecsSinceEpoch(entry.mtime).toString(m_dateFormat);
}

QVariant SideTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    // Has to stand before the test for DisplayRole, which would turn this role away.
    if (role == Qt::TextAlignmentRole && section == SizeColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return QCoreApplication::translate("ovnmainfrm", "Name", "rsnamestring");
    case DateColumn:
        return QCoreApplication::translate("ovnmainfrm", "Datum", "rsdatumstring");
    case SizeColumn:
        return QCoreApplication::translate("ovnmainfrm", "Größe", "rsgroessestring");
    }
    return {};
}

Qt::ItemFlags SideTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Lets the views skip file rows when they look for children.
    if (index.row() >= parentPairOf(index)->firstFileRow)
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled;
}

// Runs before the tree adds the pairs; endInsertRows follows on the inserted signal. Both ends are
// inclusive, so 0 and 4 announce five rows.
void SideTreeModel::beginInsert(RowPair* parent, int first, int last) {
    beginInsertRows(indexOf(parent), first, last);
}

void SideTreeModel::rowChanged(RowPair* pair) {
    const QModelIndex i = indexOf(pair);
    // The root has no index, so a change to it is not reported to the views.
    if (i.isValid())
        emit dataChanged(i, i);
}

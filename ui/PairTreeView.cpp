// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PairTreeView.h"

#include "session/RowPairTree.h"
#include "ui/Icons.h"
#include "ui/SideTreeModel.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <unordered_set>

namespace {

// Shows one side of the row pairs as a tree whose selection lives in the pairs, not in Qt's
// selection model. Presses and keys change that selection through the shared RowPairTree, whose
// selectionChanged signal makes the view of the named side repaint; the delegate then reads the
// colours back from the pairs. Mouse and keys share m_anchor, the row a Shift range starts from.
// setPairModel has to run before side(), pairTree() or input handling, since these go through
// m_model.
const QColor MoneyGreen(192, 220, 192);
const QColor UnfocusedSelection(220, 220, 220);

// Whether a comes before b in tree order: each parent before its children.
bool comesBefore(const RowPair* a, const RowPair* b) {
    std::vector<const RowPair*> above, aboveB;
    for (const RowPair* p = a; p; p = p->parent)
        above.push_back(p);
    for (const RowPair* p = b; p; p = p->parent)
        aboveB.push_back(p);
    auto i = above.rbegin(), j = aboveB.rbegin();
    while (i != above.rend() && j != aboveB.rend() && *i == *j)
        ++i, ++j;
    if (i == above.rend() || j == aboveB.rend())
        return i == above.rend() && j != aboveB.rend(); // a holds b
    return (*i)->row < (*j)->row;
}

// Paints a row from the pair's own data: selection colour, folder icon by
// expansion state, fixed row height.
class PairRowDelegate : public QStyledItemDelegate {
public:
    explicit PairRowDelegate(PairTreeView* view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // One height for files and folders alike is what setUniformRowHeights in the view relies
        // on.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 32);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const RowPair* pair = SideTreeModel::pairOf(index);
        const Side side = m_view->side();
        if (pair->selected[side])
            option->backgroundBrush = m_view->hasFocus() ? MoneyGreen : UnfocusedSelection;
        if (index.column() == 0 && pair->entry[side].isFolder() && !pair->unreadable &&
            m_view->isExpanded(index.siblingAtColumn(0)))
            option->icon = OvnIcons::row(RowLook::of(pair, side).opened(true));
        option->state &= ~QStyle::State_HasFocus;
    }

public:
    // A text the column cuts off shows in full in a tooltip, above what
    // the row's own tooltip says.
    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (e->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(e, view, option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QStyle* style = view->style();
        // As the style lays out and elides the text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
        if (opt.text.isEmpty() ||
            opt.fontMetrics.horizontalAdvance(opt.text) <= text.width() - 2 * margin)
            return QStyledItemDelegate::helpEvent(e, view, option, index);
        const QString own = index.data(Qt::ToolTipRole).toString();
        QToolTip::showText(e->globalPos(), own.isEmpty() ? opt.text : opt.text + u'\n' + own,
                           view->viewport(), option.rect);
        return true;
    }

private:
    PairTreeView* m_view;
};

} // namespace

PairTreeView::PairTreeView(QWidget* parent) : QTreeView(parent) {
    // Making a row current therefore selects nothing; selecting is done explicitly on the pair
    // tree.
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformRowHeights(true);
    setAnimated(false);
    setAllColumnsShowFocus(true);
    // Double clicks open and close folders anywhere in the row (see below).
    setExpandsOnDoubleClick(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setItemDelegate(new PairRowDelegate(this));
    setIconSize(QSize(16, 16));
    viewport()->setCursor(Qt::SplitHCursor);
}

void PairTreeView::setPairModel(SideTreeModel* model) {
    m_model = model;
    setModel(model);
    connect(model->pairTree(), &RowPairTree::selectionChanged, this, [this](Side s) {
        if (s == side())
            viewport()->update();
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_anchor = nullptr; });
    // A row's own change (a folder found empty loses its expand arrow) is
    // repainted across the whole row: the view itself repaints only the
    // cells, not the arrow left of them.
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) {
                if (first.parent() != last.parent())
                    return viewport()->update();
                const QRect top = visualRect(first), bottom = visualRect(last);
                viewport()->update(
                    QRect(0, top.top(), viewport()->width(), bottom.bottom() - top.top() + 1));
            });
    QHeaderView* h = header();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(QHeaderView::Interactive);
    const bool highDpi = screen() && screen()->logicalDotsPerInch() > 96;
    h->resizeSection(0, highDpi ? 400 : 300);
    h->resizeSection(1, m_dateWidth);
    h->resizeSection(2, 150);
    connect(h, &QHeaderView::sectionResized, this, [this, h](int section, int, int) {
        if (m_fitting || section == 1)
            return;
        // The user's widths: the date column takes what they leave, and
        // keeps that width while the window is resized.
        fitColumns(false);
        m_dateWidth = h->sectionSize(1);
    });
    fitColumns(true);
}

void PairTreeView::fitColumns(bool nameTakesTheRest) {
    // Spare width goes to the name column, in which names are cut; the date
    // column keeps its width. Where the three do not fit, the name column
    // gives way first (its full text shows in a tooltip), down to a few
    // characters, then the date column down to its text; only then does the
    // view scroll sideways.
    QHeaderView* h = header();
    const QFontMetrics fm = fontMetrics();
    const int available = viewport()->width();
    const int size = h->sectionSize(2);
    const int dateMinimum = fm.horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 12;
    const int nameMinimum = fm.averageCharWidth() * 12;
    int name = h->sectionSize(0);
    if (nameTakesTheRest)
        name = std::max(nameMinimum, available - size - std::max(dateMinimum, m_dateWidth));
    const int date = std::max(dateMinimum, available - name - size);
    m_fitting = true;
    h->resizeSection(0, name);
    h->resizeSection(1, date);
    m_fitting = false;
}

void PairTreeView::resizeEvent(QResizeEvent* e) {
    QTreeView::resizeEvent(e);
    // A resize can come before setPairModel, when there are no columns to fit. As m_nameWidth is
    // untouched by squeezing, a widened view gives the name column its width back.
    if (m_model)
        fitColumns(true);
}

RowPairTree* PairTreeView::pairTree() const {
    return m_model->pairTree();
}

Side PairTreeView::side() const {
    return m_model->side();
}

PairTreeView::State PairTreeView::state() const {
    State s;
    RowPairTree::forEach(pairTree()->root(), [&](RowPair* pair) {
        // Pairs without children are left out: there is nothing to reopen.
        if (!pair->children.empty() && isExpanded(indexOfPair(pair)))
            s.expanded.push_back(pair);
    });
    s.top = pairAt(QPoint(1, 1));
    const QModelIndex current = currentIndex();
    s.current = current.isValid() ? SideTreeModel::pairOf(current) : nullptr;
    s.anchor = m_anchor;
    return s;
}

void PairTreeView::restoreState(const State& s) {
    {
        // Blocked signals keep expanded() from reaching its listeners, which would treat each
        // opening as the user's.
        const QSignalBlocker quiet(this);
        for (const RowPair* pair : s.expanded)
            expand(indexOfPair(pair));
    }
    if (s.current)
        setCurrentIndex(indexOfPair(s.current));
    // Comes after the openings, which shift the rows, and after setCurrentIndex, which may scroll
    // by itself.
    if (s.top)
        scrollTo(indexOfPair(s.top), PositionAtTop);
    m_anchor = s.anchor;
}

void PairTreeView::expandAbove(const std::vector<RowPair*>& rows) {
    std::unordered_set<const RowPair*> opened;
    const RowPair* root = pairTree()->root();
    for (const RowPair* row : rows)
        for (const RowPair* p = row->parent; p && p != root && opened.insert(p).second;
             p = p->parent)
            setExpanded(indexOfPair(p), true);
    // Laid out at once, so that both trees know their height before either
    // scrolls the other.
    executeDelayedItemsLayout();
}

void PairTreeView::showFirstOf(const std::vector<RowPair*>& rows) {
    if (rows.empty())
        return;
    const RowPair* first = *std::min_element(rows.begin(), rows.end(), comesBefore);
    const QModelIndex index = indexOfPair(first);
    setCurrentIndex(index);
    if (!viewport()->rect().contains(visualRect(index)))
        scrollTo(index, PositionAtCenter);
}

RowPair* PairTreeView::pairAt(const QPoint& viewportPos) const {
    const QModelIndex i = indexAt(viewportPos);
    return i.isValid() ? SideTreeModel::pairOf(i) : nullptr;
}

QModelIndex PairTreeView::indexOfPair(const RowPair* pair) const {
    return m_model->indexOf(pair);
}

bool PairTreeView::onExpandButton(const QModelIndex& index, const QPoint& pos) const {
    if (!index.isValid() || !model()->hasChildren(index.siblingAtColumn(0)))
        return false;
    const QRect cell = visualRect(index.siblingAtColumn(0));
    // The arrow lies in the last indentation step before the cell: with the cell at 40 and an
    // indentation of 20, x from 20 to 39 hits it.
    return pos.x() < cell.left() && pos.x() >= cell.left() - indentation();
}

void PairTreeView::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (onExpandButton(index, pos)) {
        // The arrow opens or closes the folder and leaves the selection alone.
        QTreeView::mousePressEvent(e);
        return;
    }
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Has to come before the selecting below, or listeners that clear both sides would wipe the
    // new selection. A plain press on empty space emits it too.
    if (e->button() == Qt::LeftButton && !(mods & (Qt::ControlModifier | Qt::ShiftModifier)))
        emit newSelectionStarts();
    RowPair* pair = index.isValid() ? SideTreeModel::pairOf(index) : nullptr;
    RowPairTree* tree = pairTree();
    const Side s = side();
    if (pair) {
        if (e->button() == Qt::LeftButton) {
            if (mods & Qt::ControlModifier) {
                // A false from deselect leads to select, so a Ctrl press toggles the row.
                if (!tree->deselect(s, pair))
                    tree->select(s, pair);
                m_anchor = pair;
            } else if ((mods & Qt::ShiftModifier) && m_anchor) {
                // The anchor stays, so the next Shift press measures from the same row. Without an
                // anchor, a Shift press takes the branch below and sets one.
                tree->clearSelection(s);
                selectRange(m_anchor, pair);
            } else {
                tree->select(s, pair);
                m_anchor = pair;
            }
        } else if (e->button() == Qt::RightButton && !pair->selected[s]) {
            // A right press on a selected row skips this and keeps the selection; on an unselected
            // one it replaces this side's.
            tree->clearSelection(s);
            tree->select(s, pair);
            m_anchor = pair;
        }
    }
    // The base class makes the pressed row current, which is where key moves start.
    QTreeView::mousePressEvent(e);
}

void PairTreeView::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex index = indexAt(e->position().toPoint()).siblingAtColumn(0);
    if (index.isValid() && !onExpandButton(index, e->position().toPoint()) &&
        model()->hasChildren(index)) {
        setExpanded(index, !isExpanded(index));
        return;
    }
    QTreeView::mouseDoubleClickEvent(e);
}

void PairTreeView::keyPressEvent(QKeyEvent* e) {
    // Other modifiers are dropped, so Alt+Delete counts as plain Delete below.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    const auto move = [&](CursorAction action) { moveTo(moveCursor(action, mods), mods); };
    switch (e->key()) {
    case Qt::Key_Up:
        return move(MoveUp);
    case Qt::Key_Down:
        return move(MoveDown);
    case Qt::Key_PageUp:
        return move(MovePageUp);
    case Qt::Key_PageDown:
        return move(MovePageDown);
    case Qt::Key_Home:
        return move(MoveHome);
    case Qt::Key_End:
        return move(MoveEnd);
    case Qt::Key_Right:
        return openOrStepIn(mods);
    case Qt::Key_Left:
        return closeOrStepOut(mods);
    case Qt::Key_Space:
        if (const QModelIndex current = currentIndex(); current.isValid()) {
            // As a Ctrl click; Space alone adds the row.
            RowPair* pair = SideTreeModel::pairOf(current);
            // Without Ctrl, deselect is not called, so Space takes no row out.
            if (!(mods & Qt::ControlModifier) || !pairTree()->deselect(side(), pair))
                pairTree()->select(side(), pair);
            m_anchor = pair;
        }
        return;
    case Qt::Key_Delete:
        if (mods == Qt::NoModifier)
            emit deleteRequested();
        return;
    case Qt::Key_Asterisk:
        return; // would open every folder below, a search in disguise
    default:
        QTreeView::keyPressEvent(e);
    }
}

void PairTreeView::moveTo(const QModelIndex& target, Qt::KeyboardModifiers modifiers) {
    if (!target.isValid())
        return;
    const QModelIndex to = target.siblingAtColumn(0);
    // Read before setCurrentIndex changes it: with no anchor yet, Shift+Down on the third row
    // selects the third and the fourth.
    const QModelIndex from = currentIndex();
    RowPair* pair = SideTreeModel::pairOf(to);
    setCurrentIndex(to);
    scrollTo(to);
    if (modifiers & Qt::ControlModifier)
        return; // the current row moves, the selection stays
    if (modifiers & Qt::ShiftModifier) {
        // As a Shift click: from the anchor to here, on this side.
        if (!m_anchor)
            m_anchor = from.isValid() ? SideTreeModel::pairOf(from) : pair;
        // Clearing first lets the range shrink when the move goes back towards the anchor.
        pairTree()->clearSelection(side());
        selectRange(m_anchor, pair);
        return;
    }
    // As a plain click.
    emit newSelectionStarts();
    pairTree()->select(side(), pair);
    m_anchor = pair;
}

void PairTreeView::openOrStepIn(Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex().siblingAtColumn(0);
    if (!current.isValid() || !model()->hasChildren(current))
        return;
    // One press does one step: the first opens the folder, the next moves to its first child.
    if (!isExpanded(current))
        expand(current); // opens the partner too, as a click on the arrow
    else
        moveTo(model()->index(0, 0, current), modifiers);
}

void PairTreeView::closeOrStepOut(Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex().siblingAtColumn(0);
    if (!current.isValid())
        return;
    // On a closed row at the top level nothing happens.
    if (isExpanded(current))
        collapse(current);
    else if (current.parent().isValid())
        moveTo(current.parent(), modifiers);
}

void PairTreeView::selectRange(RowPair* from, RowPair* to) {
    // Rows between the two in the order they are shown.
    QModelIndex a = indexOfPair(from), b = indexOfPair(to);
    // Positions are relative to the viewport, so rows scrolled off above have negative tops and
    // still compare correctly.
    if (visualRect(a).top() > visualRect(b).top())
        std::swap(a, b);
    // Both ends are included, and rows inside closed folders are passed over, as indexBelow
    // follows what is shown.
    for (QModelIndex i = a; i.isValid(); i = indexBelow(i)) {
        pairTree()->select(side(), SideTreeModel::pairOf(i));
        if (i == b)
            break;
    }
}

void PairTreeView::focusInEvent(QFocusEvent* e) {
    QTreeView::focusInEvent(e);
    // The selection colour depends on hasFocus(), and the base class knows nothing of the rows
    // selected in the pairs.
    viewport()->update();
}

void PairTreeView::focusOutEvent(QFocusEvent* e) {
    QTreeView::focusOutEvent(e);
    viewport()->update();
}

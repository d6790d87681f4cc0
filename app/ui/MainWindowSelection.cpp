// Selection of the two trees, the counters under them and the search.
#include "app/FolderReadAhead.h"
#include "app/RowPairTree.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PairTreeView.h"
#include "catalogue/SizeFormatter.h"
#include "options/ErrorGuard.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

// Restores cursor and repainting on every path, errors included.
class SearchGuard {
public:
    explicit SearchGuard(std::initializer_list<QWidget*> trees) : m_trees(trees) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (QWidget* t : m_trees)
            t->setUpdatesEnabled(false);
    }
    ~SearchGuard() {
        for (QWidget* t : m_trees)
            t->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }

private:
    QList<QWidget*> m_trees;
};

void setCounters(int anz, qint64 count, Side side) {
    if (side == Side::Left) {
        Options->setAnzDatLeft(anz);
        Options->setCountLeft(count);
    } else {
        Options->setAnzDatRght(anz);
        Options->setCountRght(count);
    }
}

int anzOf(Side side) {
    return side == Side::Left ? Options->anzDatLeft() : Options->anzDatRght();
}

qint64 countOf(Side side) {
    return side == Side::Left ? Options->CountLeft() : Options->CountRght();
}

void zeroCounters() {
    setCounters(0, 0, Side::Left);
    setCounters(0, 0, Side::Right);
}

} // namespace

void MainWindow::treeAddToSelection(Side side, RowPair* row) {
    if (SelSyncBusy)
        return;
    SelSyncBusy = true;
    const RowData& nd = row->nd[side];
    if (nd.isCounted()) {
        setCounters(anzOf(side) + 1, countOf(side) + nd.bytes, side);
        const Side other = opposite(side);
        const RowData& partner = row->nd[other];
        if (partner.color != EntryColor::Placeholder) {
            // The mirrored row's size counts on its own side, so each side's
            // sum is the size of its selected files and never goes negative.
            const bool added = m_rows->select(other, row);
            const qint64 sum = countOf(other) + (added && partner.isCounted() ? partner.bytes : 0);
            setCounters(m_rows->selectedCount(other), sum, other);
        }
    }
    SelSyncBusy = false;
    if (!m_searching)
        ShowSelCounts(side == Side::Left ? 1 : 2);
}

void MainWindow::treeRemoveFromSelection(Side side, RowPair* row) {
    const RowData& nd = row->nd[side];
    if (!nd.isCounted())
        return;
    const int anz = anzOf(side) - 1;
    if (anz < 0)
        setCounters(0, 0, side);
    else
        setCounters(anz, std::max<qint64>(0, countOf(side) - nd.bytes), side);
    if (!m_searching)
        ShowSelCounts(side == Side::Left ? 1 : 2);
}

void MainWindow::treeMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (button != Qt::LeftButton || (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
        return;
    m_rows->clearSelection(Side::Left);
    m_rows->clearSelection(Side::Right);
    zeroCounters();
}

void MainWindow::ShowSelCounts(int side) {
    const QString textL = FormatSize(Options->CountLeft());
    const QString textR = FormatSize(Options->CountRght());
    const QString files =
        QCoreApplication::translate("ovnmainfrm", "Ausgewählt: %d Dateien", "frm_anzsaetze");
    const QString filesBytes = QCoreApplication::translate(
        "ovnmainfrm", "Ausgewählt: %d Dateien, %s Bytes", "frm_anzsaetkb");
    const QString anzL = QString::number(Options->anzDatLeft());
    const QString anzR = QString::number(Options->anzDatRght());
    lab_AnzLeft->setText(side == 1 ? PascalFormat(filesBytes, {anzL, textL})
                                   : PascalFormat(files, {anzL}));
    lab_AnzRght->setText(side == 2 ? PascalFormat(filesBytes, {anzR, textR})
                                   : PascalFormat(files, {anzR}));
}

void MainWindow::EnablePanels(bool value) {
    pan_Oben->setEnabled(value);
    pan_Unten->setEnabled(value);
}

void MainWindow::EnableCopyButtons(bool value) {
    bbt_CopyLeftToRght->setEnabled(value);
    bbt_CopyRghtToLeft->setEnabled(value);
}

void MainWindow::resetSelectionAfterProfileChoice() {
    m_rows->clearSelection(Side::Left);
    m_rows->clearSelection(Side::Right);
    zeroCounters();
}

void MainWindow::resetSelectionAfterReload() {
    resetSelectionAfterProfileChoice();
    EnablePanels(true);
    EnableCopyButtons(false);
    ShowSelCounts(0);
}

void MainWindow::bbt_FindLinksClick() {
    findFiles(Side::Left);
}

void MainWindow::bbt_FindRchtsClick() {
    findFiles(Side::Right);
}

void MainWindow::findFiles(Side side) {
    bool completed = false;
    {
        SearchGuard guard{trv_Links, trv_Rchts};
        m_rows->clearSelection(Side::Left);
        m_rows->clearSelection(Side::Right);
        zeroCounters();
        m_searching = true;
        completed = ErrorGuard([&] {
            loadWholeHierarchy();
            const int n = SelectFilesToCopy(side);
            setCounters(n, countOf(side), side);
        });
        m_searching = false;
    }
    if (completed)
        EnableCopyButtons(true);
    ShowSelCounts(side == Side::Left ? 1 : 2);
    reportUnreadable();
}

void MainWindow::loadWholeHierarchy() {
    m_foldersRead = 0;
    m_searchStarted = QDateTime::currentMSecsSinceEpoch();
    m_lastProgress = m_searchStarted;
    // Each side is read on a thread of its own, in the order the loop below
    // asks for the folders, while the loop compares and adds rows. The
    // filter stays installed until both threads have stopped.
    RegExFilterScope filter(Options->aktFilter());
    PerSide<FolderReadAhead> readAhead;
    for (Side side : {Side::Left, Side::Right}) {
        // A slow filter keeps the window waiting: it shows that it is at work.
        readAhead[side].setWhileWaiting([this] { showSearchProgress(); });
        readAhead[side].start(topFolders(side), side == Side::Left, m_foldersRead);
    }
    struct Bulk {
        MainWindow* w;
        ~Bulk() {
            w->m_rows->endBulk();
            w->m_readAhead[Side::Left] = w->m_readAhead[Side::Right] = nullptr;
        }
    } bulk{this};
    m_readAhead[Side::Left] = &readAhead[Side::Left];
    m_readAhead[Side::Right] = &readAhead[Side::Right];
    m_rows->beginBulk();
    // Depth first, each folder before its children, so the rows come in tree order.
    std::vector<RowPair*> pending;
    for (auto it = m_rows->root()->children.rbegin(); it != m_rows->root()->children.rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty()) {
        RowPair* row = pending.back();
        pending.pop_back();
        if (row->nd[Side::Left].isFolder() && !row->loaded() &&
            (row->hasChildren[Side::Left] || row->hasChildren[Side::Right]))
            LoadFolder(Side::Left, row);
        for (auto it = row->children.rbegin(); it != row->children.rend(); ++it)
            pending.push_back(it->get());
    }
    m_rows->endBulk();
    // Right after the reset the views' layout is pending, so expanding only
    // records the state and one layout follows. QTreeView::expandAll would
    // mark every file row expanded too, and the empty ones collapse again
    // one by one, each costing a pass over all rows.
    for (Side side : {Side::Left, Side::Right}) {
        PairTreeView* view = tree(side);
        RowPairTree::forEach(m_rows->root(), [&](RowPair* row) {
            if (!row->children.empty())
                view->setExpanded(view->indexOfPair(row), true);
        });
    }
}

std::vector<FolderReadAhead::Start> MainWindow::topFolders(Side side) const {
    // The folders of the first level, which the profile load has listed.
    std::vector<FolderReadAhead::Start> folders;
    const std::vector<FolderIdentity> avoid = foldersNotToEnter(m_rows->root(), side);
    for (const auto& row : m_rows->root()->children) {
        const RowData& nd = row->nd[side];
        if (nd.isFolder() && !nd.name.isEmpty())
            folders.push_back({m_rows->folderPath(row.get(), side), avoid});
    }
    return folders;
}

int MainWindow::SelectFilesToCopy(Side side) {
    RowPairTree::forEach(m_rows->root(), [&](RowPair* row) {
        const RowData& nd = row->nd[side];
        if (nd.kind == EntryKind::File &&
            (nd.color == EntryColor::Orphan || nd.color == EntryColor::Newer))
            m_rows->select(side, row);
    });
    return m_rows->selectedCount(side);
}

void MainWindow::showSearchProgress() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_searchStarted < 1000 || now - m_lastProgress < 250)
        return;
    m_lastProgress = now;
    lab_AnzLeft->setText(PascalFormat(
        QCoreApplication::translate("ovnmainfrm", "%d Ordner gelesen …", "rs_ordner_gelesen"),
        {QString::number(m_foldersRead.load())}));
    lab_AnzLeft->repaint();
}

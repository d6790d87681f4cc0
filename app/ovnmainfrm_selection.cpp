// Selection of the two trees, the counters under them and the search.
#include "app/ErrorGuard.h"
#include "app/FolderReadAhead.h"
#include "app/PairTreeView.h"
#include "app/RowPairTree.h"
#include "app/ovnmainfrm.h"
#include "catalogue/SizeText.h"
#include "options/OptionClass.h"
#include "options/PascalFormat.h"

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

void setCounters(int anz, qint64 count, TreeSide side) {
    if (side == LeftSide) {
        Options->setAnzDatLeft(anz);
        Options->setCountLeft(count);
    } else {
        Options->setAnzDatRght(anz);
        Options->setCountRght(count);
    }
}

int anzOf(TreeSide side) {
    return side == LeftSide ? Options->anzDatLeft() : Options->anzDatRght();
}

qint64 countOf(TreeSide side) {
    return side == LeftSide ? Options->CountLeft() : Options->CountRght();
}

void zeroCounters() {
    setCounters(0, 0, LeftSide);
    setCounters(0, 0, RightSide);
}

} // namespace

void TovnMain::treeAddToSelection(TreeSide side, RowPair* row) {
    if (SelSyncBusy)
        return;
    SelSyncBusy = true;
    const TddNodeData& nd = row->nd[side];
    if (nd.isCounted()) {
        setCounters(anzOf(side) + 1, countOf(side) + nd.ndGroesse, side);
        const TreeSide other = otherSide(side);
        const TddNodeData& partner = row->nd[other];
        if (partner.ndFarbcode != TGrau) {
            // The mirrored row's size counts on its own side, so each side's
            // sum is the size of its selected files and never goes negative.
            const bool added = m_rows->select(other, row);
            const qint64 sum =
                countOf(other) + (added && partner.isCounted() ? partner.ndGroesse : 0);
            setCounters(m_rows->selectedCount(other), sum, other);
        }
    }
    SelSyncBusy = false;
    if (!m_searching)
        ShowSelCounts(side == LeftSide ? 1 : 2);
}

void TovnMain::treeRemoveFromSelection(TreeSide side, RowPair* row) {
    const TddNodeData& nd = row->nd[side];
    if (!nd.isCounted())
        return;
    const int anz = anzOf(side) - 1;
    if (anz < 0)
        setCounters(0, 0, side);
    else
        setCounters(anz, std::max<qint64>(0, countOf(side) - nd.ndGroesse), side);
    if (!m_searching)
        ShowSelCounts(side == LeftSide ? 1 : 2);
}

void TovnMain::treeMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (button != Qt::LeftButton || (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
        return;
    m_rows->clearSelection(LeftSide);
    m_rows->clearSelection(RightSide);
    zeroCounters();
}

void TovnMain::ShowSelCounts(int side) {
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

void TovnMain::EnablePanels(bool value) {
    pan_Oben->setEnabled(value);
    pan_Unten->setEnabled(value);
}

void TovnMain::EnableCopyButtons(bool value) {
    bbt_CopyLeftToRght->setEnabled(value);
    bbt_CopyRghtToLeft->setEnabled(value);
}

void TovnMain::resetSelectionAfterProfileChoice() {
    m_rows->clearSelection(LeftSide);
    m_rows->clearSelection(RightSide);
    zeroCounters();
}

void TovnMain::resetSelectionAfterReload() {
    resetSelectionAfterProfileChoice();
    EnablePanels(true);
    EnableCopyButtons(false);
    ShowSelCounts(0);
}

void TovnMain::bbt_FindLinksClick() {
    findFiles(LeftSide);
}

void TovnMain::bbt_FindRchtsClick() {
    findFiles(RightSide);
}

void TovnMain::findFiles(TreeSide side) {
    bool completed = false;
    {
        SearchGuard guard{trv_Links, trv_Rchts};
        m_rows->clearSelection(LeftSide);
        m_rows->clearSelection(RightSide);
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
    ShowSelCounts(side == LeftSide ? 1 : 2);
    reportUnreadable();
}

void TovnMain::loadWholeHierarchy() {
    m_foldersRead = 0;
    m_searchStarted = QDateTime::currentMSecsSinceEpoch();
    m_lastProgress = m_searchStarted;
    // Each side is read on a thread of its own, in the order the loop below
    // asks for the folders, while the loop compares and adds rows. The
    // filter stays installed until both threads have stopped.
    RegExFilterScope filter(Options->aktFilter());
    FolderReadAhead readAhead[2];
    for (TreeSide side : {LeftSide, RightSide}) {
        // A slow filter keeps the window waiting: it shows that it is at work.
        readAhead[side].setWhileWaiting([this] { showSearchProgress(); });
        readAhead[side].start(topFolders(side), side == LeftSide, m_foldersRead);
    }
    struct Bulk {
        TovnMain* w;
        ~Bulk() {
            w->m_rows->endBulk();
            w->m_readAhead[LeftSide] = w->m_readAhead[RightSide] = nullptr;
        }
    } bulk{this};
    m_readAhead[LeftSide] = &readAhead[LeftSide];
    m_readAhead[RightSide] = &readAhead[RightSide];
    m_rows->beginBulk();
    // Depth first, each folder before its children, so the rows come in tree order.
    std::vector<RowPair*> pending;
    for (auto it = m_rows->root()->children.rbegin(); it != m_rows->root()->children.rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty()) {
        RowPair* row = pending.back();
        pending.pop_back();
        if (row->nd[LeftSide].isFolder() && !row->loaded() &&
            (row->hasChildren[LeftSide] || row->hasChildren[RightSide]))
            LoadFolder(LeftSide, row);
        for (auto it = row->children.rbegin(); it != row->children.rend(); ++it)
            pending.push_back(it->get());
    }
    m_rows->endBulk();
    // Right after the reset the views' layout is pending, so expanding only
    // records the state and one layout follows. QTreeView::expandAll would
    // mark every file row expanded too, and the empty ones collapse again
    // one by one, each costing a pass over all rows.
    for (TreeSide side : {LeftSide, RightSide}) {
        PairTreeView* view = tree(side);
        RowPairTree::forEach(m_rows->root(), [&](RowPair* row) {
            if (!row->children.empty())
                view->setExpanded(view->indexOfPair(row), true);
        });
    }
}

std::vector<FolderReadAhead::Start> TovnMain::topFolders(TreeSide side) const {
    // The folders of the first level, which the profile load has listed.
    std::vector<FolderReadAhead::Start> folders;
    const std::vector<FolderIdentity> avoid = foldersNotToEnter(m_rows->root(), side);
    for (const auto& row : m_rows->root()->children) {
        const TddNodeData& nd = row->nd[side];
        if (nd.isFolder() && !nd.ndDatName.isEmpty())
            folders.push_back({m_rows->folderPath(row.get(), side), avoid});
    }
    return folders;
}

int TovnMain::SelectFilesToCopy(TreeSide side) {
    RowPairTree::forEach(m_rows->root(), [&](RowPair* row) {
        const TddNodeData& nd = row->nd[side];
        if (nd.ndItemTyp == TDatei && (nd.ndFarbcode == TBlau || nd.ndFarbcode == TGruen))
            m_rows->select(side, row);
    });
    return m_rows->selectedCount(side);
}

void TovnMain::showSearchProgress() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_searchStarted < 1000 || now - m_lastProgress < 250)
        return;
    m_lastProgress = now;
    lab_AnzLeft->setText(PascalFormat(
        QCoreApplication::translate("ovnmainfrm", "%d Ordner gelesen …", "rs_ordner_gelesen"),
        {QString::number(m_foldersRead.load())}));
    lab_AnzLeft->repaint();
}

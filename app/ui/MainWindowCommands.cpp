// The counts under the trees, "suchen", and the commands that change files:
// copy the selection to the other side, move the selected files or one
// folder to the trash.
#include "app/ComparisonSession.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PairTreeView.h"
#include "app/ui/ShellProgressDialog.h"
#include "app/ui/SidePane.h"
#include "catalogue/FolderPath.h"
#include "catalogue/SizeFormatter.h"
#include "options/ErrorGuard.h"
#include "options/MessagePresenter.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"
#include "shellops/ShellOps.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

namespace {

// Restores cursor and repainting on every path, errors included.
class SearchGuard {
public:
    explicit SearchGuard(const PerSide<SidePane*>& panes) : m_panes(panes) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (SidePane* p : m_panes)
            p->tree()->setUpdatesEnabled(false);
    }
    ~SearchGuard() {
        for (SidePane* p : m_panes)
            p->tree()->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }

private:
    PerSide<SidePane*> m_panes;
};

// Shows under the left tree how many folders a long search has read.
class SearchProgressLabel final : public SearchProgress {
public:
    explicit SearchProgressLabel(SidePane* pane) : m_pane(pane) { m_clock.start(); }
    void foldersRead(int count) override {
        const qint64 now = m_clock.elapsed();
        if (now < 1000 || now - m_last < 250)
            return;
        m_last = now;
        m_pane->setCountText(PascalFormat(
            QCoreApplication::translate("ovnmainfrm", "%d Ordner gelesen …", "rs_ordner_gelesen"),
            {QString::number(count)}));
        m_pane->bottomPanel()->repaint();
    }

private:
    SidePane* m_pane;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
};

} // namespace

void MainWindow::showCounts(int withBytes) {
    const QString files =
        QCoreApplication::translate("ovnmainfrm", "Ausgewählt: %d Dateien", "frm_anzsaetze");
    const QString filesBytes = QCoreApplication::translate(
        "ovnmainfrm", "Ausgewählt: %d Dateien, %s Bytes", "frm_anzsaetkb");
    for (Side side : {Side::Left, Side::Right}) {
        const SelectionCount& c = m_session->count(side);
        const QString n = QString::number(c.files);
        // Only the side whose own selection changed last shows its bytes.
        const bool bytes = withBytes == (side == Side::Left ? 1 : 2);
        m_panes[side]->setCountText(bytes ? PascalFormat(filesBytes, {n, FormatSize(c.bytes)})
                                          : PascalFormat(files, {n}));
    }
}

void MainWindow::countsChanged(Side side) {
    showCounts(side == Side::Left ? 1 : 2);
}

void MainWindow::resetSelection() {
    m_session->clearSelection();
    setPanelsEnabled(true);
    setCopyEnabled(false);
    showCounts(0);
}

void MainWindow::setPanelsEnabled(bool enabled) {
    m_top->setEnabled(enabled);
    m_bottom->setEnabled(enabled);
}

void MainWindow::setCopyEnabled(bool enabled) {
    for (SidePane* p : m_panes)
        p->setCopyEnabled(enabled);
}

void MainWindow::find(Side side) {
    bool completed = false;
    {
        SearchGuard guard(m_panes);
        SearchProgressLabel progress(m_panes[Side::Left]);
        completed = ErrorGuard([&] {
            m_session->search(side, &progress);
            // Right after the reset of a search the views' layout is pending, so
            // expanding only records the state and one layout follows.
            // QTreeView::expandAll would mark every file row expanded too.
            for (SidePane* pane : m_panes) {
                PairTreeView* view = pane->tree();
                RowPairTree::forEach(m_session->rows().root(), [&](RowPair* row) {
                    if (!row->children.empty())
                        view->setExpanded(view->indexOfPair(row), true);
                });
            }
        });
    }
    if (completed)
        setCopyEnabled(true);
    showCounts(side == Side::Left ? 1 : 2);
    reportUnreadable();
}

// Precondition and question are the caller's; this is the work under the
// guard, followed on every path by enabled panels and a reload.
template <class Work> void MainWindow::runCommand(Work&& work) {
    ErrorGuard(work);
    setPanelsEnabled(true);
    reload();
}

void MainWindow::copyFiles(Side side) {
    if (m_session->count(side).files < 1) {
        Options->ShowError(ProgramOptions::ErrNonCopy());
        return;
    }
    const QString question =
        side == Side::Left ? ProgramOptions::QuestLCopy() : ProgramOptions::QuestRCopy();
    if (Options->ShowQuestion(question) != MessagePresenter::Yes)
        return;
    runCommand([&] {
        const QList<CopyItem> plan = m_session->planCopy(side, Options->AllowNewerFiles());
        setPanelsEnabled(false);
        ShellProgressDialog progress(this, ShellProgressDialog::Copy);
        ShellCopyItems(plan, {Options->AllowNewerFiles(), Options->AllowOverwriteWP()}, progress);
    });
}

void MainWindow::deleteFiles(Side side) {
    if (m_session->count(side).files < 1) {
        Options->ShowError(ProgramOptions::ErrNonDel());
        return;
    }
    const QString question =
        side == Side::Left ? ProgramOptions::QuestLDel() : ProgramOptions::QuestRDel();
    if (Options->ShowQuestion(question) != MessagePresenter::Yes)
        return;
    runCommand([&] {
        const QList<QByteArray> paths = m_session->selectedPaths(side);
        setPanelsEnabled(false);
        ShellProgressDialog progress(this, ShellProgressDialog::Trash);
        ShellDeleteFiles(paths, progress);
    });
}

void MainWindow::deleteFolder(Side side) {
    if (!Options->AllowDelDir()) {
        Options->ShowError(ProgramOptions::ErrDenyDelDir());
        return;
    }
    // The folder under the pop-up; a placeholder or no row is no folder to delete.
    const RowPair* row = m_panes[side]->tree()->pairAt(m_popupPos + QPoint(1, 1));
    if (!row || !row->nd[side].isFolder() || row->nd[side].name.isEmpty())
        return;
    const QByteArray path =
        WithSeparator(m_session->rows().dirPath(row, side)) + row->nd[side].name;
    const QString shown = QFile::decodeName(path);
    const QString question =
        side == Side::Left ? ProgramOptions::QuestLDelDir() : ProgramOptions::QuestRDelDir();
    if (Options->ShowQuestion(PascalFormat(question, {shown})) != MessagePresenter::Yes)
        return;
    runCommand([&] {
        setPanelsEnabled(false);
        ShellProgressDialog progress(this, ShellProgressDialog::Trash);
        if (!ShellDeleteDir(path, progress))
            throw OvnError(ProgramOptions::ErrWriteProt() + QStringLiteral("\r\n") + shown);
    });
}

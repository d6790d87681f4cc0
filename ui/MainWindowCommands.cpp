// SPDX-License-Identifier: GPL-3.0-or-later
// The counts under the trees, "suchen", and the commands that change files:
// copy the selection to the other side, move the selected files or one
// folder to the trash.
#include "catalogue/FolderPath.h"
#include "catalogue/SizeFormatter.h"
#include "options/ErrorGuard.h"
#include "options/MessagePresenter.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"
#include "session/ComparisonSession.h"
#include "shellops/ShellOps.h"
#include "ui/BusyPanel.h"
#include "ui/MainWindow.h"
#include "ui/PairTreeView.h"
#include "ui/ShellProgressDialog.h"
#include "ui/SidePane.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>

namespace {

// While a search runs: the busy panel with "abbrechen" stands in for the
// bottom panel, everything else waits, the trees are not painted (their
// rows are being built) and the cursor says the window is busy. Restored on
// every path, errors included.
class SearchScope {
public:
    SearchScope(QWidget* top, QWidget* bottom, BusyPanel* busy, const PerSide<SidePane*>& panes)
        : m_top(top), m_bottom(bottom), m_busy(busy), m_panes(panes),
          m_focus(QApplication::focusWidget()) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_bottom->hide();
        m_busy->setText(QString());
        m_busy->start(true);
        m_top->setEnabled(false);
        for (SidePane* p : m_panes) {
            p->tree()->setUpdatesEnabled(false);
            p->tree()->setEnabled(false);
        }
    }
    ~SearchScope() {
        for (SidePane* p : m_panes) {
            p->tree()->setEnabled(true);
            p->tree()->setUpdatesEnabled(true);
        }
        m_top->setEnabled(true);
        m_busy->hide();
        m_bottom->show();
        if (m_focus)
            m_focus->setFocus();
        QApplication::restoreOverrideCursor();
    }

private:
    QWidget* m_top;
    QWidget* m_bottom;
    BusyPanel* m_busy;
    PerSide<SidePane*> m_panes;
    QPointer<QWidget> m_focus;
};

// Shows how many folders a search has read and keeps the window painting
// and listening for "abbrechen", a few times a second.
class SearchPump final : public SearchProgress {
public:
    SearchPump(BusyPanel* panel, const bool& cancel, bool& pumping, int every)
        : m_panel(panel), m_cancel(cancel), m_pumping(pumping), m_every(every) {
        m_clock.start();
    }
    void foldersRead(int count) override {
        const qint64 now = m_clock.elapsed();
        if (m_last >= 0 && now - m_last < m_every)
            return;
        m_last = now;
        m_panel->setText(PascalFormat(
            QCoreApplication::translate("ovnmainfrm", "%d Ordner gelesen …", "rs_ordner_gelesen"),
            {QString::number(count)}));
        // The trees and the commands are disabled meanwhile, and the
        // commands refuse to run (see m_busy).
        m_pumping = true;
        QCoreApplication::processEvents();
        m_pumping = false;
    }
    bool cancelled() override { return m_cancel; }

private:
    BusyPanel* m_panel;
    const bool& m_cancel;
    bool& m_pumping;
    int m_every;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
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
    if (m_busy)
        return;
    m_busy = true;
    m_cancelSearch = false;
    const PerSide<PairTreeView::State> before{
        {m_panes[Side::Left]->tree()->state(), m_panes[Side::Right]->tree()->state()}};
    int found = -1;
    {
        SearchScope scope(m_top, m_bottom, m_busyPanel, m_panes);
        SearchPump progress(m_busyPanel, m_cancelSearch, m_pumping, m_searchLooksEvery);
        progress.foldersRead(0);
        ErrorGuard([&] {
            found = m_session->search(side, &progress);
            if (found < 0)
                return;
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
    m_busy = false;
    if (found >= 0) {
        setCopyEnabled(true);
        showCounts(side == Side::Left ? 1 : 2);
    } else {
        // Cancelled or failed: the selection and the counts are as before;
        // the views show what they showed (the folders read meanwhile stay
        // read, and closed).
        for (SidePane* pane : m_panes)
            pane->tree()->restoreState(before[pane->side()]);
    }
    reportUnreadable();
    closeIfAskedMeanwhile();
}

// Precondition and question are the caller's; this is the work under the
// guard, followed on every path by enabled panels and a reload.
template <class Work> void MainWindow::runCommand(Work&& work) {
    ErrorGuard(work);
    setPanelsEnabled(true);
    reload();
}

void MainWindow::copyFiles(Side side) {
    if (m_busy)
        return;
    if (m_session->count(side).files < 1) {
        Options->ShowError(ProgramOptions::ErrNonCopy());
        return;
    }
    const QString question =
        side == Side::Left ? ProgramOptions::QuestLCopy() : ProgramOptions::QuestRCopy();
    if (Options->ShowQuestion(question) != MessagePresenter::Yes)
        return;
    runCommand([&] {
        const CopyPlan plan = m_session->planCopy(side, Options->AllowNewerFiles());
        setPanelsEnabled(false);
        ShellProgressDialog progress(this, ShellProgressDialog::Copy);
        ShellCopyItems(plan, {Options->AllowNewerFiles(), Options->AllowOverwriteWP()}, progress);
    });
}

void MainWindow::deleteFiles(Side side) {
    if (m_busy)
        return;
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
        ShellDeleteFiles(paths, progress, m_session->rows().rootPath(side));
    });
}

void MainWindow::deleteFolder(Side side) {
    if (m_busy)
        return;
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
        if (!ShellDeleteDir(path, progress, m_session->rows().rootPath(side)))
            throw OvnError(ProgramOptions::ErrWriteProt() + QStringLiteral("\r\n") + shown);
    });
}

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
#include "shellops/CopyOutcome.h"
#include "shellops/ShellOps.h"
#include "ui/BusyState.h"
#include "ui/CopyTexts.h"
#include "ui/MainWindow.h"
#include "ui/PairTreeView.h"
#include "ui/ShellProgressDialog.h"
#include "ui/SidePane.h"
#include "ui/StatusRow.h"
#include "ui/TopPanel.h"

#include <QCoreApplication>
#include <QFile>

void MainWindow::showCounts(int withBytes) {
    for (Side side : {Side::Left, Side::Right}) {
        const SelectionCount& c = m_session->count(side);
        // Only the side whose own selection changed last shows its bytes.
        // German keeps "Dateien" for every count; a catalogue has its forms.
        const bool bytes = withBytes == (side == Side::Left ? 1 : 2);
        m_panes[side]->setCountText(
            bytes ? PascalFormat(QCoreApplication::translate("ovnmainfrm",
                                                             "Ausgewählt: %n Dateien, %s Bytes",
                                                             "frm_anzsaetkb", c.files),
                                 {FormatSize(c.bytes)})
                  : QCoreApplication::translate("ovnmainfrm", "Ausgewählt: %n Dateien",
                                                "frm_anzsaetze", c.files));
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
    if (m_busy->isBusy())
        return;
    const PerSide<PairTreeView::State> before{
        {m_panes[Side::Left]->tree()->state(), m_panes[Side::Right]->tree()->state()}};
    int found = -1;
    m_busy->run(BusyState::Work::Searching, QString(), [&] {
        m_busy->foldersRead(0);
        ErrorGuard([&] {
            found = m_session->search(side, m_busy);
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
    });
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
}

// Precondition and question are the caller's; this is the work under the
// guard, followed on every path by enabled panels and a reload.
template <class Work> void MainWindow::runCommand(Work&& work) {
    // What an earlier copy did is no news once files change again.
    m_status->setStatus(QString());
    // The shell operation shows its own progress; everything else waits.
    m_busy->run(BusyState::Work::Copying, QString(), [&] { ErrorGuard(work); });
    setPanelsEnabled(true);
    reload();
}

// Below the question: how many files and bytes the copy takes, and how many
// of them replace a file (as the plan will have it: where the counterpart is
// a real file).
QString MainWindow::copyScope(Side side) const {
    int files = 0;
    int replacing = 0;
    qint64 bytes = 0;
    for (const RowPair* row : m_session->selectedFiles(side)) {
        ++files;
        bytes += row->nd[side].bytes;
        if (row->nd[opposite(side)].isCounted())
            ++replacing;
    }
    return CopyTexts::scope(files, bytes, replacing, m_status->keepVersions());
}

void MainWindow::copyFiles(Side side) {
    if (m_busy->isBusy())
        return;
    if (m_session->count(side).files < 1) {
        ProgramOptions::ShowError(ProgramOptions::ErrNonCopy());
        return;
    }
    const QString question =
        side == Side::Left ? ProgramOptions::QuestLCopy() : ProgramOptions::QuestRCopy();
    if (ProgramOptions::ShowQuestion(question + QStringLiteral("\r\n\r\n") + copyScope(side)) !=
        MessagePresenter::Yes)
        return;
    QString said;
    runCommand([&] {
        const CopyPlan plan = m_session->planCopy(side, m_top->allowNewer());
        setPanelsEnabled(false);
        ShellProgressDialog progress(this, ShellProgressDialog::Copy);
        CopyOutcome outcome(plan, progress);
        VersionRules versions;
        versions.keep = m_status->keepVersions() ? VersionRules::Trash : VersionRules::Drop;
        ShellCopyItems(plan, {m_top->allowNewer(), m_top->allowReadOnly(), versions}, outcome);
        if (outcome.known())
            said = CopyTexts::outcome(outcome);
    });
    // Also when all arrived, without a box: the line under the trees.
    m_status->setStatus(said);
}

void MainWindow::deleteFiles(Side side) {
    if (m_busy->isBusy())
        return;
    if (m_session->count(side).files < 1) {
        ProgramOptions::ShowError(ProgramOptions::ErrNonDel());
        return;
    }
    const QString question =
        side == Side::Left ? ProgramOptions::QuestLDel() : ProgramOptions::QuestRDel();
    if (ProgramOptions::ShowQuestion(question) != MessagePresenter::Yes)
        return;
    runCommand([&] {
        const QList<QByteArray> paths = m_session->selectedPaths(side);
        setPanelsEnabled(false);
        ShellProgressDialog progress(this, ShellProgressDialog::Trash);
        ShellDeleteFiles(paths, progress, m_session->rows().rootPath(side));
    });
}

void MainWindow::deleteFolder(Side side) {
    if (m_busy->isBusy())
        return;
    if (!m_top->allowFolderDelete()) {
        ProgramOptions::ShowError(ProgramOptions::ErrDenyDelDir());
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
    if (ProgramOptions::ShowQuestion(PascalFormat(question, {shown})) != MessagePresenter::Yes)
        return;
    runCommand([&] {
        setPanelsEnabled(false);
        ShellProgressDialog progress(this, ShellProgressDialog::Trash);
        if (!ShellDeleteDir(path, progress, m_session->rows().rootPath(side)))
            throw OvnError(ProgramOptions::ErrWriteProt() + QStringLiteral("\r\n") + shown);
    });
}

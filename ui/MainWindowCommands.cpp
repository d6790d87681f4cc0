// SPDX-License-Identifier: GPL-3.0-or-later
// The counts under the trees, "suchen", and the commands that change files:
// copy the selection to the other side, move the selected files or one
// folder to the trash.
#include "base/ErrorGuard.h"
#include "base/MessageBoxes.h"
#include "base/MessagePresenter.h"
#include "base/MessageTexts.h"
#include "base/Placeholders.h"
#include "catalogue/FolderPath.h"
#include "catalogue/SizeFormatter.h"
#include "fileops/CopyOutcome.h"
#include "fileops/FileOperations.h"
#include "journal/RunJournal.h"
#include "session/ComparisonSession.h"
#include "session/RowPairTree.h"
#include "ui/BusyState.h"
#include "ui/CopyTexts.h"
#include "ui/MainWindow.h"
#include "ui/OperationProgressDialog.h"
#include "ui/OperationRun.h"
#include "ui/PairTreeView.h"
#include "ui/SidePane.h"
#include "ui/StatusRow.h"
#include "ui/TopPanel.h"
#include "ui/TrashTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <memory>
#include <optional>

namespace {

// The line under the trees after "abbrechen" or Escape stopped a search.
QString searchCancelledText() {
    return QCoreApplication::translate("ovnmainfrm", "abgebrochen", "rs_suche_abgebrochen");
}

} // namespace

void MainWindow::showCounts(int withBytes) {
    for (Side side : {Side::Left, Side::Right}) {
        const SelectionCount& c = m_session->selection().count(side);
        // Only the side whose own selection changed last shows its bytes.
        // German keeps "Dateien" for every count; a catalogue has its forms.
        const bool bytes = withBytes == (side == Side::Left ? 1 : 2);
        if (m_wholeFoldersChosen[side]) {
            if (const QString text = wholeFoldersCount(side, bytes); !text.isEmpty()) {
                m_panes[side]->setCountText(text);
                continue;
            }
            m_wholeFoldersChosen[side] = false;
        }
        m_panes[side]->setCountText(
            bytes ? fillPlaceholders(QCoreApplication::translate(
                                         "ovnmainfrm", "Ausgewählt: %Ln Dateien, %s Bytes",
                                         "frm_anzsaetkb", c.files),
                                     {formatSize(c.bytes)})
                  : QCoreApplication::translate("ovnmainfrm", "Ausgewählt: %Ln Dateien",
                                                "frm_anzsaetze", c.files));
    }
}

// Folders chosen whole (what the side holds alone) are no files of the
// count: the label names them and the files in them. Empty when none is
// selected any more.
QString MainWindow::wholeFoldersCount(Side side, bool withBytes) const {
    const std::vector<RowPair*> folders = m_session->selection().selectedOneSideFolders(side);
    if (folders.empty())
        return {};
    const SelectionCount& c = m_session->selection().count(side);
    int filesBelow = 0;
    qint64 bytes = c.bytes;
    for (RowPair* folder : folders)
        RowPairTree::forEach(folder, [&](const RowPair* row) {
            if (row->entry[side].isCounted()) {
                ++filesBelow;
                bytes += row->entry[side].bytes;
            }
        });
    const QLocale locale;
    QStringList numbers{locale.toString(c.files), locale.toString(qsizetype(folders.size())),
                        locale.toString(filesBelow)};
    if (!withBytes)
        return fillPlaceholders(
            QCoreApplication::translate("ovnmainfrm",
                                        "Ausgewählt: %s Dateien und %s Ordner mit %s Dateien",
                                        "frm_anzordner"),
            numbers);
    return fillPlaceholders(
        QCoreApplication::translate("ovnmainfrm",
                                    "Ausgewählt: %s Dateien und %s Ordner mit %s Dateien, %s Bytes",
                                    "frm_anzordnerkb"),
        numbers << formatSize(bytes));
}

void MainWindow::countsChanged(Side side) {
    showCounts(side == Side::Left ? 1 : 2);
}

void MainWindow::resetSelection() {
    m_session->selection().clear();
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

void MainWindow::find(Side side, SearchSelects selects) {
    if (m_busy->isBusy())
        return;
    m_searchSide = side;
    m_searchSelects = selects;
    m_searchBefore = {
        {m_panes[Side::Left]->tree()->state(), m_panes[Side::Right]->tree()->state()}};
    m_busy->begin(BusyState::Work::Searching);
    m_busy->foldersRead(0);
    m_session->startSearch(side, m_busy);
    // The window handles its events between two slices.
    m_searchSlices.start(0);
}

void MainWindow::searchSlice() {
    bool ended = true; // also when the search throws: it has ended then
    int found = -1;
    const bool failed = !runShowingErrors([&] {
        ended = m_session->advanceSearch(std::chrono::milliseconds(m_busy->searchSliceMs()));
        if (!ended)
            return;
        found = m_session->searchResult();
        if (found < 0)
            return;
        // Every folder is read now: what the side holds alone is known whole.
        if (m_searchSelects == SearchSelects::OneSideOnly) {
            m_session->selection().selectOneSideOnly(m_searchSide);
            m_wholeFoldersChosen[m_searchSide] = true;
        }
        // Right after the reset of a search the views' layout is pending, so
        // expanding only records the state and one layout follows.
        for (SidePane* pane : m_panes)
            pane->tree()->expandAbove(m_session->rows().selectedRows(m_searchSide));
    });
    if (!ended) {
        m_searchSlices.start(0);
        return;
    }
    m_busy->end();
    if (found >= 0) {
        setCopyEnabled(m_searchSelects == SearchSelects::ToCopy);
        showCounts(m_searchSide == Side::Left ? 1 : 2);
        m_panes[m_searchSide]->tree()->showFirstOf(m_session->rows().selectedRows(m_searchSide));
        if (m_status->status() == searchCancelledText())
            m_status->setStatus(QString());
    } else {
        // Cancelled or failed: the selection and the counts are as before;
        // the views show what they showed (the folders read meanwhile stay
        // read, and closed).
        for (SidePane* pane : m_panes)
            pane->tree()->restoreState(m_searchBefore[pane->side()]);
        if (!failed)
            m_status->setStatus(searchCancelledText());
    }
    reportUnreadable();
}

// Precondition and question are the caller's; this runs the shell
// operation on a thread of its own, shows an error it raised, and then on
// every path: then, enabled panels and a reload.
void MainWindow::runCommand(OperationProgressDialog::Operation operation,
                            const std::function<void(OperationProgress&)>& work,
                            const std::function<void(const OperationRun::Tally&)>& then,
                            std::shared_ptr<RunJournal> journal) {
    m_busy->begin(BusyState::Work::Copying);
    auto* run = new OperationRun(this, operation, this);
    run->setChangeLog(journal.get());
    connect(run, &OperationRun::finished, this,
            [this, run, then, journal](std::exception_ptr error) {
                run->deleteLater();
                if (error)
                    runShowingErrors([&] { std::rethrow_exception(error); });
                if (then)
                    then(run->tally());
                // A journal that could not be kept: the work cannot be undone whole.
                if (journal && !journal->failure().isEmpty())
                    m_status->setStatus(m_status->status().isEmpty()
                                            ? journal->failure()
                                            : m_status->status() + QStringLiteral(" — ") +
                                                  journal->failure());
                m_busy->end();
                setPanelsEnabled(true);
                reload();
            });
    run->start([work, journal, run, &progress = run->progress()] {
        // The journal is on the disk before the window says what was done.
        const auto end = [&] {
            if (!journal)
                return;
            const OperationRun::Tally tally = run->tally();
            journal->finish(tally.cancelled     ? RunJournal::Outcome::Stopped
                            : tally.failed == 0 ? RunJournal::Outcome::Done
                                                : RunJournal::Outcome::Incomplete);
        };
        try {
            work(progress);
        } catch (...) {
            end();
            throw;
        }
        end();
    });
}

std::shared_ptr<RunJournal> MainWindow::journalFor(RunHeader::Kind kind, Side changed) const {
    if (!m_shownProfile)
        return nullptr;
    RunHeader header;
    header.started = QDateTime::currentDateTime();
    header.program = QStringLiteral("ordovin");
    header.kind = kind;
    header.profile = m_shownProfile->name;
    header.left = QFile::encodeName(m_shownProfile->left);
    header.right = QFile::encodeName(m_shownProfile->right);
    header.side = changed;
    header.root = rootSeen(changed);
    return std::make_shared<RunJournal>(header);
}

std::optional<FolderIdentity> MainWindow::rootSeen(Side side) const {
    const auto& ids = m_session->rows().folderIds(side);
    if (const auto it = ids.find(m_session->rows().root()); it != ids.end())
        return it->second;
    return std::nullopt;
}

// Below the question: how many files and bytes the copy takes, and how many
// of them replace a file (as the plan will have it: where the counterpart is
// a real file).
QString MainWindow::copyScope(Side side) const {
    int files = 0;
    int replacing = 0;
    qint64 bytes = 0;
    for (const RowPair* row : m_session->selection().selectedFiles(side)) {
        ++files;
        bytes += row->entry[side].bytes;
        if (row->entry[opposite(side)].isCounted())
            ++replacing;
    }
    return CopyTexts::scope(files, bytes, replacing, m_status->keepVersions());
}

void MainWindow::copyFiles(Side side) {
    if (m_busy->isBusy())
        return;
    if (m_session->selection().count(side).files < 1) {
        MessageBoxes::showError(MessageTexts::nothingToCopy());
        return;
    }
    const QString question = side == Side::Left ? MessageTexts::askCopyLeftToRight()
                                                : MessageTexts::askCopyRightToLeft();
    if (MessageBoxes::showQuestion(question + QStringLiteral("\r\n\r\n") + copyScope(side)) !=
        MessagePresenter::Yes)
        return;
    // What an earlier copy did is no news once files change again.
    m_status->setStatus(QString());
    auto plan = std::make_shared<CopyPlan>();
    if (!runShowingErrors(
            [&] { *plan = m_session->plans().planCopy(side, m_top->allowNewer()); })) {
        setPanelsEnabled(true);
        reload();
        return;
    }
    VersionRules versions;
    versions.keep = m_status->keepVersions() ? VersionRules::Trash : VersionRules::Drop;
    CopyRules rules(m_top->allowNewer(), m_top->allowReadOnly(), versions);
    rules.times = m_session->settings().times;
    auto outcome = std::make_shared<std::optional<CopyOutcome>>();
    runCommand(
        OperationProgressDialog::Copy,
        [plan, rules, outcome](OperationProgress& progress) {
            outcome->emplace(*plan, progress);
            copyItems(*plan, rules, **outcome);
        },
        [this, plan, outcome](const OperationRun::Tally&) {
            // Also when all arrived, without a box: the line under the trees.
            if (*outcome && (*outcome)->known())
                m_status->setStatus(CopyTexts::outcome(**outcome));
        },
        journalFor(RunHeader::Copy, opposite(side)));
}

void MainWindow::deleteFiles(Side side) {
    if (m_busy->isBusy())
        return;
    // Folders count where they exist on this side alone, as "Alles nur hier
    // Vorhandene auswählen" selects them; they go with all they hold.
    const std::vector<RowPair*> folders = m_session->selection().selectedOneSideFolders(side);
    if (m_session->selection().count(side).files < 1 && folders.empty()) {
        MessageBoxes::showError(MessageTexts::nothingToDelete());
        return;
    }
    if (!folders.empty() && !m_top->allowFolderDelete()) {
        MessageBoxes::showError(MessageTexts::folderDeletionDenied());
        return;
    }
    // Each entry as the search saw it, below the root as it was read: one
    // that changed since stays.
    std::vector<RowPair*> rows = m_session->selection().selectedFiles(side);
    rows.insert(rows.end(), folders.begin(), folders.end());
    const TrashPlan plan = m_session->plans().planTrash(side, rows);
    QString question =
        side == Side::Left ? MessageTexts::askDeleteLeft() : MessageTexts::askDeleteRight();
    if (!folders.empty())
        question += QStringLiteral("\r\n") +
                    QCoreApplication::translate(
                        "ovnmainfrm", "Dazu %n Ordner, die nur hier stehen, mit ihrem Inhalt.",
                        "rs_nur_hier_ordner", int(folders.size()));
    const bool withFolders = !folders.empty();
    question += QStringLiteral("\r\n") + TrashTexts::destination(withFolders);
    // As a mirror would refuse it: more than half of what the side holds,
    // for what is there alone.
    qint64 entries = 0;
    for (const TrashItem& item : plan.items)
        entries += item.entries;
    const qint64 held = m_session->plans().entriesRead(side);
    if (m_session->selection().selectedOneSideOnly(side) && entries * 2 > held)
        question += QStringLiteral("\r\n\r\n") +
                    fillPlaceholders(QCoreApplication::translate(
                                         "ovnmainfrm",
                                         "Achtung: %d der %d Einträge dieser Seite kämen in den "
                                         "Papierkorb, mehr als die Hälfte. Fehlt ein Teil der "
                                         "anderen Seite (ein Datenträger nicht eingehängt)?",
                                         "rs_mehr_als_die_haelfte"),
                                     {QString::number(entries), QString::number(held)});
    if (MessageBoxes::showQuestion(question) != MessagePresenter::Yes)
        return;
    m_status->setStatus(QString());
    // Without a box to click away: the line under the trees says what it did.
    const auto said = [this, withFolders](const OperationRun::Tally& tally) {
        if (tally.planned > 0)
            m_status->setStatus(TrashTexts::outcome(tally, withFolders));
    };
    runCommand(
        OperationProgressDialog::Trash,
        [plan](OperationProgress& progress) { moveItemsToTrash(plan, progress); }, said,
        journalFor(RunHeader::Trash, side));
}

void MainWindow::selectOneSideOnly(Side side) {
    find(side, SearchSelects::OneSideOnly);
}

void MainWindow::deleteFolder(Side side) {
    if (m_busy->isBusy())
        return;
    if (!m_top->allowFolderDelete()) {
        MessageBoxes::showError(MessageTexts::folderDeletionDenied());
        return;
    }
    // The folder under the pop-up; a placeholder or no row is no folder to delete.
    const RowPair* row = m_panes[side]->tree()->pairAt(m_popupPos + QPoint(1, 1));
    if (!row || !row->entry[side].isFolder() || row->entry[side].name.isEmpty())
        return;
    const QByteArray path =
        withSeparator(m_session->rows().dirPath(row, side)) + row->entry[side].name;
    const QString shown = QFile::decodeName(path);
    const QString question = side == Side::Left ? MessageTexts::askDeleteLeftFolder()
                                                : MessageTexts::askDeleteRightFolder();
    if (MessageBoxes::showQuestion(fillPlaceholders(question, {shown}) + QStringLiteral("\r\n") +
                                   TrashTexts::folderDestination()) != MessagePresenter::Yes)
        return;
    m_status->setStatus(QString());
    // The folder as it was read, below the root as it was read.
    const TrashPlan plan = m_session->plans().planTrash(side, {const_cast<RowPair*>(row)});
    runCommand(
        OperationProgressDialog::Trash,
        [plan, shown](OperationProgress& progress) {
            if (!moveItemsToTrash(plan, progress))
                throw OvnError(MessageTexts::writeProtected() + QStringLiteral("\r\n") + shown);
        },
        [this, shown](const OperationRun::Tally& tally) {
            // A failure has its box; the line says only what was done.
            if (tally.done() == 1)
                m_status->setStatus(TrashTexts::folderMoved(shown));
        },
        journalFor(RunHeader::Trash, side));
}

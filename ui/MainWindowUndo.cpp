// SPDX-License-Identifier: GPL-3.0-or-later
// "Letzten Lauf rückgängig machen": the pair's newest run not undone, from
// its journal, undone on the worker thread as a run of its own.
#include "base/ErrorGuard.h"
#include "base/MessageBoxes.h"
#include "base/MessagePresenter.h"
#include "fileops/FileOperations.h"
#include "journal/RunJournal.h"
#include "ui/BusyState.h"
#include "ui/MainWindow.h"
#include "ui/StatusRow.h"
#include "ui/UndoTexts.h"

#include <QCoreApplication>
#include <QFile>
#include <atomic>
#include <memory>

#ifndef Q_OS_WIN

#include "journal/RunHistory.h"
#include "journal/UndoPlanner.h"

// Offers the newest run of the shown folder pair that is not undone yet, and undoes it once the
// user agrees. Both methods read the history afresh from the pair's two folder names: one puts the
// run's text in the status row, the other checks the run, asks, and hands runCommand the work, a
// closing step and a journal. The undo is journalled as a run of its own that names the run it
// undoes. On Windows the status row gets an empty text and the undo does nothing.
void MainWindow::showRunToUndo() {
    if (!m_shownProfile) {
        m_status->showRunToUndo(QString());
        return;
    }
    const RunHistory history = RunHistory::of(QFile::encodeName(m_shownProfile->left),
                                              QFile::encodeName(m_shownProfile->right));
    const RunHistory::Run* run = history.newestNotUndone();
    m_status->showRunToUndo(run && !run->record.running ? UndoTexts::run(run->record.header)
                                                        : QString());
}

void MainWindow::undoLastRun() {
    if (m_busy->isBusy() || !m_shownProfile)
        return;
    const RunHistory history = RunHistory::of(QFile::encodeName(m_shownProfile->left),
                                              QFile::encodeName(m_shownProfile->right));
    const RunHistory::Run* newest = history.newestNotUndone();
    if (!newest) {
        MessageBoxes::showError(QCoreApplication::translate(
            "ovnmainfrm",
            "Von diesem Ordnerpaar ist kein Lauf bekannt, der sich rückgängig "
            "machen ließe.",
            "rs_kein_lauf"));
        // The history was read anew just now, so the status row may still offer a run that is
        // gone.
        showRunToUndo();
        return;
    }
    const qint64 number = newest->record.header.number;
    // An empty text means the run may be undone; any other text is the reason, shown as it is.
    if (const QString why = history.refusal(number); !why.isEmpty()) {
        MessageBoxes::showError(why);
        return;
    }
    const std::optional<RunRecord> run = history.withChanges(number);
    if (!run)
        return;
    // Shared, because the work given to runCommand needs the plan after this method's locals are
    // gone.
    auto planner = std::make_shared<UndoPlanner>(*run);
    if (MessageBoxes::showQuestion(UndoTexts::question(run->header, planner->count('+'),
                                                       planner->count('>'), planner->count('-'))) !=
        MessagePresenter::Yes)
        return;
    m_status->setStatus(QString());
    RunHeader header;
    header.started = QDateTime::currentDateTime();
    header.program = QStringLiteral("ordovin");
    header.kind = RunHeader::Undo;
    header.profile = m_shownProfile->name;
    header.left = QFile::encodeName(m_shownProfile->left);
    header.right = QFile::encodeName(m_shownProfile->right);
    header.side = run->header.side;
    header.root = run->header.root;
    // Ties the new run to the one it undoes; side and root are taken over from that run too.
    header.undoes = number;
    // Counted up in the work and read in the closing step, hence atomic and shared by both
    // lambdas.
    struct Counts {
        std::atomic<int> done{0};
        std::atomic<int> left{0};
    };
    auto counts = std::make_shared<Counts>();
    runCommand(
        OperationProgressDialog::Undo,
        [planner, counts](OperationProgress& progress) {
            // A result that is neither Done nor Left enters no count: of five items with three
            // Done and one Left, the outcome tells 3 and 1.
            undoItems(planner->plan(), progress,
                      [&](qint64, UndoResult result, const OperationFailure*) {
                          if (result == UndoResult::Done)
                              ++counts->done;
                          else if (result == UndoResult::Left)
                              ++counts->left;
                      });
        },
        [this, number, counts](const OperationRun::Tally& tally) {
            m_status->setStatus(
                UndoTexts::outcome(number, counts->done, counts->left, tally.cancelled));
        },
        std::make_shared<RunJournal>(header));
}

#else

void MainWindow::showRunToUndo() {
    m_status->showRunToUndo(QString());
}

void MainWindow::undoLastRun() {}

#endif

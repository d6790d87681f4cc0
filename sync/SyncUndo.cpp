// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncUndo.h"

#include "base/Placeholders.h"
#include "sync/Console.h"

#include <QCoreApplication>
#include <QFile>

#ifndef Q_OS_WIN

#include "fileops/FileOperations.h"
#include "journal/RunHistory.h"
#include "journal/RunJournal.h"
#include "journal/UndoPlanner.h"
#include "sync/StopRequest.h"
#include "sync/SyncLine.h"
#include "sync/SyncProgress.h"

#include <optional>

namespace {

// Lists the recorded runs of a pair of roots and undoes one of them as a run of its own.
// RunHistory supplies and vets the run, UndoPlanner turns its record into a plan, and undoItems
// works through that plan, reporting entries to a callback that counts them and, in a dry run,
// prints them. The journal has to exist before undoItems starts, because the progress object holds
// a pointer to it, and is finished after it. On Windows the listing prints nothing and succeeds,
// while an undo answers that there is nothing to undo and returns 1.
QString sideName(Side side) {
    return side == Side::Left ? QCoreApplication::translate("ordovinsync", "links", "runs_left")
                              : QCoreApplication::translate("ordovinsync", "rechts", "runs_right");
}

// What the run was: its program's command and the side it changed.
QString whatRan(const RunHeader& h) {
    // Without a default branch, a compiler that checks enum switches can point out a kind added
    // without its text; such a value would end at the empty string below.
    switch (h.kind) {
    case RunHeader::Sync:
        return fillPlaceholders(
            QCoreApplication::translate("ordovinsync", "ordovin-sync nach %s", "runs_sync"),
            {sideName(h.side)});
    case RunHeader::Copy:
        return fillPlaceholders(
            QCoreApplication::translate("ordovinsync", "Fenster: kopieren nach %s", "runs_copy"),
            {sideName(h.side)});
    case RunHeader::Trash:
        return fillPlaceholders(
            QCoreApplication::translate("ordovinsync", "Fenster: Löschen %s", "runs_trash"),
            {sideName(h.side)});
    // The undone run's number fills the first %s and the side the second: an undo of run 12 on the
    // left reads "macht Lauf 12 rückgängig, links".
    case RunHeader::Undo:
        return fillPlaceholders(
            QCoreApplication::translate("ordovinsync", "macht Lauf %s rückgängig, %s", "runs_undo"),
            {QString::number(h.undoes), sideName(h.side)});
    }
    return QString();
}

// What it did, as a dry run marks it; an undo's what it brought back.
QString counts(const RunRecord& run) {
    // An undo that neither made nor replaced a file gets the short text. With 3 restored and 1
    // trashed it reads "3 zurück, 1 in den Papierkorb"; otherwise the restored entries are
    // appended to the general text further down.
    if (run.header.kind == RunHeader::Undo && run.made == 0 && run.replaced == 0)
        return fillPlaceholders(QCoreApplication::translate("ordovinsync",
                                                            "%d zurück, %d in den Papierkorb",
                                                            "runs_undo_counts"),
                                {QString::number(run.restored), QString::number(run.trashed)});
    QString text = fillPlaceholders(
        QCoreApplication::translate("ordovinsync", "%d neu, %d ersetzt, %d in den Papierkorb",
                                    "runs_counts"),
        {QString::number(run.made), QString::number(run.replaced), QString::number(run.trashed)});
    if (run.restored > 0)
        text += fillPlaceholders(
            QCoreApplication::translate("ordovinsync", ", %d zurück", "runs_restored"),
            {QString::number(run.restored)});
    return text;
}

// The order of the tests decides: a running run has no end yet and would otherwise count as
// aborted, and an aborted run that was undone later is shown as undone. An empty result means that
// it ended normally and still stands.
QString status(const RunHistory::Run& run) {
    if (run.record.running)
        return QCoreApplication::translate("ordovinsync", "läuft noch", "runs_running");
    if (run.undone())
        return fillPlaceholders(
            run.partlyUndone
                ? QCoreApplication::translate(
                      "ordovinsync", "teilweise rückgängig gemacht (Lauf %s)", "runs_partly_undone")
                : QCoreApplication::translate("ordovinsync", "rückgängig gemacht (Lauf %s)",
                                              "runs_undone"),
            {QString::number(run.undoneBy)});
    if (!run.record.ended)
        return QCoreApplication::translate("ordovinsync", "abgebrochen", "runs_killed");
    return QString();
}

// The prefix ends in a slash, so that with root "/a" the path "/a/b" gives "b" but "/ab/c" stays
// whole. A root of "/" gets no second slash, and a path outside the root is returned unchanged.
QByteArray below(const QByteArray& path, const QByteArray& root) {
    if (path == root)
        return QByteArrayLiteral("./");
    const QByteArray prefix = root.endsWith('/') ? root : root + '/';
    return path.startsWith(prefix) ? path.mid(prefix.size()) : path;
}

} // namespace

// Only a reference to the options is kept, so they must outlive this object. The roots are stored
// as the bytes the file system uses.
SyncUndo::SyncUndo(const SyncOptions& options, const Profile& profile)
    : m_options(options), m_left(QFile::encodeName(profile.left)),
      m_right(QFile::encodeName(profile.right)) {}

int SyncUndo::listRuns() const {
    const RunHistory history = RunHistory::of(m_left, m_right, true);
    // A pair without known runs is an answer, not an error, so the code stays 0; undo() returns 1
    // in the like case.
    if (history.runs().isEmpty()) {
        Console::message(QCoreApplication::translate(
            "ordovinsync", "Von diesem Ordnerpaar ist kein Lauf bekannt, der etwas geändert hat.",
            "no_runs"));
        return 0;
    }
    for (const RunHistory::Run& run : history.runs()) {
        const RunHeader& h = run.record.header;
        QStringList fields{QString::number(h.number),
                           h.started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), whatRan(h),
                           counts(run.record)};
        // A run with nothing to remark ends after its counts, with no trailing separator.
        if (const QString s = status(run); !s.isEmpty())
            fields << s;
        Console::out((fields.join(QStringLiteral("  ")) + u'\n').toUtf8());
    }
    return 0;
}

int SyncUndo::undo() const {
    const RunHistory history = RunHistory::of(m_left, m_right);
    // An undoRun of 0 means that no number was given and takes the newest run not yet undone.
    const RunHistory::Run* chosen =
        m_options.undoRun > 0 ? history.find(m_options.undoRun) : history.newestNotUndone();
    // Only the search without a number ends here. A number that was not found goes on to
    // refusal(), which has the reason to show.
    if (!chosen && m_options.undoRun == 0) {
        Console::message(QCoreApplication::translate(
            "ordovinsync",
            "Von diesem Ordnerpaar ist kein Lauf bekannt, der sich rückgängig machen ließe.",
            "nothing_to_undo"));
        return 1;
    }
    const qint64 number = chosen ? chosen->record.header.number : m_options.undoRun;
    if (const QString why = history.refusal(number); !why.isEmpty()) {
        Console::message(why);
        return 1;
    }
    // The record can still be missing although refusal() had no objection before, so the reason is
    // asked for again after the attempt.
    const std::optional<RunRecord> run = history.withChanges(number);
    if (!run) {
        Console::message(history.refusal(number));
        return 1;
    }
    // Planner and plan must both live until undoItems returns: the callback looks entries up in
    // the planner by index, and root refers into the plan.
    UndoPlanner planner(*run);
    UndoPlan plan = planner.plan();
    plan.dryRun = m_options.dryRun;
    const QByteArray& root = plan.root;

    RunHeader header;
    header.started = QDateTime::currentDateTime();
    header.program = QStringLiteral("ordovin-sync");
    header.kind = RunHeader::Undo;
    header.profile = m_options.profile;
    header.left = m_left;
    header.right = m_right;
    // Side and root come from the run being undone, and undoes ties the new run to it, which
    // whatRan shows in later listings.
    header.side = run->header.side;
    header.root = run->header.root;
    header.undoes = number;
    // Both stay empty in a dry run, which therefore writes no journal. The journal is declared
    // before progress and so destroyed after it, which keeps the pointer given to setChangeLog
    // valid.
    std::optional<RunJournal> journal;
    std::optional<StopRequest> stop;
    SyncProgress progress(!m_options.dryRun && Console::errorIsTerminal());
    if (!m_options.dryRun) {
        journal.emplace(header);
        progress.setChangeLog(&*journal);
        stop.emplace();
    }
    int done = 0;
    int left = 0;
    int notStarted = 0;
    QStringList leftLines;
    const auto told = [&](qint64 entry, UndoResult result, const OperationFailure* why) {
        const UndoPlanner::Entry& e = planner.entries()[entry];
        SyncLine line;
        line.kind = e.mark == '-' ? SyncLine::Kind::Trash : SyncLine::Kind::Copy;
        line.mark = e.mark;
        line.folder = e.folder;
        line.relativePath = below(e.path, root);
        // The root itself already comes back as "./" and must not get a second slash.
        if (e.folder && !line.relativePath.endsWith('/'))
            line.relativePath += '/';
        switch (result) {
        case UndoResult::Done:
            ++done;
            break;
        case UndoResult::AsBefore:
        case UndoResult::NotStarted:
            // The comparison adds 1 for NotStarted and 0 for AsBefore. Entries already as before
            // are in none of the three counts, and neither result prints a line.
            notStarted += result == UndoResult::NotStarted;
            return;
        case UndoResult::Left:
            ++left;
            line.mark = SyncLine::Refused;
            line.reason = why ? why->reason : QString();
            leftLines << QFile::decodeName(line.relativePath) + QStringLiteral(" — ") + line.reason;
            break;
        }
        if (m_options.dryRun)
            Console::out(line.text());
    };
    undoItems(plan, progress, told);
    QString journalFailure;
    if (journal) {
        // A stop outranks entries left, so a stopped undo is recorded as Stopped even if some were
        // refused. The failure is read only after finish(), so that one from finishing is
        // included.
        journal->finish(StopRequest::asked() ? RunJournal::Outcome::Stopped
                        : left == 0          ? RunJournal::Outcome::Done
                                             : RunJournal::Outcome::Incomplete);
        journalFailure = journal->failure();
    }
    // Failures that name no entry: the flush at the end.
    for (const OperationFailure& f : progress.failures())
        if (f.path.isEmpty())
            leftLines << f.reason;
    // A dry run has already printed its refused entries among its lines.
    if (!m_options.dryRun && !leftLines.isEmpty()) {
        Console::List lines(
            QCoreApplication::translate("ordovinsync", "Gelassen, wie es ist:", "undo_left_head"));
        for (const QString& line : std::as_const(leftLines))
            lines.add(line);
    }
    const QString summary = fillPlaceholders(
        m_options.dryRun
            ? QCoreApplication::translate(
                  "ordovinsync",
                  "Lauf %s rückgängig machen: %s Einträge, %s blieben, wie sie sind.",
                  "undo_dry_summary")
            : QCoreApplication::translate(
                  "ordovinsync",
                  "Lauf %s rückgängig gemacht: %s Einträge, %s gelassen, wie sie sind.",
                  "undo_summary"),
        {QString::number(number), QString::number(done), QString::number(left)});
    Console::message(
        notStarted > 0 ? summary + u' ' +
                             fillPlaceholders(QCoreApplication::translate(
                                                  "ordovinsync", "%s nach dem Halt nicht begonnen.",
                                                  "undo_not_started"),
                                              {QString::number(notStarted)})
                       : summary);
    if (!journalFailure.isEmpty())
        Console::message(journalFailure);
    // Entries left already fail the run; the comparison of sizes catches failures beyond them.
    // With left at 0 and one failure from the final flush, 1 > 0 gives exit code 1.
    return left == 0 && notStarted == 0 && journalFailure.isEmpty() &&
                   !(progress.failures().size() > left)
               ? 0
               : 1;
}

#else

SyncUndo::SyncUndo(const SyncOptions& options, const Profile& profile)
    : m_options(options), m_left(QFile::encodeName(profile.left)),
      m_right(QFile::encodeName(profile.right)) {}

int SyncUndo::listRuns() const {
    return 0;
}

int SyncUndo::undo() const {
    Console::message(QCoreApplication::translate(
        "ordovinsync",
        "Von diesem Ordnerpaar ist kein Lauf bekannt, der sich rückgängig machen ließe.",
        "nothing_to_undo"));
    return 1;
}

#endif

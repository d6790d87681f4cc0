// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/CopyPlan.h"
#include "fileops/TrashPlan.h"
#include "session/PlanSink.h"
#include "sync/Spool.h"
#include "sync/SyncLine.h"
#include "sync/SyncOptions.h"
#include "sync/WaitingLines.h"

#include <QList>
#include <deque>
#include <memory>

class ConflictMemory;
class CopyStream;
class RunJournal;
class SyncProgress;
class SyncReport;

// Turns what the comparison tells (PlanSink) into the lines of a sync and
// carries it out as it comes. A dry run hands each line to the report at
// once. A real run copies each file as it is told of it (CopyStream), so the
// copies go on while the comparison reads on; each line goes to the report
// once its file is done, in the order they were told; only the lines of
// copies under way are kept in memory, the final ones behind them wait in a
// file (WaitingLines). What a mirror trashes is kept until every copy
// is done, and then moved (finish).
class SyncPlanner : public PlanSink {
public:
    SyncPlanner(const SyncOptions& options, const CopyRules& rules, SyncReport& report,
                SyncProgress& progress);
    ~SyncPlanner() override;

    void roots(const PlanRoots& roots) override;
    void unreadableFolder(Side side, const QByteArray& path, int error) override;
    void copy(const CopyItem& item, bool targetReadOnly) override;
    void conflict(const QByteArray& source, const QByteArray& target, qint64 bytes) override;
    void specialFile(const QByteArray& source) override;
    void targetOnly(const TrashItem& item) override;
    void leftovers(const QByteArray& folder) override;
    void vanished(const QByteArray& source) override;
    void emptySource(const QByteArray& source, const QByteArray& target) override;
    void targetEntries(qint64 count) override;

    // A real run: puts the last copies in place and tells them, counts the
    // files a stop kept from being started and, unless the run was stopped
    // or a mirror's guard holds it back (see mirrorHeldBack), moves what a
    // mirror found to the trash. stopped tells whether a stop was asked,
    // which then holds the trash back. A dry run tells only the guard.
    void finish(bool stopped);
    // The copy stopped on request: nothing more is started.
    bool copyStopped() const;
    // The conflicts reported by an earlier run: one met again unchanged is
    // told as such, and makes no failure.
    void setConflictMemory(ConflictMemory* memory) { m_conflictMemory = memory; }
    // The run's journal: it learns the target root, and what it holds is
    // on the disk before a line says it is done.
    void setJournal(RunJournal* journal) { m_journal = journal; }

    // A line that is refused, with its reason.
    static void refuse(SyncLine& line, const QByteArray& code, const QString& reason,
                       int error = 0);

private:
    struct Waiting {
        SyncLine line;
        bool done = false;
        bool started = true;
        qint64 linesAfter = 0; // final lines told after it, waiting in m_after
    };

    SyncLine copyLine(const CopyItem& item, bool targetReadOnly) const;
    SyncLine trashLine(const TrashItem& item) const;
    void queue(SyncLine line, bool done);
    void copied(qint64 number, const OperationFailure* failure);
    // last: the run's end, when no line waits for the journal any more.
    void tellDone(bool last = false);
    // Why a mirror moves nothing: more entries than allowed. Empty when it may move them.
    QString mirrorHeldBack() const;
    void tellHeldBackFolders();
    void trash();
    void trashBatch(const QList<TrashItem>& items);

    const SyncOptions& m_options;
    const CopyRules m_rules;
    SyncReport& m_report;
    SyncProgress& m_progress;
    PlanRoots m_roots;
    std::unique_ptr<CopyStream> m_stream;
    int m_openError = 0; // of the target root; 0 when it is open
    // Lines told and not handed on yet, from the oldest on; a copy's waits
    // for its file.
    std::deque<Waiting> m_waiting;
    qint64 m_firstWaiting = 0; // the number of m_waiting's front
    WaitingLines m_after;
    std::deque<qint64> m_copyLine; // the line of each copy under way, by its number
    qint64 m_firstCopy = 0;
    qint64 m_lines = 0;
    int m_notStarted = 0;
    Spool m_trash;              // what a mirror moves after the copies
    qint64 m_trashEntries = 0;  // what they stand for, all below counted
    qint64 m_targetEntries = 0; // that the target holds
    // Source folders that held nothing opposite target folders that held
    // entries: relative paths of both.
    QList<std::pair<QByteArray, QByteArray>> m_emptySources;
    // One text for all lines of a reason: a run may hold thousands of them.
    const QString m_conflictReason;
    const QString m_knownConflictReason;
    ConflictMemory* m_conflictMemory = nullptr;
    RunJournal* m_journal = nullptr;
    const QString m_specialReason;
};

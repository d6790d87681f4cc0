// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/PlanSink.h"
#include "shellops/CopyPlan.h"
#include "shellops/TrashPlan.h"
#include "sync/Spool.h"
#include "sync/SyncLine.h"
#include "sync/SyncOptions.h"
#include "sync/WaitingLines.h"

#include <QList>
#include <deque>
#include <memory>

class CopyStream;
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

    // A real run: puts the last copies in place and tells them, counts the
    // files a stop kept from being started and, unless the run was stopped,
    // moves what a mirror found to the trash. stopped tells whether a stop
    // was asked, which then holds the trash back.
    void finish(bool stopped);
    // The copy stopped on request: nothing more is started.
    bool copyStopped() const;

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
    void copied(qint64 number, const ShellFailure* failure);
    void tellDone();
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
    Spool m_trash; // what a mirror moves after the copies
    // One text for all lines of a reason: a run may hold thousands of them.
    const QString m_conflictReason;
    const QString m_specialReason;
};

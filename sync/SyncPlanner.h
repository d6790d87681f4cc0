// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/PlanSink.h"
#include "shellops/CopyPlan.h"
#include "shellops/TrashPlan.h"
#include "sync/SyncLine.h"
#include "sync/SyncOptions.h"

class SyncReport;

// Turns what the comparison tells (PlanSink) into the lines of a sync, and
// the copies and the trash into the plans that carry them out. A dry run
// hands each line on at once; a real run keeps them until each is done.
class SyncPlanner : public PlanSink {
public:
    // The roots and, in a dry run, every line go to report at once.
    SyncPlanner(const SyncOptions& options, SyncReport& report);

    void roots(const PlanRoots& roots) override;
    void unreadableFolder(Side side, const QByteArray& path, int error) override;
    void copy(const CopyItem& item, bool targetReadOnly) override;
    void conflict(const QByteArray& source, const QByteArray& target, qint64 bytes) override;
    void specialFile(const QByteArray& source) override;
    void targetOnly(const TrashItem& item) override;
    void leftovers(const QByteArray& folder) override;

    const PlanRoots& planRoots() const { return m_roots; }
    // The lines of a copy and of a trash, from the events of one entry.
    SyncLine copyLine(const CopyItem& item, bool targetReadOnly) const;
    SyncLine trashLine(const TrashItem& item) const;
    SyncLine unreadableLine(Side side, const QByteArray& path, int error) const;
    SyncLine conflictLine(const QByteArray& source, const QByteArray& target, qint64 bytes) const;
    SyncLine specialLine(const QByteArray& source) const;

    // A real run's: the copies and the trash to carry out, and the lines in
    // order (each copy's line at its item's index in copyLines).
    CopyPlan copyPlan;
    TrashPlan trashPlan;
    QList<SyncLine> lines;      // the copies and the refusals, in tree order
    QList<qsizetype> copyLines; // copyPlan.items[i] is lines[copyLines[i]]
    QList<SyncLine> trashLines; // trashPlan.items[i] is trashLines[i]

    // A line that is refused, with its reason.
    static void refuse(SyncLine& line, const QByteArray& code, const QString& reason,
                       int error = 0);

private:
    void tell(const SyncLine& line);

    const SyncOptions& m_options;
    SyncReport& m_report;
    PlanRoots m_roots;
};

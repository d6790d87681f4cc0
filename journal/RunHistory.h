// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/RunRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

#ifndef Q_OS_WIN

class FolderHandle;

// The runs of one pair of roots that changed something, newest first, as
// their journals tell, with what became of each: a run is undone while an
// undo of it stands (one that is not undone itself).
//
// Journals are pruned after each run of the pair: a run's goes once 20
// newer runs of the pair are kept or it is older than 90 days, but never
// the newest run not undone, nor one still running.
class RunHistory {
public:
    struct Run {
        RunRecord record;
        qint64 undoneBy = 0; // the undo that stands for it; 0: none
        bool undone() const { return undoneBy != 0; }
        bool partlyUndone = false; // that undo left entries as they were
    };

    // The runs of the pair, read from its folder (none when it has none):
    // each journal's header and end, and with counts its changes counted.
    static RunHistory of(const QByteArray& left, const QByteArray& right, bool counts = false);
    RunHistory();
    ~RunHistory();
    RunHistory(RunHistory&& other) noexcept;
    RunHistory& operator=(RunHistory&& other) noexcept;

    const QList<Run>& runs() const { return m_runs; }
    const Run* find(qint64 number) const;
    // The newest run not undone; null when there is none.
    const Run* newestNotUndone() const;

    // The run with its changes, for an undo; none when its journal is gone.
    std::optional<RunRecord> withChanges(qint64 number) const;
    // Why run number cannot be undone now (it runs, is undone, or a later
    // run that stands touched one of its entries); empty when it can.
    QString refusal(qint64 number) const;

    // Removes the old journals of the open pair folder, by the rule above.
    static void prune(FolderHandle& pair);

    static constexpr int KeptRuns = 20;
    static constexpr int KeptDays = 90;

private:
    void read();

    std::unique_ptr<FolderHandle> m_pair;
    QList<Run> m_runs;
};

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/UndoPlan.h"
#include "journal/RunRecord.h"

#include <QByteArray>
#include <QList>

#ifndef Q_OS_WIN

// Turns a run's journal into the steps that undo it (UndoPlan), newest
// change first within each kind of step: what it made or brought back goes
// to the trash, what it replaced or moved to the trash comes back, the
// folders it made go, those it removed come back, the folders get the
// times they had before it. Each entry of the run is one entry of the
// plan, with the mark a sync gives it: "-" to the trash, "+" back from
// the trash, ">" the old version back over the run's.
class UndoPlanner {
public:
    struct Entry {
        char mark = '-';
        QByteArray path; // absolute
        bool folder = false;
    };

    explicit UndoPlanner(const RunRecord& run);

    const UndoPlan& plan() const { return m_plan; }
    const QList<Entry>& entries() const { return m_entries; }
    // How many entries of each mark.
    int count(char mark) const;

private:
    UndoPlan m_plan;
    QList<Entry> m_entries;
};

#endif

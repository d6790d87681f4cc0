// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"
#include "session/PlanSink.h"
#include "session/SessionSettings.h"

#include <QStringList>
#include <memory>

class DiskPairs;
class SearchProgress;

// What a search of one side and the copy of what it selects come to, and
// what the other side holds alone, told to a PlanSink: the one walk
// (PairWalk) over the folder pairs of the disk, read folder by folder and
// let go (DiskPairs), for a run over millions of files that keeps nothing
// but what it tells.
class PlanWalk {
public:
    explicit PlanWalk(const SessionSettings& settings);
    ~PlanWalk();
    PlanWalk(const PlanWalk&) = delete;
    PlanWalk& operator=(const PlanWalk&) = delete;

    // Reads the first level of both roots. Returns the errors of the
    // file-name filter, the left side's first, as ComparisonSession::load.
    QStringList begin();
    // Compares everything below, tells sink what a copy from the side from
    // comes to and, with targetOnly, what the other side holds alone.
    // Throws OvnError for an error of the file-name filter. False when
    // progress asked to stop between two folders (what was told stands).
    bool walk(Side from, PlanSink& sink, bool targetOnly, SearchProgress* progress = nullptr);

private:
    std::unique_ptr<DiskPairs> m_disk;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shellops/CopyPlan.h"
#include "shellops/ShellProgress.h"

#include <QList>

#ifndef Q_OS_WIN

class CopyContext;

// Copies with several files in flight, for a share where every call waits
// for the server: each file goes through every step and check of a copy one
// at a time (written to its temporary, flushed, looked at again, put in
// place) on one of a few threads; what overlaps is only the waiting. The
// files are started in the items' order, and the progress is told on the
// calling thread, as with one at a time.
class ParallelCopy {
public:
    ParallelCopy(CopyContext& context, const QList<CopyItem>& items, const QList<qint64>& sizes,
                 int threads);

    // Copies the items. Returns the failures in the items' order; started
    // tells how many were started (always the first ones; -1 when no thread
    // could be had and nothing was done), cancelled whether progress asked
    // to stop.
    ShellFailures run(ShellProgress& progress, int* started, bool* cancelled);

    // How many files a share gets at a time.
    static constexpr int ThreadsForShares = 16;

private:
    CopyContext& m_context;
    const QList<CopyItem>& m_items;
    const QList<qint64>& m_sizes;
    int m_threads;
};

#endif

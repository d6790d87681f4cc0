// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"
#include "session/FolderPairSource.h"
#include "session/WalkFolder.h"
#include "session/WholeTracker.h"

#include <QByteArray>
#include <chrono>
#include <vector>

class SearchProgress;
class WalkSink;

// The one walk over folder pairs, from the roots down, depth first in tree
// order: it takes each pair from its source (the disk or the window's rows),
// decides by the rules what the pair and each of its files come to for a
// copy from one side to the other (FolderRules, FileRules, PlanItems,
// MirrorGuards) and what the other side holds alone (WholeTracker), and
// tells its sink. It holds the folder pairs on its way down, nothing else.
class PairWalk {
public:
    using Clock = std::chrono::steady_clock;
    enum class Step {
        Done,    // every folder pair was walked
        Paused,  // in slices: the time is up, or the next folder is not read yet
        Stopped, // progress asked to stop between two folders
    };
    struct Options {
        Side from = Side::Left;
        // Look for what exists on the other side alone (WalkSink::targetOnly).
        bool targetOnly = false;
        // With trash items for what it finds there (a folder with what it holds).
        bool trashItems = true;
    };

    PairWalk(FolderPairSource& source, WalkSink& sink, Options options);
    ~PairWalk();
    PairWalk(const PairWalk&) = delete;
    PairWalk& operator=(const PairWalk&) = delete;

    // Walks on until the end or until progress asks to stop between two
    // folders; in slices (until given) also until the time is up, or the next
    // folder would wait for its reading beyond it; then call again. What
    // was told stands. Throws what the source throws (OvnError for an error
    // of the file-name filter); the walk has ended then.
    Step run(SearchProgress* progress = nullptr,
             Clock::time_point until = Clock::time_point::max());
    // Opens the roots, tells them, and lets the source begin (it reads ahead
    // from then on): run does it first unless it was done.
    void begin();

private:
    struct Frame;

    bool enter(size_t at, PerSide<QByteArray> paths);
    // What the pair just opened comes to, before its rows.
    void judge(Frame& frame, const QByteArray& targetAsListed, const RowData* targetEntry);
    void file(const Frame& frame, size_t at, const PerSide<RowData>& row);
    void leave();
    void faultFound(Side side, const QByteArray& path, int error);
    std::vector<FolderIdentity> notToEnter(Side side) const;

    FolderPairSource& m_source;
    WalkSink& m_sink;
    const Options m_options;
    const Side m_to;
    WholeTracker m_whole;
    std::vector<Frame> m_stack;
    bool m_started = false;
};

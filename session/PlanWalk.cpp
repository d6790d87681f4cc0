// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/PlanWalk.h"

#include "session/DiskPairs.h"
#include "session/PairWalk.h"
#include "session/PlanTeller.h"

// Runs a PairWalk over a DiskPairs that outlives the single walk, so that what begin() reads is
// there for walk().
PlanWalk::PlanWalk(const SessionSettings& settings)
    : m_disk(std::make_unique<DiskPairs>(settings)) {}

// Defined here because unique_ptr needs the complete DiskPairs to delete it.
PlanWalk::~PlanWalk() = default;

QStringList PlanWalk::begin() {
    return m_disk->readRoots();
}

bool PlanWalk::walk(Side from, PlanSink& sink, bool targetOnly, SearchProgress* progress) {
    m_disk->setProgress(progress);
    PlanTeller teller(sink);
    PairWalk walk(*m_disk, teller, {.from = from, .targetOnly = targetOnly});
    return walk.run(progress) == PairWalk::Step::Done;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/PlanWalk.h"

#include "session/ComparisonSession.h"
#include "session/DiskPairs.h"
#include "session/PairWalk.h"
#include "session/PlanTeller.h"
#include "session/TreePairs.h"

PlanWalk::PlanWalk(const SessionSettings& settings)
    : m_disk(std::make_unique<DiskPairs>(settings)) {}

PlanWalk::~PlanWalk() = default;

QStringList PlanWalk::begin() {
    return m_disk->readRoots();
}

bool PlanWalk::walk(Side from, PlanSink& sink, bool targetOnly, SearchProgress* progress) {
    m_disk->setProgress(progress);
    PlanTeller teller(sink);
    PairWalk walk(*m_disk, teller, {from, targetOnly, true});
    return walk.run(progress) == PairWalk::Step::Done;
}

void PlanWalk::walkRows(const ComparisonSession& session, Side from, PlanSink& sink,
                        bool targetOnly) {
    TreePairs rows(session.rows(), session.records());
    PlanTeller teller(sink);
    PairWalk(rows, teller, {from, targetOnly, true}).run();
}

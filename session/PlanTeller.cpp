// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/PlanTeller.h"

// Passes what a walk reports straight on to the PlanSink, in the same order and without keeping
// any of it; a file's verdict picks the one call it becomes, or none.
void PlanTeller::file(const WalkFile& file) {
    switch (file.verdict()) {
    case FileVerdict::Copy:
        m_sink.copy(file.copyItem(), file.targetReadOnly());
        break;
    case FileVerdict::Conflict:
        m_sink.conflict(file.source(), file.counterpart(), file.entry().bytes);
        break;
    case FileVerdict::Special:
        m_sink.specialFile(file.source());
        break;
    case FileVerdict::Leave:
        break;
    }
}

void PlanTeller::targetOnly(RowPair* pair, TrashItem&& item) {
    Q_UNUSED(pair);
    m_sink.targetOnly(item);
}

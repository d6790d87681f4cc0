// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/WalkFile.h"

#include "session/PlanItems.h"

// Joins folder paths and names only on request; an empty partner name gives an empty path, so a
// bare folder never passes for a counterpart.
QByteArray WalkFile::counterpart() const {
    if (partner().name.isEmpty())
        return {};
    return m_folders[opposite(m_from)] + partner().name;
}

QByteArray WalkFile::target() const {
    return PlanItems::copyTarget(entry(), partner(), m_folders[opposite(m_from)], m_ownTarget);
}

CopyItem WalkFile::copyItem() const {
    return PlanItems::copyItem(source(), target(), entry(), partner());
}

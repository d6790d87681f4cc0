// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/MirrorGuards.h"

#include "catalogue/Catalogue.h"

#include <algorithm>

namespace MirrorGuards {

// Goes through the vanished names with compareNameKeys and stops at the first match; an empty list
// gives false.
bool vanishedThere(const std::vector<QByteArray>& vanished, const QByteArray& name) {
    return std::any_of(vanished.begin(), vanished.end(),
                       [&](const QByteArray& v) { return compareNameKeys(v, name) == 0; });
}

} // namespace MirrorGuards

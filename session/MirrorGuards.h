// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderStatus.h"

#include <QByteArray>
#include <vector>

// What keeps a mirror from taking an entry of the target side for one that
// stands there alone, when the source may only look as if it lacked it:
// the same for the window's choice of what a side holds alone and the
// unattended mirror.
namespace MirrorGuards {

// A source folder that holds no entry at all while its target folder holds
// some (targetHolds), as a medium not mounted looks: nothing below the
// target folder stands alone.
inline bool emptySource(const FolderStatus& source, bool targetHolds) {
    return source.listedNothing && targetHolds;
}
// Whether name (of an entry alone on the target side) is among the source
// names that vanished between the listing and the look at them: what they
// were is not known, so it may have been its counterpart. ASCII case aside,
// to be safe where case is ignored.
bool vanishedThere(const std::vector<QByteArray>& vanished, const QByteArray& name);

} // namespace MirrorGuards

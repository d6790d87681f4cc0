// SPDX-License-Identifier: GPL-3.0-or-later
#include "shellops/CopyPlan.h"

#include "shellops/CopyReason.h"

#include <QHash>

// Counts the sources of each target, then lists, in plan order, every item whose target has
// several.
ShellFailures sharedTargets(const QList<CopyItem>& items) {
    QHash<QByteArray, int> users;
    users.reserve(items.size());
    for (const CopyItem& item : items)
        ++users[item.target];
    ShellFailures out;
    // As many different targets as items: none is shared.
    if (users.size() == items.size())
        return out;
    for (const CopyItem& item : items)
        if (users.value(item.target) > 1)
            out.append(
                {item.source, CopyReason::sharedTarget(item.target), FailureCode::SharedTarget, 0});
    return out;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/CopyPlan.h"

#include "fileops/CopyReason.h"

#include <QHash>

// Counts how many items name each target, then reports the source of every item whose target was
// counted more than once, in the order of the items.
OperationFailures sharedTargets(const QList<CopyItem>& items) {
    QHash<QByteArray, int> users;
    users.reserve(items.size());
    for (const CopyItem& item : items)
        ++users[item.target];
    OperationFailures out;
    // As many distinct targets as items means that none repeats.
    if (users.size() == items.size())
        return out;
    for (const CopyItem& item : items)
        if (users.value(item.target) > 1)
            out.append(
                {item.source, CopyReason::sharedTarget(item.target), FailureCode::SharedTarget, 0});
    return out;
}

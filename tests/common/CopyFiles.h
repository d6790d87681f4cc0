// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/OvnError.h"
#include "fileops/FileOperations.h"

#include <sys/stat.h>

// Tests copy a few named files without building a plan by hand: each
// sources[i] goes to targets[i] as copyItems copies, replacing any existing
// target; the root is the deepest folder that holds every target and exists.
// Throws OvnError when targets is shorter than sources, before anything is
// copied.
namespace testcopy {

inline QByteArray commonExistingFolder(const QList<QByteArray>& targets) {
    QByteArray common = targets.constFirst().left(targets.constFirst().lastIndexOf('/') + 1);
    for (const QByteArray& t : targets) {
        qsizetype n = 0;
        while (n < common.size() && n < t.size() && common[n] == t[n])
            ++n;
        common.truncate(n);
    }
    common.truncate(common.lastIndexOf('/') + 1);
    while (common.size() > 1) {
        common.chop(1);
        struct stat st;
        if (::stat(common.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return common;
        common.truncate(common.lastIndexOf('/') + 1);
    }
    return QByteArrayLiteral("/");
}

} // namespace testcopy

inline bool copyFiles(const QList<QByteArray>& sources, const QList<QByteArray>& targets,
                      OperationProgress& progress = stderrOperationProgress()) {
    if (targets.size() < sources.size())
        throw OvnError(QStringLiteral("Weniger Ziele als Quellen beim Kopieren"));
    CopyPlan plan;
    plan.items.reserve(sources.size());
    for (qsizetype i = 0; i < sources.size(); ++i)
        plan.items.append({sources[i], targets[i], CopyItem::TargetPresent});
    if (!plan.items.isEmpty())
        plan.targetRoot = testcopy::commonExistingFolder(targets.first(sources.size()));
    return copyItems(plan, CopyRules{true, true}, progress);
}

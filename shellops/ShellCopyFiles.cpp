// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/OvnError.h"
#include "shellops/ShellOps.h"

#include <sys/stat.h>

namespace {

// The deepest folder that holds every target and exists now.
QByteArray commonExistingFolder(const QList<QByteArray>& targets) {
    QByteArray common = targets.constFirst().left(targets.constFirst().lastIndexOf('/') + 1);
    for (const QByteArray& t : targets) {
        qsizetype n = 0;
        while (n < common.size() && n < t.size() && common[n] == t[n])
            ++n;
        common.truncate(n);
    }
    // The comparison goes byte by byte and can stop inside a name: "/a/bc/x" and "/a/bd/y" share
    // "/a/b", which is cut back to "/a/".
    common.truncate(common.lastIndexOf('/') + 1);
    // Climbs one level per turn until a folder exists; the result has no trailing slash unless it
    // is "/".
    while (common.size() > 1) {
        common.chop(1);
        struct stat st;
        if (::stat(common.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return common;
        common.truncate(common.lastIndexOf('/') + 1);
    }
    return QByteArrayLiteral("/");
}

} // namespace

bool ShellCopyFiles(const QList<QByteArray>& sources, const QList<QByteArray>& targets,
                    ShellProgress& progress) {
    if (targets.size() < sources.size())
        throw OvnError(QStringLiteral("Weniger Ziele als Quellen beim Kopieren"));
    CopyPlan plan;
    plan.items.reserve(sources.size());
    for (qsizetype i = 0; i < sources.size(); ++i)
        plan.items.append({sources[i], targets[i], CopyItem::TargetPresent});
    // Surplus targets are left out, so they cannot pull the root further up. An empty list must
    // not get here, as constFirst needs an element.
    if (!plan.items.isEmpty())
        plan.targetRoot = commonExistingFolder(targets.first(sources.size()));
    return ShellCopyItems(plan, CopyRules{true, true}, progress);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/OvnError.h"
#include "shellops/ShellOps.h"

bool ShellCopyFiles(const QList<QByteArray>& sources, const QList<QByteArray>& targets,
                    ShellProgress& progress) {
    if (targets.size() < sources.size())
        throw OvnError(QStringLiteral("Weniger Ziele als Quellen beim Kopieren"));
    QList<CopyItem> items;
    items.reserve(sources.size());
    for (qsizetype i = 0; i < sources.size(); ++i)
        items.append({sources[i], targets[i], CopyItem::TargetPresent});
    return ShellCopyItems(items, CopyRules{true, true}, progress);
}

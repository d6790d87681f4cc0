// SPDX-License-Identifier: GPL-3.0-or-later
#include "shellops/CopyReason.h"
#include "shellops/CopyStream.h"
#include "shellops/ShellOps.h"
#include "shellops/ShellOpsWin.h"
#include "shellops/ShellProgress.h"

namespace {

std::vector<std::string> toStd(const QList<QByteArray>& paths) {
    std::vector<std::string> out;
    out.reserve(size_t(paths.size()));
    for (const QByteArray& p : paths)
        out.emplace_back(p.constData(), size_t(p.size()));
    return out;
}

} // namespace

bool ShellDeleteDir(const QByteArray& path, ShellProgress&, const QByteArray&) {
    return winshell::deleteDir(std::string(path.constData(), size_t(path.size())));
}

bool ShellCopyItems(const CopyPlan& plan, const CopyRules& rules, ShellProgress& progress) {
    const QList<CopyItem>& items = plan.items;
    if (items.isEmpty())
        return true;
    const int count = int(items.size());
    if (const ShellFailures shared = sharedTargets(items); !shared.isEmpty()) {
        progress.begin(count, 0);
        progress.finished(shared, false);
        return false;
    }
    CopyStream stream(plan.targetRoot, plan.targetRootSeen, plan.sourceRoot, rules, progress);
    // The root is never made: a missing one is a medium not mounted.
    if (const int err = stream.open()) {
        ShellFailures refused;
        for (const CopyItem& item : items)
            refused.append(CopyReason::systemFailure(FailureCode::WriteError, item.target, err));
        progress.begin(count, 0);
        progress.finished(refused, false);
        return false;
    }
    // The sizes only scale the progress; the copy looks at each file itself.
    qint64 total = 0;
    for (const CopyItem& item : items)
        total += qMax<qint64>(item.bytes, 0);
    progress.begin(count, total);
    int done = 0;
    while (done < count && stream.add(items[done], qMax<qint64>(items[done].bytes, 0)))
        ++done;
    stream.finish();
    const bool cancelled = done < count;
    progress.finished(stream.failures(), cancelled);
    return stream.failures().isEmpty() && !cancelled;
}

bool ShellTrashItems(const TrashPlan& plan, ShellProgress&) {
    std::vector<std::string> paths;
    paths.reserve(size_t(plan.items.size()));
    for (const TrashItem& item : plan.items)
        paths.emplace_back(item.path.constData(), size_t(item.path.size()));
    return winshell::deleteFiles(paths);
}

bool ShellDeleteFiles(const QList<QByteArray>& paths, ShellProgress&, const QByteArray&) {
    return winshell::deleteFiles(toStd(paths));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "shellops/ShellOps.h"
#include "shellops/ShellOpsWin.h"
#include "shellops/ShellProgress.h"

namespace {

// Hands delete, copy and trash requests to the winshell functions and returns their bool as the
// result. Paths arrive as QByteArray and are rebuilt as std::string from pointer and size, so no
// terminator is searched for. Trashing items and deleting files both end in winshell::deleteFiles.
// Progress is told only when a copy is turned away for shared targets.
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

bool ShellCopyItems(const CopyPlan& plan, const CopyRules&, ShellProgress& progress) {
    const QList<CopyItem>& items = plan.items;
    // Checked before the first winshell call, so a plan with shared targets copies nothing; begin
    // and finished are still called as a pair.
    if (const ShellFailures shared = sharedTargets(items); !shared.isEmpty()) {
        progress.begin(int(items.size()), 0);
        progress.finished(shared, false);
        return false;
    }
    std::vector<std::string> sources, targets;
    sources.reserve(size_t(items.size()));
    targets.reserve(size_t(items.size()));
    // Both lists grow in the same pass: sources[i] and targets[i] must belong to the same item.
    for (const CopyItem& item : items) {
        sources.emplace_back(item.source.constData(), size_t(item.source.size()));
        targets.emplace_back(item.target.constData(), size_t(item.target.size()));
    }
    return winshell::copyFiles(sources, targets);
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

// Runs on Windows keep no journal: there is nothing to undo.
bool ShellUndoItems(const UndoPlan& plan, ShellProgress&, const UndoTold&) {
    // A plan with any step is answered with false, and no step is tried.
    return plan.steps.isEmpty();
}

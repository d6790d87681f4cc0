// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/CopyReason.h"
#include "fileops/CopyStream.h"
#include "fileops/FileOperations.h"
#include "fileops/OperationProgress.h"
#include "fileops/WindowsRecycleBin.h"
#include "fs/LongPath.h"

#include <QCoreApplication>

namespace {

// Each path to the recycle bin, one at a time and told to progress as on
// Linux. Where the drive has none the shell would delete for good: such a
// path stays where it is and is reported.
bool moveAllToRecycleBin(const QList<QByteArray>& paths, OperationProgress& progress) {
    if (paths.isEmpty())
        return true;
    const QString noTrash =
        QCoreApplication::translate("shelltrash", "kein Papierkorb für diesen Ort", "no_trash");
    const int count = int(paths.size());
    progress.begin(count, 0);
    OperationFailures failures;
    int done = 0;
    for (; done < count; ++done) {
        if (!progress.step(done, 0, paths[done]))
            break;
        const QString path = LongPath(paths[done]);
        if (!WindowsRecycleBin::availableFor(path) || !WindowsRecycleBin::take(path))
            failures.append({paths[done], noTrash, FailureCode::NoTrash, 0});
    }
    const bool cancelled = done < count;
    progress.finished(failures, cancelled);
    return failures.isEmpty() && !cancelled;
}

} // namespace

bool moveFolderToTrash(const QByteArray& path, OperationProgress& progress, const QByteArray&) {
    return moveAllToRecycleBin({path}, progress);
}

bool copyItems(const CopyPlan& plan, const CopyRules& rules, OperationProgress& progress) {
    const QList<CopyItem>& items = plan.items;
    if (items.isEmpty())
        return true;
    const int count = int(items.size());
    if (const OperationFailures shared = sharedTargets(items); !shared.isEmpty()) {
        progress.begin(count, 0);
        progress.finished(shared, false);
        return false;
    }
    CopyStream stream(plan.targetRoot, plan.targetRootSeen, plan.sourceRoot, rules, progress);
    // The root is never made: a missing one is a medium not mounted.
    if (const int err = stream.open()) {
        OperationFailures refused;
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

bool moveFilesToTrash(const QList<QByteArray>& paths, OperationProgress& progress,
                      const QByteArray&) {
    return moveAllToRecycleBin(paths, progress);
}

// Runs on Windows keep no journal: there is nothing to undo.
bool undoItems(const UndoPlan& plan, OperationProgress&, const UndoTold&) {
    return plan.steps.isEmpty();
}

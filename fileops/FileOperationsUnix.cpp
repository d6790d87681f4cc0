// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/CopyReason.h"
#include "fileops/CopyStream.h"
#include "fileops/FileOperations.h"
#include "fileops/OperationProgress.h"
#include "fileops/TargetTree.h"
#include "fileops/XdgTrash.h"
#include "fs/FileSystem.h"

#include <QHash>
#include <algorithm>

namespace {

// Every item from first on, refused as why says (its path aside).
OperationFailures refuseFrom(const QList<CopyItem>& items, qsizetype first,
                             const OperationFailure& why) {
    OperationFailures out;
    for (qsizetype i = first; i < items.size(); ++i)
        out.append({items[i].target, why.reason, why.code, why.error});
    return out;
}

// The failures in the order of their items (a failure names the target, or
// the source where that could not be read), whatever order they came in.
void inItemOrder(OperationFailures& failures, const QList<CopyItem>& items) {
    QHash<QByteArray, qsizetype> index;
    index.reserve(items.size() * 2);
    for (qsizetype i = items.size(); i-- > 0;) {
        index.insert(items[i].target, i);
        index.insert(items[i].source, i);
    }
    std::stable_sort(failures.begin(), failures.end(),
                     [&](const OperationFailure& a, const OperationFailure& b) {
                         return index.value(a.path, items.size()) <
                                index.value(b.path, items.size());
                     });
}

OperationFailure rootGoneFailure() {
    return CopyReason::failure(FailureCode::TargetRootGone, QByteArray());
}

bool moveAllToTrash(const QList<QByteArray>& paths, OperationProgress& progress,
                    const QByteArray& root) {
    if (paths.isEmpty())
        return true;
    const int count = int(paths.size());
    progress.begin(count, 0);
    OperationFailures failures;
    ChangeLog* const log = progress.changeLog();
    int done = 0;
    for (; done < count; ++done) {
        if (!progress.step(done, 0, paths[done]))
            break;
        OperationFailure failure;
        if (!XdgTrash::moveToTrash(paths[done], &failure, root, log))
            failures.append(failure);
    }
    const bool cancelled = done < count;
    progress.finished(failures, cancelled);
    return failures.isEmpty() && !cancelled;
}

} // namespace

bool moveFolderToTrash(const QByteArray& path, OperationProgress& progress,
                       const QByteArray& root) {
    return moveAllToTrash({path}, progress, root);
}

bool moveFilesToTrash(const QList<QByteArray>& paths, OperationProgress& progress,
                      const QByteArray& root) {
    return moveAllToTrash(paths, progress, root);
}

bool copyItems(const CopyPlan& plan, const CopyRules& rules, OperationProgress& progress) {
    const QList<CopyItem>& items = plan.items;
    if (items.isEmpty()) {
        if (!plan.foldersWithLeftovers.isEmpty()) {
            TargetTree tree(plan.targetRoot, plan.targetRootSeen);
            if (tree.open() == 0)
                tree.clearLeftovers(plan.foldersWithLeftovers);
        }
        return true;
    }
    const int count = int(items.size());
    if (const OperationFailures shared = sharedTargets(items); !shared.isEmpty()) {
        progress.begin(count, 0);
        progress.finished(shared, false);
        return false;
    }
    CopyStream stream(plan.targetRoot, plan.targetRootSeen, plan.sourceRoot, rules, progress);
    stream.setFilesAtOnce(plan.filesAtOnce, plan.flushEachFile);
    // The root is never made: a missing one is a medium not mounted.
    if (const int err = stream.open()) {
        const OperationFailure why =
            err == CopyStream::NotSearched
                ? rootGoneFailure()
                : CopyReason::systemFailure(FailureCode::WriteError, QByteArray(), err);
        progress.begin(count, 0);
        progress.finished(refuseFrom(items, 0, why), false);
        return false;
    }

    QList<qint64> sizes(count, 0);
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        // The sizes only scale the progress; the copy looks at each file
        // itself (a link is copied as a link, with no content to count).
        if (items[i].bytes >= 0)
            sizes[i] = items[i].bytes;
        else if (const Result<EntryStatus> st = FileSystem::local().statusOf(items[i].source);
                 st && st->isFile())
            sizes[i] = st->size;
        total += sizes[i];
    }

    progress.begin(count, total);
    for (const QByteArray& folder : plan.foldersWithLeftovers)
        stream.clearLeftoversIn(folder);
    // A failing file does not stop the others; a cancel stops after the
    // file under way, a target root that went away at once.
    int done = 0;
    while (done < count && stream.add(items[done], sizes[done]))
        ++done;
    stream.finish();
    const bool cancelled = done < count;
    OperationFailures failures = stream.failures();
    inItemOrder(failures, items);
    progress.finished(failures, cancelled);
    return !anyFailure(failures) && !cancelled;
}

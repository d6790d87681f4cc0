// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ServerFileSystem.h"
#include "shellops/AtomicFileCopier.h"
#include "shellops/CopyContext.h"
#include "shellops/CopyReason.h"
#include "shellops/CopyTemporary.h"
#include "shellops/ParallelCopy.h"
#include "shellops/ShellOps.h"
#include "shellops/ShellProgress.h"
#include "shellops/TargetTree.h"
#include "shellops/XdgTrash.h"

#include <QHash>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies are flushed and put in place in batches of this size. A few large
// flushes cost less than many small ones of the same data (10,000 small
// files: a tenth of the whole copy); the bytes bound how long the window
// waits for one flush.
constexpr int kBatchFiles = 5000;
constexpr qint64 kBatchBytes = qint64(128) << 20;

// Every item from first on, refused as why says (its path aside).
ShellFailures refuseFrom(const QList<CopyItem>& items, qsizetype first, const ShellFailure& why) {
    ShellFailures out;
    for (qsizetype i = first; i < items.size(); ++i)
        out.append({items[i].target, why.reason, why.code, why.error});
    return out;
}

// The failures in the order of their items (a failure names the target, or
// the source where that could not be read), whatever order they came in.
void inItemOrder(ShellFailures& failures, const QList<CopyItem>& items) {
    QHash<QByteArray, qsizetype> index;
    index.reserve(items.size() * 2);
    for (qsizetype i = items.size(); i-- > 0;) {
        index.insert(items[i].target, i);
        index.insert(items[i].source, i);
    }
    std::stable_sort(
        failures.begin(), failures.end(), [&](const ShellFailure& a, const ShellFailure& b) {
            return index.value(a.path, items.size()) < index.value(b.path, items.size());
        });
}

ShellFailure rootGoneFailure() {
    return CopyReason::failure(FailureCode::TargetRootGone, QByteArray());
}

// Leftovers of killed copies in folders no file of this copy goes to.
void clearLeftovers(const TargetTree& tree, const QList<QByteArray>& folders) {
    for (const QByteArray& folder : folders) {
        QByteArray rel;
        if (folder != tree.root() && !tree.relativeOf(folder, &rel))
            continue;
        const int fd = tree.find(rel);
        if (fd < 0)
            continue;
        CopyTemporary::removeAbandoned(fd);
        ::close(fd);
    }
}

bool moveAllToTrash(const QList<QByteArray>& paths, ShellProgress& progress,
                    const QByteArray& root) {
    if (paths.isEmpty())
        return true;
    const int count = int(paths.size());
    progress.begin(count, 0);
    ShellFailures failures;
    int done = 0;
    for (; done < count; ++done) {
        if (!progress.step(done, 0, paths[done]))
            break;
        ShellFailure failure;
        if (!XdgTrash::moveToTrash(paths[done], &failure, root))
            failures.append(failure);
    }
    const bool cancelled = done < count;
    progress.finished(failures, cancelled);
    return failures.isEmpty() && !cancelled;
}

} // namespace

bool ShellDeleteDir(const QByteArray& path, ShellProgress& progress, const QByteArray& root) {
    return moveAllToTrash({path}, progress, root);
}

bool ShellDeleteFiles(const QList<QByteArray>& paths, ShellProgress& progress,
                      const QByteArray& root) {
    return moveAllToTrash(paths, progress, root);
}

bool ShellCopyItems(const CopyPlan& plan, const CopyRules& rules, ShellProgress& progress) {
    const QList<CopyItem>& items = plan.items;
    TargetTree tree(plan.targetRoot, plan.targetRootSeen);
    if (items.isEmpty()) {
        if (!plan.foldersWithLeftovers.isEmpty() && tree.open() == 0)
            clearLeftovers(tree, plan.foldersWithLeftovers);
        return true;
    }
    const int count = int(items.size());
    if (const ShellFailures shared = sharedTargets(items); !shared.isEmpty()) {
        progress.begin(count, 0);
        progress.finished(shared, false);
        return false;
    }
    // The root is never made: a missing one is a medium not mounted.
    if (const int err = tree.open()) {
        const ShellFailure why =
            err == TargetTree::NotSearched
                ? rootGoneFailure()
                : CopyReason::systemFailure(FailureCode::WriteError, QByteArray(), err);
        progress.begin(count, 0);
        progress.finished(refuseFrom(items, 0, why), false);
        return false;
    }

    QList<qint64> sizes(count, 0);
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        // The sizes only scale the progress; the copy looks at each file itself.
        struct stat st;
        if (items[i].bytes >= 0)
            sizes[i] = items[i].bytes;
        else if (::stat(items[i].source.constData(), &st) == 0 && S_ISREG(st.st_mode))
            sizes[i] = st.st_size;
        total += sizes[i];
    }

    progress.begin(count, total);
    CopyContext context(rules, tree, plan.sourceRoot);
    // On a share every call waits for the server: several files at a time.
    int atOnce = plan.filesAtOnce;
    if (atOnce == 0)
        atOnce = OnServerFileSystem(plan.targetRoot) ||
                         (!plan.sourceRoot.isEmpty() && OnServerFileSystem(plan.sourceRoot))
                     ? ParallelCopy::ThreadsForShares
                     : 1;
    if (atOnce > 1) {
        ParallelCopy parallel(context, items, sizes, atOnce);
        int started = 0;
        bool cancelled = false;
        ShellFailures failures = parallel.run(progress, &started, &cancelled);
        if (started >= 0) {
            if (context.rootGone) {
                failures.append(refuseFrom(items, started, rootGoneFailure()));
            } else {
                clearLeftovers(tree, plan.foldersWithLeftovers);
                tree.restoreFolderTimes();
            }
            const bool stopped = cancelled && started < count;
            inItemOrder(failures, items);
            progress.finished(failures, stopped);
            return failures.isEmpty() && !stopped;
        }
    }
    ShellFailures failures;
    qint64 bytesDone = 0;
    bool cancelAsked = false;
    int done = 0;
    int current = 0;
    AtomicFileCopier copier(context, [&](qint64 bytesOfFile) {
        const qint64 inFile = qMin(bytesOfFile, sizes[current]);
        if (!progress.step(current, bytesDone + inFile, items[current].source))
            cancelAsked = true;
    });
    const int batchFiles = qMin(kBatchFiles, copier.pendingLimit());
    // A failing file does not stop the others; a cancel stops after the
    // file under way, a target root that went away at once.
    bool rootGone = false;
    for (; done < count && !cancelAsked; ++done) {
        current = done;
        if (!progress.step(done, bytesDone, items[done].source))
            break;
        ShellFailure failure;
        if (!copier.prepare(items[done], &failure))
            failures.append(failure);
        bytesDone += sizes[done];
        if (copier.rootGone()) {
            failures.append(refuseFrom(items, done + 1, rootGoneFailure()));
            rootGone = true;
            done = count;
            break;
        }
        if (copier.pendingFiles() >= batchFiles || copier.pendingBytes() >= kBatchBytes)
            copier.commitLater(&failures);
    }
    copier.commit(&failures);
    if (!rootGone && !copier.rootGone()) {
        clearLeftovers(tree, plan.foldersWithLeftovers);
        tree.restoreFolderTimes();
    }
    const bool cancelled = done < count;
    inItemOrder(failures, items);
    progress.finished(failures, cancelled);
    return failures.isEmpty() && !cancelled;
}

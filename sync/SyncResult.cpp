// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncResult.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

// Files are tied to failures by path through two hashes, so each lookup stays cheap in a large
// plan. files must stand in the order the copy worked through them, since started is a count from
// the front. If a path occurs twice, the later insert wins and its index gets the failure.
void SyncResult::takeCopyOutcome(int started, const ShellFailures& failures, bool stopped) {
    QHash<QByteArray, qsizetype> byTarget;
    QHash<QByteArray, qsizetype> bySource;
    for (qsizetype i = 0; i < files.size(); ++i) {
        byTarget.insert(files[i].target, i);
        bySource.insert(files[i].source, i);
    }
    // A failure names the target, or the source when that could not be read.
    for (const ShellFailure& f : failures) {
        // Indexes begin at 0, so -1 can stand for a path that is not in the plan.
        qsizetype i = byTarget.value(f.path, -1);
        if (i < 0)
            i = bySource.value(f.path, -1);
        if (i < 0) {
            otherFailures << QFile::decodeName(f.path) + QStringLiteral(": ") + f.reason;
            continue;
        }
        QString& reason = files[i].reason;
        // One file can fail more than once: reasons "a" and "b" become "a; b".
        reason = reason.isEmpty() ? f.reason : reason + QStringLiteral("; ") + f.reason;
    }
    // The third argument of translate() tells translators the context and is not shown.
    const QString notStarted =
        stopped ? QCoreApplication::translate("ordovinsync", "abgebrochen", "stopped")
                : QCoreApplication::translate("ordovinsync", "nicht begonnen", "not_started");
    for (qsizetype i = 0; i < files.size(); ++i) {
        SyncFile& f = files[i];
        // With started 3 of 5 files, indexes 3 and 4 get this text, unless a failure already gave
        // them a reason.
        if (i >= started && f.reason.isEmpty())
            f.reason = notStarted;
        // An empty reason means success, so this must follow the loop over the failures.
        f.copied = f.reason.isEmpty();
    }
}

// Works like takeCopyOutcome, but with one path per entry, and a second failure of an entry
// replaces the first reason.
void SyncResult::takeTrashOutcome(int started, const ShellFailures& failures) {
    QHash<QByteArray, qsizetype> byPath;
    for (qsizetype i = 0; i < trash.size(); ++i)
        byPath.insert(trash[i].path, i);
    for (const ShellFailure& f : failures) {
        const qsizetype i = byPath.value(f.path, -1);
        if (i < 0) {
            otherFailures << QFile::decodeName(f.path) + QStringLiteral(": ") + f.reason;
            continue;
        }
        trash[i].reason = f.reason;
    }
    const QString notDone =
        QCoreApplication::translate("ordovinsync", "nicht begonnen", "not_started");
    for (qsizetype i = 0; i < trash.size(); ++i) {
        SyncTrash& t = trash[i];
        if (i >= started && t.reason.isEmpty())
            t.reason = notDone;
        t.trashed = t.reason.isEmpty();
    }
}

qint64 SyncResult::plannedBytes() const {
    qint64 sum = 0;
    for (const SyncFile& f : files)
        sum += f.bytes;
    return sum;
}

int SyncResult::copiedFiles() const {
    int n = 0;
    for (const SyncFile& f : files)
        n += f.copied;
    return n;
}

qint64 SyncResult::copiedBytes() const {
    qint64 sum = 0;
    for (const SyncFile& f : files)
        if (f.copied)
            sum += f.bytes;
    return sum;
}

int SyncResult::notCopiedFiles() const {
    // A dry run copies nothing; without this case its whole plan would count as not copied and
    // turn the exit code to 1.
    return dryRun ? 0 : int(files.size()) - copiedFiles();
}

int SyncResult::trashedEntries() const {
    int n = 0;
    for (const SyncTrash& t : trash)
        n += t.trashed;
    return n;
}

int SyncResult::notTrashedEntries() const {
    return dryRun ? 0 : int(trash.size()) - trashedEntries();
}

int SyncResult::exitCode() const {
    // Refusals, unreadable folders and conflicts count in a dry run too; specialFiles has no part
    // in the result.
    const bool incomplete = !refusal.isEmpty() || !unreadable.isEmpty() ||
                            !otherFailures.isEmpty() || !conflicts.isEmpty() || stopAsked ||
                            notCopiedFiles() > 0 || notTrashedEntries() > 0;
    return incomplete ? 1 : 0;
}

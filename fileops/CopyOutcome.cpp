// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/CopyOutcome.h"

#include <QSet>

CopyOutcome::CopyOutcome(const CopyPlan& plan, OperationProgress& watcher)
    : m_plan(plan), m_watcher(watcher) {}

void CopyOutcome::begin(int files, qint64 bytes) {
    m_clock.start();
    m_watcher.begin(files, bytes);
}

bool CopyOutcome::step(int filesDone, qint64 bytesDone, const QByteArray& current) {
    // A step that cancels starts no file; one for a file under way starts none.
    const bool go = m_watcher.step(filesDone, bytesDone, current);
    if (go)
        m_started = qMax(m_started, filesDone + 1);
    return go;
}

void CopyOutcome::finished(const OperationFailures& failures, bool cancelled) {
    m_elapsedMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    m_failures = failures;
    m_cancelled = cancelled;
    m_known = true;
    // A failure names the target, or the source where that could not be read.
    QSet<QByteArray> failed;
    m_linksNotHeld = 0;
    for (const OperationFailure& f : failures) {
        failed.insert(f.path);
        m_linksNotHeld += f.code == FailureCode::LinkNotHeld;
    }
    m_copiedFiles = 0;
    m_copiedBytes = 0;
    const qsizetype started = qMin<qsizetype>(m_started, m_plan.items.size());
    for (qsizetype i = 0; i < started; ++i) {
        const CopyItem& item = m_plan.items[i];
        if (failed.contains(item.target) || failed.contains(item.source))
            continue;
        ++m_copiedFiles;
        m_copiedBytes += qMax<qint64>(0, item.bytes);
    }
    m_watcher.finished(failures, cancelled);
}

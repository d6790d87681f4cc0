// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/CopyPlan.h"
#include "fileops/OperationProgress.h"

#include <QElapsedTimer>

// What a copy of a plan came to: how many of its files arrived, with how
// many bytes, in how long. It watches the copy as its OperationProgress and
// passes every call on to watcher, which shows the copy.
class CopyOutcome : public OperationProgress {
public:
    CopyOutcome(const CopyPlan& plan, OperationProgress& watcher);

    void begin(int files, qint64 bytes) override;
    bool step(int filesDone, qint64 bytesDone, const QByteArray& current) override;
    void finished(const OperationFailures& failures, bool cancelled) override;
    ChangeLog* changeLog() override { return m_watcher.changeLog(); }

    // Whether the copy told its end (the shell of Windows tells nothing).
    bool known() const { return m_known; }
    int plannedFiles() const { return int(m_plan.items.size()); }
    int copiedFiles() const { return m_copiedFiles; }
    // The sizes of the files that arrived, as the plan knows them.
    qint64 copiedBytes() const { return m_copiedBytes; }
    // The links the target's file system could not hold (no failure).
    int linksNotHeld() const { return m_linksNotHeld; }
    bool cancelled() const { return m_cancelled; }
    const OperationFailures& failures() const { return m_failures; }
    qint64 elapsedMs() const { return m_elapsedMs; }

private:
    const CopyPlan& m_plan;
    OperationProgress& m_watcher;
    QElapsedTimer m_clock;
    int m_started = 0; // the files the copy went on to, in plan order
    int m_copiedFiles = 0;
    int m_linksNotHeld = 0;
    qint64 m_copiedBytes = 0;
    qint64 m_elapsedMs = 0;
    OperationFailures m_failures;
    bool m_cancelled = false;
    bool m_known = false;
};

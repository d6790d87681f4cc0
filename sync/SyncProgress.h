// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/OperationProgress.h"
#include "fileops/TransferRate.h"
#include "session/SearchProgress.h"

#include <QElapsedTimer>
#include <QString>

// Watches the comparison, the copy and the trash of one sync. On a terminal
// it shows how far they are on one line of standard error, as rsync's
// --info=progress2 does: the bytes copied, the rate and, once the
// comparison has ended and so the plan is known, the share of the planned
// bytes and the time left; otherwise (a log, a pipe) it shows nothing. It
// keeps what the trash reports, and stops the copy when a StopRequest was
// asked (and, once stopWhenAsked, the comparison too).
class SyncProgress final : public SearchProgress, public OperationProgress {
public:
    explicit SyncProgress(bool show);

    void foldersRead(int count) override;
    bool cancelled() override;
    // From now on a StopRequest asked ends the comparison between two folders.
    void stopWhenAsked() { m_stopWhenAsked = true; }

    // A file handed to the copy, with its size: the plan so far.
    void planned(qint64 bytes);
    // The comparison has ended: what was planned is the whole plan.
    void planKnown();
    // The mirror moves this many entries to the trash, a batch at a time.
    void trashPlanned(qint64 entries);

    void begin(int files, qint64 bytes) override;
    bool step(int filesDone, qint64 bytesDone, const QByteArray& current) override;
    void finished(const OperationFailures& failures, bool cancelled) override;
    // Where the copy and the trash write down their changes (the run's journal).
    ChangeLog* changeLog() override { return m_changeLog; }
    void setChangeLog(ChangeLog* log) { m_changeLog = log; }

    // The failures of the trash (or of a copy of a whole list), as it
    // reported them at its end.
    const OperationFailures& failures() const { return m_failures; }
    // The files the copy started, from the first on: the others were not copied.
    int filesStarted() const { return m_started; }
    // True when the copy ended early because a stop was asked.
    bool stopped() const { return m_stopped; }

    // The line of a copy: bytes done, the rate, and where the plan is known
    // (planned > 0 files) the share done and the time left (-1: not known yet).
    static QString copyLine(qint64 bytesDone, double bytesPerSecond, int filesDone, int folders,
                            int plannedFiles, qint64 plannedBytes, qint64 msLeft);

private:
    bool due();
    void show();

    bool m_show;
    QElapsedTimer m_clock;
    qint64 m_lastShown = -1;
    int m_folders = 0;
    int m_files = -1; // of a whole list; -1 while files come one by one
    int m_done = 0;
    qint64 m_bytesDone = 0;
    bool m_stopWhenAsked = false;
    qint64 m_bytes = 0;
    int m_started = 0;
    bool m_stopped = false;
    OperationFailures m_failures;
    int m_plannedFiles = 0;
    qint64 m_plannedBytes = 0;
    bool m_planKnown = false;
    TransferRate m_rate;
    qint64 m_trashTotal = -1; // while the mirror's trash runs
    qint64 m_trashBefore = 0; // moved by the batches before
    ChangeLog* m_changeLog = nullptr;
};

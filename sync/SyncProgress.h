// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/ComparisonSession.h"
#include "shellops/ShellProgress.h"

#include <QElapsedTimer>

// Watches the search and the copy of one sync. On a terminal it shows how
// far they are on one line of standard error; otherwise it shows nothing.
// It keeps what the copy reports, and stops the copy when a StopRequest
// was asked.
class SyncProgress final : public SearchProgress, public ShellProgress {
public:
    explicit SyncProgress(bool show);

    void foldersRead(int count) override;

    void begin(int files, qint64 bytes) override;
    bool step(int filesDone, qint64 bytesDone, const QByteArray& current) override;
    void finished(const ShellFailures& failures, bool cancelled) override;

    // The copy's failures, as it reported them at its end.
    const ShellFailures& failures() const { return m_failures; }
    // The files the copy started, from the first on: the others were not copied.
    int filesStarted() const { return m_started; }
    // True when the copy ended early because a stop was asked.
    bool stopped() const { return m_stopped; }

private:
    bool due();

    bool m_show;
    QElapsedTimer m_clock;
    qint64 m_lastShown = -1;
    int m_files = 0;
    qint64 m_bytes = 0;
    int m_started = 0;
    bool m_stopped = false;
    ShellFailures m_failures;
};

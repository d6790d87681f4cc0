// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/SearchProgress.h"
#include "shellops/ShellProgress.h"

#include <QElapsedTimer>

// Watches the comparison, the copy and the trash of one sync. On a terminal
// it shows how far they are on one line of standard error; otherwise it
// shows nothing. It keeps what the trash reports, and stops the copy when a
// StopRequest was asked (and, once stopWhenAsked, the comparison too).
class SyncProgress final : public SearchProgress, public ShellProgress {
public:
    explicit SyncProgress(bool show);

    void foldersRead(int count) override;
    bool cancelled() override;
    // From now on a StopRequest asked ends the comparison between two folders.
    void stopWhenAsked() { m_stopWhenAsked = true; }

    void begin(int files, qint64 bytes) override;
    bool step(int filesDone, qint64 bytesDone, const QByteArray& current) override;
    void finished(const ShellFailures& failures, bool cancelled) override;

    // The failures of the trash (or of a copy of a whole list), as it
    // reported them at its end.
    const ShellFailures& failures() const { return m_failures; }
    // The files the copy started, from the first on: the others were not copied.
    int filesStarted() const { return m_started; }
    // True when the copy ended early because a stop was asked.
    bool stopped() const { return m_stopped; }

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
    ShellFailures m_failures;
};

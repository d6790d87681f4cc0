// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The file --log-file names: each run appends a line with its date, time and
// profile, one line per copied, trashed or refused file with its mark, and
// a summary. Made readable by its owner alone where it is new (it names
// files); written in chunks, each appended whole.
class SyncLog {
public:
    SyncLog() = default;
    ~SyncLog();
    SyncLog(const SyncLog&) = delete;
    SyncLog& operator=(const SyncLog&) = delete;

    // Opens path for appending, making it where missing. An empty text, or
    // why it cannot be opened.
    QString open(const QString& path);
    bool isOpen() const { return m_fd >= 0; }
    // A line of the program's own (date and time in front).
    void note(const QString& text);
    // A line as it is (a file's: its name need not be valid UTF-8).
    void line(const QByteArray& bytes);
    // Writes what is kept; the first failure is kept for the end.
    void flush();
    // Why a write failed; empty while none did.
    const QString& failure() const { return m_failure; }

private:
    int m_fd = -1;
    QByteArray m_pending;
    QString m_failure;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/AppendFile.h"

#include <QByteArray>
#include <QString>

// The file --log-file names: each run appends a line with its date, time and
// profile, one line per copied, trashed or refused file with its mark, and
// a summary; every line begins with the run's id in brackets, so that runs
// appending to one file at the same time can be told apart. Written in
// chunks, each appended whole.
class SyncLog {
public:
    explicit SyncLog(const QByteArray& runId) : m_runId('[' + runId + "] ") {}
    ~SyncLog();
    SyncLog(const SyncLog&) = delete;
    SyncLog& operator=(const SyncLog&) = delete;

    // Opens path for appending: a regular file of the running user, or a
    // new one readable by its owner alone. A link (not followed), another
    // user's file, a FIFO (never waited for), a device or a folder is not
    // opened. An empty text, or why not.
    QString open(const QString& path);
    bool isOpen() const { return m_file.isOpen(); }
    // A line of the program's own (date and time in front).
    void note(const QString& text);
    // Lines as they are, each ended by a line break (a file's: its name need
    // not be valid UTF-8).
    void line(const QByteArray& bytes);
    // Writes what is kept; the first failure is kept for the end.
    void flush();
    // Why a write failed; empty while none did.
    const QString& failure() const { return m_failure; }

private:
    const QByteArray m_runId;
    AppendFile m_file;
    QByteArray m_pending;
    QString m_failure;
};

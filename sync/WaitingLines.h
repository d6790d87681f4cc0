// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sync/SyncLine.h"

#include <QTemporaryFile>
#include <deque>
#include <memory>

// Lines that are final but wait for their turn: a copy told before them is
// still under way. Kept in a temporary file in the order pushed, each read
// back once (a run may refuse hundreds of thousands of files behind one
// copy); in memory where no file can be had.
class WaitingLines {
public:
    WaitingLines() = default;
    WaitingLines(const WaitingLines&) = delete;
    WaitingLines& operator=(const WaitingLines&) = delete;

    void push(const SyncLine& line);
    // The oldest line; only while some are waiting.
    SyncLine pop();
    bool isEmpty() const { return m_count == 0; }

private:
    bool useFile();

    std::unique_ptr<QTemporaryFile> m_file;
    bool m_fileFailed = false;
    bool m_writing = true; // where the file stands: at its end, or where reading goes on
    qint64 m_readAt = 0;
    qint64 m_count = 0;
    std::deque<SyncLine> m_memory; // where no file could be had
};

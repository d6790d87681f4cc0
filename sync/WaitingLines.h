// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sync/SyncLine.h"

#include <QByteArray>
#include <deque>
#include <memory>

class FileHandle;

// Lines that are final but wait for their turn: a copy told before them is
// still under way. Kept in a temporary file in the order pushed, each read
// back once (a run may refuse hundreds of thousands of files behind one
// copy); in memory where no file can be had.
class WaitingLines {
public:
    WaitingLines();
    ~WaitingLines();
    WaitingLines(const WaitingLines&) = delete;
    WaitingLines& operator=(const WaitingLines&) = delete;

    void push(const SyncLine& line);
    // The oldest line; only while some are waiting.
    SyncLine pop();
    bool isEmpty() const { return m_count == 0; }

private:
    bool useFile();
    // Writes the lines waiting in m_unwritten; where that fails they go to memory.
    void writeOut();
    // The bytes at offset of the file into m_read; false where they cannot be read.
    bool readFile(qint64 offset, qint64 size, QByteArray* into);

    std::unique_ptr<FileHandle> m_file;
    bool m_fileFailed = false;
    QByteArray m_unwritten;                // framed lines for the file's end
    std::deque<SyncLine> m_unwrittenLines; // the same, should the write fail
    qint64 m_fileEnd = 0;
    qint64 m_readAt = 0;
    QByteArray m_read; // a piece of the file read ahead, from m_readFrom
    qint64 m_readFrom = 0;
    qint64 m_count = 0;
    std::deque<SyncLine> m_memory; // where no file could be had
};

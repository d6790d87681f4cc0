// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/WaitingLines.h"

#include "fs/FileSystem.h"
#include "fs/ScratchFile.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace {

// Queues report lines in a scratch file, or in memory where that fails, and hands them back in
// order. push() serialises a line behind its length into a buffer that writeOut() appends to the
// file in chunks; pop() flushes that buffer, then reads the file before it turns to memory. Lines
// in memory are thus newer than those in the file, and push() keeps to memory until it is empty.
QDataStream& operator<<(QDataStream& out, const SyncLine& line) {
    return out << quint8(line.kind) << qint8(line.mark) << line.relativePath << line.source
               << line.target << line.bytes << line.folder << quint8(line.side) << line.code
               << line.reason << qint32(line.error);
}

// Order and integer widths must mirror operator<<, or the fields after the difference are misread.
QDataStream& operator>>(QDataStream& in, SyncLine& line) {
    quint8 kind = 0, side = 0;
    qint8 mark = 0;
    qint32 error = 0;
    in >> kind >> mark >> line.relativePath >> line.source >> line.target >> line.bytes >>
        line.folder >> side >> line.code >> line.reason >> error;
    line.kind = SyncLine::Kind(kind);
    line.mark = char(mark);
    line.side = Side(side);
    line.error = error;
    return in;
}

} // namespace

constexpr qsizetype kChunk = 64 * 1024;
constexpr qsizetype kFrame = 4; // each line's length before it

WaitingLines::WaitingLines() = default;
WaitingLines::~WaitingLines() = default;

bool WaitingLines::useFile() {
    // An open file is used again even after a failed write set m_fileFailed; the flag keeps a
    // failed opening from being tried anew.
    if (m_file)
        return true;
    if (m_fileFailed)
        return false;
    Result<std::unique_ptr<FileHandle>> file = ScratchFile::open(FileSystem::local());
    if (!file) {
        m_fileFailed = true;
        return false;
    }
    m_file = std::move(*file);
    return true;
}

void WaitingLines::writeOut() {
    if (m_unwritten.isEmpty())
        return;
    if (m_file->writeAt(m_fileEnd, m_unwritten.constData(), m_unwritten.size())) {
        // The end moves only after a full write, so bytes of a failed one are not read as lines.
        m_fileEnd += m_unwritten.size();
        m_unwrittenLines.clear();
    } else {
        // A full disk: what the file holds is read first, the rest is kept here.
        m_fileFailed = true;
        for (SyncLine& line : m_unwrittenLines)
            m_memory.push_back(std::move(line));
        m_unwrittenLines.clear();
    }
    m_unwritten.clear();
}

bool WaitingLines::readFile(qint64 offset, qint64 size, QByteArray* into) {
    if (offset < m_readFrom || offset + size > m_readFrom + m_read.size()) {
        // Reads ahead up to a chunk but not past the end: for a 4-byte frame in a file of 200
        // bytes, want is 200, and the line itself then comes from the buffer.
        const qint64 want = qMin(qMax<qint64>(size, kChunk), m_fileEnd - offset);
        m_read.resize(qsizetype(want));
        m_readFrom = offset;
        for (qint64 done = 0; done < want;) {
            const Result<qint64> n =
                m_file->readAt(offset + done, m_read.data() + done, want - done);
            if (!n || *n <= 0) {
                m_read.clear();
                return false;
            }
            done += *n;
        }
        if (want < size)
            return false;
    }
    *into = m_read.mid(qsizetype(offset - m_readFrom), qsizetype(size));
    return true;
}

void WaitingLines::push(const SyncLine& line) {
    ++m_count;
    // Once in memory, the rest follows there: the order stays.
    if (m_memory.empty() && useFile()) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << line;
        char frame[kFrame];
        qToLittleEndian(quint32(bytes.size()), frame);
        m_unwritten.append(frame, kFrame).append(bytes);
        m_unwrittenLines.push_back(line);
        if (m_unwritten.size() >= kChunk)
            writeOut();
        return;
    }
    m_memory.push_back(line);
}

SyncLine WaitingLines::pop() {
    SyncLine line;
    --m_count;
    // Buffered lines have to reach the file, or memory, before the oldest is looked for.
    if (m_file)
        writeOut();
    if (m_file && m_readAt < m_fileEnd) {
        QByteArray frame;
        QByteArray bytes;
        if (readFile(m_readAt, kFrame, &frame) &&
            readFile(m_readAt + kFrame, qFromLittleEndian<quint32>(frame.constData()), &bytes)) {
            QDataStream in(bytes);
            in >> line;
            m_readAt += kFrame + bytes.size();
        } else {
            // Unreadable: the lines the file still holds come back empty.
            m_readAt = m_fileEnd;
        }
        // All read: the file starts again from nothing.
        if (m_readAt >= m_fileEnd && m_memory.empty() && !m_fileFailed) {
            (void)m_file->resize(0);
            // Offsets and read buffer are reset together; a kept buffer would answer offset 0 with
            // old lines.
            m_fileEnd = m_readAt = 0;
            m_read.clear();
            m_readFrom = 0;
        }
        return line;
    }
    // Past the end where the file could not be read.
    if (m_memory.empty())
        return line;
    line = std::move(m_memory.front());
    m_memory.pop_front();
    return line;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/WaitingLines.h"

#include <QDataStream>
#include <QDir>

namespace {

QDataStream& operator<<(QDataStream& out, const SyncLine& line) {
    return out << quint8(line.kind) << qint8(line.mark) << line.relativePath << line.source
               << line.target << line.bytes << line.folder << quint8(line.side) << line.code
               << line.reason << qint32(line.error);
}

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

bool WaitingLines::useFile() {
    if (m_file)
        return true;
    if (m_fileFailed)
        return false;
    auto file =
        std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/ordovin-sync-XXXXXX"));
    if (!file->open()) {
        m_fileFailed = true;
        return false;
    }
    m_file = std::move(file);
    return true;
}

void WaitingLines::push(const SyncLine& line) {
    ++m_count;
    // Once in memory, the rest follows there: the order stays.
    if (m_memory.empty() && useFile()) {
        if (!m_writing) {
            m_file->seek(m_file->size());
            m_writing = true;
        }
        QDataStream out(m_file.get());
        out << line;
        if (out.status() == QDataStream::Ok)
            return;
        // A full disk: what the file holds is read first, the rest is kept here.
        m_fileFailed = true;
    }
    m_memory.push_back(line);
}

SyncLine WaitingLines::pop() {
    SyncLine line;
    --m_count;
    if (m_file && m_readAt < m_file->size()) {
        if (m_writing) {
            m_file->flush();
            m_file->seek(m_readAt);
            m_writing = false;
        }
        QDataStream in(m_file.get());
        in >> line;
        m_readAt = m_file->pos();
        // All read: the file starts again from nothing.
        if (m_readAt >= m_file->size() && m_memory.empty() && !m_fileFailed) {
            m_file->resize(0);
            m_file->seek(0);
            m_readAt = 0;
            m_writing = true;
        }
        return line;
    }
    line = std::move(m_memory.front());
    m_memory.pop_front();
    return line;
}

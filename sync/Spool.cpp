// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/Spool.h"

#include "options/PascalFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>
#include <QtEndian>

namespace {

// Written a buffer at a time: few calls, and a failing one loses nothing
// that is not still in memory.
constexpr qsizetype kBufferBytes = 64 * 1024;
constexpr qsizetype kFrame = 4; // each record's length before it

// A temporary file whose reads and writes go straight to the system, so
// that each failure is seen where it happens.
class DirectFile : public QTemporaryFile {
public:
    using QTemporaryFile::QTemporaryFile;
    bool openDirect() { return open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
};

} // namespace

Spool::Spool() = default;
Spool::~Spool() = default;

bool Spool::openFile() {
    if (m_file)
        return true;
    if (m_fileFailed)
        return false;
    auto file =
        std::make_unique<DirectFile>(QDir::tempPath() + QStringLiteral("/ordovin-sync-XXXXXX"));
    if (!file->openDirect()) {
        // No file at all: the records stay in memory, as many as they are.
        m_fileFailed = true;
        return false;
    }
    m_file = std::move(file);
    return true;
}

void Spool::failed(bool reading, const QString& reason) {
    if (!m_failure.isEmpty())
        return;
    m_readFailed = reading;
    m_failure = PascalFormat(
        reading ? QCoreApplication::translate("ordovinsync",
                                              "Die temporäre Datei in „%s“ ließ sich nicht lesen: "
                                              "%s",
                                              "spool_read_failed")
                : QCoreApplication::translate("ordovinsync",
                                              "Die temporäre Datei in „%s“ ließ sich nicht "
                                              "schreiben: %s",
                                              "spool_write_failed"),
        {QDir::toNativeSeparators(QDir::tempPath()), reason});
}

void Spool::append(const QByteArray& record) {
    ++m_count;
    if (m_fileFailed || !openFile()) {
        m_memory.append(record);
        return;
    }
    char frame[kFrame];
    qToLittleEndian(quint32(record.size()), frame);
    m_buffer.append(frame, kFrame).append(record);
    m_buffered.append(record);
    if (m_buffer.size() >= kBufferBytes)
        writeBuffer();
}

void Spool::writeBuffer() {
    if (m_buffer.isEmpty())
        return;
    // At the end, wherever a reading left the file.
    const qint64 written = m_file->seek(m_fileBytes) ? m_file->write(m_buffer) : -1;
    if (written == m_buffer.size()) {
        m_fileRecords += m_buffered.size();
        m_fileBytes += written;
    } else {
        // A full disk: the file keeps what it has whole, the rest and all
        // that follows stays in memory.
        failed(false, m_file->errorString());
        m_fileFailed = true;
        m_memory = m_buffered + m_memory;
    }
    m_buffer.clear();
    m_buffered.clear();
}

bool Spool::forEach(const std::function<bool(const QByteArray&)>& each) {
    if (m_file && !m_fileFailed)
        writeBuffer();
    if (m_file && m_fileRecords > 0) {
        m_file->unsetError();
        if (!m_file->seek(0)) {
            failed(true, m_file->errorString());
            return false;
        }
        // Exactly the records written, a buffer at a time: a read that
        // comes back short is a failure, never the end.
        QByteArray chunk;
        qsizetype at = 0;
        qint64 left = m_fileBytes;
        const auto have = [&](qsizetype bytes) {
            while (chunk.size() - at < bytes) {
                const qint64 want = qMin<qint64>(left, kBufferBytes);
                if (want <= 0)
                    return false;
                const QByteArray more = m_file->read(want);
                if (more.size() != want)
                    return false;
                chunk = chunk.mid(at) + more;
                at = 0;
                left -= want;
            }
            return true;
        };
        for (qint64 i = 0; i < m_fileRecords; ++i) {
            if (!have(kFrame)) {
                failed(true, m_file->errorString());
                return false;
            }
            const qsizetype size = qsizetype(qFromLittleEndian<quint32>(chunk.constData() + at));
            at += kFrame;
            if (!have(size)) {
                failed(true, m_file->errorString());
                return false;
            }
            const QByteArray record = chunk.mid(at, size);
            at += size;
            if (!each(record))
                return true;
        }
    }
    for (const QByteArray& record : std::as_const(m_memory))
        if (!each(record))
            return true;
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/Spool.h"

#include "base/Placeholders.h"

#include "fs/FileSystem.h"
#include "fs/ScratchFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QtEndian>
#include <cerrno>

namespace {

// Written a buffer at a time: few calls, and a failing one loses nothing
// that is not still in memory.
constexpr qsizetype kBufferBytes = 64 * 1024;
constexpr qsizetype kFrame = 4; // each record's length before it

// Exactly size bytes of file at offset; false with why set otherwise.
bool readExactly(FileHandle& file, qint64 offset, qint64 size, QByteArray& into, QString* why) {
    into.resize(qsizetype(size));
    for (qint64 done = 0; done < size;) {
        const Result<qint64> n = file.readAt(offset + done, into.data() + done, size - done);
        // Short of what was written: no end, a failure.
        if (!n || *n <= 0) {
            *why = (n ? Error::fromCode(EIO) : n.error()).text();
            return false;
        }
        done += *n;
    }
    return true;
}

} // namespace

Spool::Spool(FileSystem& fs) : m_fs(fs) {}
Spool::~Spool() = default;

bool Spool::openFile() {
    if (m_file)
        return true;
    if (m_fileFailed)
        return false;
    Result<std::unique_ptr<FileHandle>> file = ScratchFile::open(m_fs);
    if (!file) {
        // No file at all: the records stay in memory, as many as they are.
        m_fileFailed = true;
        return false;
    }
    m_file = std::move(*file);
    return true;
}

void Spool::failed(bool reading, const QString& reason) {
    if (!m_failure.isEmpty())
        return;
    m_readFailed = reading;
    m_failure = fillPlaceholders(
        reading ? QCoreApplication::translate("ordovinsync",
                                              "Die temporäre Datei in „%s“ ließ sich nicht lesen: "
                                              "%s",
                                              "spool_read_failed")
                : QCoreApplication::translate("ordovinsync",
                                              "Die temporäre Datei in „%s“ ließ sich nicht "
                                              "schreiben: %s",
                                              "spool_write_failed"),
        {QDir::toNativeSeparators(ScratchFile::folder()), reason});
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
    if (const Result<void> written =
            m_file->writeAt(m_fileBytes, m_buffer.constData(), m_buffer.size())) {
        m_fileRecords += m_buffered.size();
        m_fileBytes += m_buffer.size();
    } else {
        // A full disk: the file keeps what it has whole, the rest and all
        // that follows stays in memory.
        failed(false, written.error().text());
        m_fileFailed = true;
        m_memory = m_buffered + m_memory;
    }
    m_buffer.clear();
    m_buffered.clear();
}

void Spool::flush() {
    if (m_file && !m_fileFailed)
        writeBuffer();
}

bool Spool::forEach(const std::function<bool(const QByteArray&)>& each) {
    flush();
    if (m_file && m_fileRecords > 0) {
        // Exactly the records written, a buffer at a time: a read that
        // comes back short is a failure, never the end.
        FileHandle& file = *m_file;
        QString why;
        QByteArray chunk;
        qsizetype at = 0;
        qint64 offset = 0;
        const auto have = [&](qsizetype bytes) {
            if (chunk.size() - at >= bytes)
                return true;
            const qint64 want = qMin<qint64>(m_fileBytes - offset, qMax(bytes, kBufferBytes));
            QByteArray more;
            // Less left than the record needs: the file is not as written.
            if (want < bytes - (chunk.size() - at))
                return readExactly(file, offset, m_fileBytes - offset + 1, more, &why);
            if (!readExactly(file, offset, want, more, &why))
                return false;
            chunk = chunk.mid(at) + more;
            at = 0;
            offset += want;
            return true;
        };
        for (qint64 i = 0; i < m_fileRecords; ++i) {
            if (!have(kFrame)) {
                failed(true, why);
                return false;
            }
            const qsizetype size = qsizetype(qFromLittleEndian<quint32>(chunk.constData() + at));
            at += kFrame;
            if (!have(size)) {
                failed(true, why);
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

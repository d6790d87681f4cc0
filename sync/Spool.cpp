// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/Spool.h"

#include "base/Placeholders.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>
#include <QtEndian>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace {

// Written a buffer at a time: few calls, and a failing one loses nothing
// that is not still in memory.
constexpr qsizetype kBufferBytes = 64 * 1024;
constexpr qsizetype kFrame = 4; // each record's length before it

// A temporary file whose reads and writes go straight to the system at the
// offset given, so that each failure is seen where it happens and no seek
// or stat of the file is needed.
class DirectFile : public QTemporaryFile {
public:
    using QTemporaryFile::QTemporaryFile;
    bool openDirect() { return open(QIODevice::ReadWrite | QIODevice::Unbuffered); }

    // All of bytes at offset; false with why() set otherwise.
    bool writeAt(qint64 offset, const QByteArray& bytes) {
#ifdef Q_OS_WIN
        if (!seek(offset) || write(bytes) != bytes.size())
            return failed(errorString());
#else
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::pwrite(handle(), bytes.constData() + done,
                                       size_t(bytes.size() - done), offset + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return failed(n < 0 ? errno : ENOSPC);
            done += n;
        }
#endif
        return true;
    }
    // Exactly size bytes at offset; false with why() set otherwise.
    bool readAt(qint64 offset, qint64 size, QByteArray& into) {
        into.resize(size);
#ifdef Q_OS_WIN
        if (!seek(offset) || read(into.data(), size) != size)
            return failed(errorString());
#else
        for (qint64 done = 0; done < size;) {
            const ssize_t n =
                ::pread(handle(), into.data() + done, size_t(size - done), offset + done);
            if (n < 0 && errno == EINTR)
                continue;
            // Short of what was written: no end, a failure.
            if (n <= 0)
                return failed(n < 0 ? errno : EIO);
            done += n;
        }
#endif
        return true;
    }
    QString why() const {
        return m_why;
    }

private:
    bool failed(const QString& why) {
        m_why = why;
        return false;
    }
#ifndef Q_OS_WIN
    bool failed(int err) {
        return failed(QString::fromLocal8Bit(std::strerror(err)));
    }
#endif

    QString m_why;
};

DirectFile* direct(const std::unique_ptr<QTemporaryFile>& file) {
    return static_cast<DirectFile*>(file.get());
}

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
    m_failure = fillPlaceholders(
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
    if (direct(m_file)->writeAt(m_fileBytes, m_buffer)) {
        m_fileRecords += m_buffered.size();
        m_fileBytes += m_buffer.size();
    } else {
        // A full disk: the file keeps what it has whole, the rest and all
        // that follows stays in memory.
        failed(false, direct(m_file)->why());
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
        DirectFile* file = direct(m_file);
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
                return file->readAt(offset, m_fileBytes - offset + 1, more);
            if (!file->readAt(offset, want, more))
                return false;
            chunk = chunk.mid(at) + more;
            at = 0;
            offset += want;
            return true;
        };
        for (qint64 i = 0; i < m_fileRecords; ++i) {
            if (!have(kFrame)) {
                failed(true, file->why());
                return false;
            }
            const qsizetype size = qsizetype(qFromLittleEndian<quint32>(chunk.constData() + at));
            at += kFrame;
            if (!have(size)) {
                failed(true, file->why());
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

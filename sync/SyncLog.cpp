// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncLog.h"

#include "sync/EscapedText.h"

#include "fs/ProcessOwner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <cerrno>

namespace {

// Appends a run's lines to a log file through a buffer. open has to succeed first: until then line
// and flush return without doing anything. note and line both end in the pending buffer, which
// goes to the file once it reaches this size, on flush and in the destructor. The size is a
// threshold, not a limit, so a chunk can be longer.
constexpr qsizetype kChunk = 64 * 1024;

QString linkRefused() {
    return QCoreApplication::translate("ordovinsync", "ein Link, dem nicht gefolgt wird",
                                       "log_link");
}

QString notRegular() {
    return QCoreApplication::translate(
        "ordovinsync", "keine gewöhnliche Datei (ein Ordner, ein Gerät oder eine benannte Pipe)",
        "log_not_regular");
}

} // namespace

SyncLog::~SyncLog() {
    flush();
}

QString SyncLog::open(const QString& path) {
    Result<AppendFile> file = AppendFile::open(QFile::encodeName(path));
    if (!file) {
        const int err = file.code();
        // POSIX open answers ELOOP for a link it may not follow, and ENXIO for a FIFO without a
        // reader when it is not to wait.
        if (err == ELOOP)
            return linkRefused();
        return err == ENXIO ? notRegular() : file.error().text();
    }
    const Result<EntryStatus> st = file->status();
    if (!st)
        return st.error().text();
    if (st->isLink())
        return linkRefused();
    if (!st->isFile())
        return notRegular();
    // Another user could read what this run logs, or have planted it.
    if (st->owner != ProcessOwner::user())
        return QCoreApplication::translate("ordovinsync", "sie gehört einem anderen Benutzer",
                                           "log_foreign");
    // Taken over only after every check, so a refused file leaves the log closed.
    m_file = std::move(*file);
    return QString();
}

void SyncLog::note(const QString& text) {
    line((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) +
          EscapedText::message(text))
             .toLocal8Bit() +
         '\n');
}

void SyncLog::line(const QByteArray& bytes) {
    if (!m_file.isOpen())
        return;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        // The piece includes its line break; a last piece without one gets it below. "a\nb"
        // becomes two lines, each with the run's id.
        end = end < 0 ? bytes.size() : end + 1;
        m_pending += m_runId;
        m_pending += QByteArrayView(bytes).sliced(from, end - from);
        if (!m_pending.endsWith('\n'))
            m_pending += '\n';
        from = end;
    }
    if (m_pending.size() >= kChunk)
        flush();
}

void SyncLog::flush() {
    if (!m_file.isOpen() || m_pending.isEmpty())
        return;
    const Result<void> written = m_file.append(m_pending.constData(), m_pending.size());
    if (!written && m_failure.isEmpty())
        m_failure = written.error().text();
    // Emptied after a failed write too, so that a full disk does not let the buffer grow.
    m_pending.clear();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncLog.h"

#include "sync/EscapedText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef Q_OS_WIN
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr qsizetype kChunk = 64 * 1024;

QString systemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

QString notRegular() {
    return QCoreApplication::translate(
        "ordovinsync", "keine gewöhnliche Datei (ein Ordner, ein Gerät oder eine benannte Pipe)",
        "log_not_regular");
}

} // namespace

SyncLog::~SyncLog() {
    flush();
    if (m_fd >= 0)
        ::close(m_fd);
}

QString SyncLog::open(const QString& path) {
#ifdef Q_OS_WIN
    m_fd = ::_wopen(reinterpret_cast<const wchar_t*>(path.utf16()),
                    _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
    return m_fd < 0 ? systemError(errno) : QString();
#else
    // Not blocking: a FIFO without a reader fails at once (ENXIO), one with
    // a reader is opened and refused below.
    const int fd = ::open(
        QFile::encodeName(path).constData(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP)
            return QCoreApplication::translate("ordovinsync", "ein Link, dem nicht gefolgt wird",
                                               "log_link");
        return err == ENXIO ? notRegular() : systemError(err);
    }
    struct stat st;
    QString why;
    if (::fstat(fd, &st) != 0)
        why = systemError(errno);
    else if (!S_ISREG(st.st_mode))
        why = notRegular();
    else if (st.st_uid != ::geteuid())
        // Another user could read what this run logs, or have planted it.
        why = QCoreApplication::translate("ordovinsync", "sie gehört einem anderen Benutzer",
                                          "log_foreign");
    else if (::fcntl(fd, F_SETFL, O_APPEND) != 0)
        why = systemError(errno);
    if (!why.isEmpty()) {
        ::close(fd);
        return why;
    }
    m_fd = fd;
    return QString();
#endif
}

void SyncLog::note(const QString& text) {
    line((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) +
          EscapedText::message(text))
             .toLocal8Bit() +
         '\n');
}

void SyncLog::line(const QByteArray& bytes) {
    if (m_fd < 0)
        return;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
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
    if (m_fd < 0 || m_pending.isEmpty())
        return;
    const char* data = m_pending.constData();
    qsizetype left = m_pending.size();
    while (left > 0) {
        const auto n = ::write(m_fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (m_failure.isEmpty())
                m_failure = systemError(errno);
            break;
        }
        data += n;
        left -= n;
    }
    m_pending.clear();
}

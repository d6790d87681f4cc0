// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncLog.h"

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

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
#else
    m_fd = ::open(QFile::encodeName(path).constData(),
                  O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0600);
#endif
    return m_fd < 0 ? systemError(errno) : QString();
}

void SyncLog::note(const QString& text) {
    line((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + text)
             .toLocal8Bit() +
         '\n');
}

void SyncLog::line(const QByteArray& bytes) {
    if (m_fd < 0)
        return;
    m_pending += bytes;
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

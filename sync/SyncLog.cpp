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
#include <QDir>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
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
    // Appending only. A link is opened as itself and refused; a folder (so
    // opened too), a device or a pipe ("NUL", "\\.\pipe\…") is no regular
    // file.
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE h = CreateFileW(
        reinterpret_cast<const wchar_t*>(native.utf16()), FILE_APPEND_DATA,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return qt_error_string(int(GetLastError()));
    QString why;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(h) != FILE_TYPE_DISK)
        why = notRegular();
    else if (!GetFileInformationByHandle(h, &info))
        why = qt_error_string(int(GetLastError()));
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        why = QCoreApplication::translate("ordovinsync", "ein Link, dem nicht gefolgt wird",
                                          "log_link");
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        why = notRegular();
    if (!why.isEmpty()) {
        CloseHandle(h);
        return why;
    }
    m_fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_APPEND | _O_BINARY);
    if (m_fd < 0) {
        CloseHandle(h);
        return systemError(errno);
    }
    return QString();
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

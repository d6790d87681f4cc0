// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/AppendFile.h"

#include <cerrno>
#include <fcntl.h>
#include <utility>

#ifdef Q_OS_WIN
#include <QFile>
#include <QString>
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

// Opens a file for appending and keeps it as a move-only owner of one descriptor, where -1 stands
// for none. open builds the object, status asks the open descriptor instead of the path, so the
// answer is about what was really opened, and append loops until the bytes are out. Windows wraps
// a native handle in a descriptor, other systems open one directly, and both share the append
// loop. A moved-from object is left with -1, so one destructor alone closes the descriptor.
AppendFile::AppendFile(AppendFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

// The descriptor held here until now goes to other, whose destructor closes it; a move onto itself
// changes nothing.
AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
    std::swap(m_fd, other.m_fd);
    return *this;
}

AppendFile::~AppendFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

#ifdef Q_OS_WIN

namespace {

// What the handle's file is; a reparse point counts as a link.
EntryStatus statusOf(HANDLE h) {
    EntryStatus st;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info)) {
        st.type = EntryType::Other;
        return st;
    }
    st.type = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? EntryType::Link
              : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)   ? EntryType::Folder
                                                                     : EntryType::File;
    // Widened before the shift, as the high half is only 32 bits: high 1 and low 5 give
    // 4294967301.
    st.size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    st.mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    return st;
}

} // namespace

Result<AppendFile> AppendFile::open(const QByteArray& path) {
    // Appending only. A link is opened as itself; so is a folder, a device
    // or a pipe ("NUL", "\\.\pipe\…"): the status tells what it is.
    const QString native = QString::fromUtf8(path).replace(u'/', u'\\');
    // Append access without general write access makes the system put each write at the end.
    // Shared writing lets several runs hold the file open, and a folder can only be opened with
    // backup semantics.
    const HANDLE h = CreateFileW(
        reinterpret_cast<const wchar_t*>(native.utf16()), FILE_APPEND_DATA,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        Error e = Error::fromCode(int(GetLastError()), path);
        return e;
    }
    // On success the descriptor owns the handle, and closing it closes both. On failure the handle
    // is still ours to close, with errno saved first because CloseHandle may change it.
    const int fd =
        ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_APPEND | _O_BINARY);
    if (fd < 0) {
        const int err = errno;
        CloseHandle(h);
        return Error::fromCode(err, path);
    }
    return AppendFile(fd);
}

Result<EntryStatus> AppendFile::status() const {
    return statusOf(reinterpret_cast<HANDLE>(::_get_osfhandle(m_fd)));
}

#else

Result<AppendFile> AppendFile::open(const QByteArray& path) {
    // Not blocking: a FIFO without a reader fails at once (ENXIO), one with
    // a reader is opened, and its status tells.
    const int fd = ::open(
        path.constData(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return Error::fromCode(errno, path);
    // Owned from here on, so the error return below closes it too. F_SETFL replaces the whole set
    // of changeable flags: O_NONBLOCK goes by being left out, and O_APPEND has to be named again
    // to stay.
    AppendFile file(fd);
    // Writes wait for the disk as any write does.
    if (::fcntl(fd, F_SETFL, O_APPEND) != 0)
        return Error::fromCode(errno, path);
    return file;
}

Result<EntryStatus> AppendFile::status() const {
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return Error::fromCode(errno);
    EntryStatus s;
    s.type = S_ISREG(st.st_mode)   ? EntryType::File
             : S_ISDIR(st.st_mode) ? EntryType::Folder
             : S_ISLNK(st.st_mode) ? EntryType::Link
                                   : EntryType::Other;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.modified = {qint64(st.st_mtim.tv_sec), qint32(st.st_mtim.tv_nsec)};
    // Masks off the file type bits: 0100644 becomes 0644.
    s.mode = quint32(st.st_mode & 07777);
    s.owner = quint32(st.st_uid);
    s.group = quint32(st.st_gid);
    s.links = quint32(st.st_nlink);
    return s;
}

#endif

Result<void> AppendFile::append(const char* data, qint64 length) {
    while (length > 0) {
        const auto n = ::write(m_fd, data, size_t(length));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Error::fromCode(errno);
        }
        // A write may take only a part: of 100 bytes with 60 taken, the next round sends the other
        // 40. Another writer's bytes can land between the two.
        data += n;
        length -= n;
    }
    return {};
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/WindowsFile.h"

#ifdef Q_OS_WIN

#include "fs/WindowsCalls.h"

#include <cerrno>

using namespace WindowsCalls;

namespace {

// Reads, writes, resizes, stamps and locks one open Windows file through a handle that the object
// owns and closes. Each read and write brings its own offset in the OVERLAPPED made here, so none
// relies on a position left by another; an offset of 5 GiB is split into a high half of 1 and a
// low half of 0x40000000. Failures carry the path given at construction, and requests with no
// counterpart here are refused with an errno value.
OVERLAPPED at(qint64 offset) {
    OVERLAPPED o{};
    o.Offset = DWORD(quint64(offset));
    o.OffsetHigh = DWORD(quint64(offset) >> 32);
    return o;
}

// One call moves at most this much.
constexpr qint64 MaxPiece = qint64(1) << 30;

} // namespace

WindowsFile::~WindowsFile() {
    CloseHandle(m_handle);
}

Result<qint64> WindowsFile::readAt(qint64 offset, char* data, qint64 length) {
    OVERLAPPED o = at(offset);
    DWORD read = 0;
    // A length above 1 GiB is cut to that, so the caller must go on from the count returned.
    if (!ReadFile(m_handle, data, DWORD(qMin(length, MaxPiece)), &read, &o)) {
        // A read at or past the end is reported as a failure when an offset is given; for the
        // caller it is 0 bytes.
        if (GetLastError() == ERROR_HANDLE_EOF)
            return qint64(0);
        return lastError(m_path);
    }
    return qint64(read);
}

Result<void> WindowsFile::writeAt(qint64 offset, const char* data, qint64 length) {
    while (length > 0) {
        OVERLAPPED o = at(offset);
        DWORD written = 0;
        if (!WriteFile(m_handle, data, DWORD(qMin(length, MaxPiece)), &written, &o))
            return lastError(m_path);
        // Without this, a write that succeeds but moves nothing would loop for ever.
        if (written == 0)
            return refusal(EIO, m_path);
        offset += written;
        data += written;
        length -= written;
    }
    return {};
}

// The copy inside the file system is CopyFileEx's, by paths: here the
// caller reads and writes.
Result<qint64> WindowsFile::copyFrom(FileHandle&, qint64, qint64, qint64) {
    return refusal(EOPNOTSUPP, m_path);
}

Result<FileHandle::Extent> WindowsFile::dataAt(qint64 offset) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_handle, &size))
        return lastError(m_path);
    return Extent{offset, qint64(size.QuadPart)};
}

Result<void> WindowsFile::resize(qint64 size) {
    FILE_END_OF_FILE_INFO end;
    end.EndOfFile.QuadPart = size;
    if (!SetFileInformationByHandle(m_handle, FileEndOfFileInfo, &end, sizeof(end)))
        return lastError(m_path);
    return {};
}

Result<EntryStatus> WindowsFile::status() const {
    return statusOf(m_handle, m_path);
}

Result<void> WindowsFile::setTimes(FileTime modified, const FileTime* accessed) {
    const FILETIME written = fileTimeFrom(modified);
    FILETIME read{};
    if (accessed)
        read = fileTimeFrom(*accessed);
    // A null pointer leaves that time as it is: the creation time always, the access time when
    // none is given.
    if (!SetFileTime(m_handle, nullptr, accessed ? &read : nullptr, &written))
        return lastError(m_path);
    return {};
}

Result<void> WindowsFile::setMode(quint32 mode) {
    return setModeOf(m_handle, mode, m_path);
}

// Windows has owners of its own (security descriptors), not Linux's numbers.
Result<void> WindowsFile::setOwner(quint32, quint32) {
    return refusal(ENOTSUP, m_path);
}

Result<void> WindowsFile::flush(Flush) {
    if (!FlushFileBuffers(m_handle))
        return lastError(m_path);
    return {};
}

Result<bool> WindowsFile::tryLock(Lock kind) {
    OVERLAPPED o = at(0);
    const DWORD flags =
        (kind == Lock::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
    // The largest length from offset 0 covers the whole file, whatever its size.
    if (LockFileEx(m_handle, flags, 0, MAXDWORD, MAXDWORD, &o))
        return true;
    if (GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING)
        return false;
    return lastError(m_path);
}

#endif

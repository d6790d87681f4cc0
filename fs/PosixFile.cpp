// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/PosixFile.h"

#ifndef Q_OS_WIN

#include "fs/PosixStatus.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Carries out the FileHandle operations as system calls on one open descriptor, which the object
// closes when it dies. Reads, writes and copies name their offsets, so the descriptor's own
// position plays no part in them; dataAt does move it. Failures come back as an Error made from
// errno, and done() does this for the calls that return 0 or -1.
Result<void> done(int rc) {
    return rc == 0 ? Result<void>() : Error::fromCode(errno);
}

} // namespace

PosixFile::~PosixFile() {
    ::close(m_fd);
}

// Makes one pread, repeated only when a signal interrupts it. The result may be less than length,
// and is 0 at the end of the file.
Result<qint64> PosixFile::readAt(qint64 offset, char* data, qint64 length) {
    for (;;) {
        const ssize_t n = ::pread(m_fd, data, size_t(length), off_t(offset));
        if (n >= 0)
            return qint64(n);
        if (errno != EINTR)
            return Error::fromCode(errno);
    }
}

// Goes on until all bytes are written: if pwrite takes 4 of 10 bytes at offset 100, the next call
// writes 6 at 104. After an error, the bytes already written stay in the file.
Result<void> PosixFile::writeAt(qint64 offset, const char* data, qint64 length) {
    while (length > 0) {
        const ssize_t n = ::pwrite(m_fd, data, size_t(length), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Error::fromCode(errno);
        }
        data += n;
        offset += n;
        length -= n;
    }
    return {};
}

// One call of copy_file_range, so fewer bytes than length may be copied. A source without a
// descriptor gives EXDEV, the code the kernel uses for a copy it cannot make across file systems.
Result<qint64> PosixFile::copyFrom(FileHandle& source, qint64 sourceOffset, qint64 offset,
                                   qint64 length) {
    const int in = source.descriptor();
    if (in < 0)
        return Error::fromCode(EXDEV);
    off_t from = off_t(sourceOffset);
    off_t to = off_t(offset);
    const ssize_t n = ::copy_file_range(in, &from, m_fd, &to, size_t(length), 0);
    if (n < 0)
        return Error::fromCode(errno);
    return qint64(n);
}

// Finds the next run of data at or after offset, as start and end. With data only in bytes 4096 to
// 8191, dataAt(0) gives {4096, 8192}; an extent of equal ends means no data is left.
Result<FileHandle::Extent> PosixFile::dataAt(qint64 offset) {
    const off_t data = ::lseek(m_fd, off_t(offset), SEEK_DATA);
    if (data < 0) {
        if (errno == ENXIO) // only a hole up to the end
            return Extent{offset, offset};
        if (errno != EINVAL && errno != EOPNOTSUPP)
            return Error::fromCode(errno);
        // The file system cannot tell holes: everything from offset to the file's end counts as
        // data.
        struct stat st;
        if (::fstat(m_fd, &st) != 0)
            return Error::fromCode(errno);
        return Extent{offset, qint64(st.st_size)};
    }
    // The end of the file counts as a hole, so this also finds the end of the last run.
    const off_t hole = ::lseek(m_fd, data, SEEK_HOLE);
    if (hole < 0)
        return Error::fromCode(errno);
    return Extent{qint64(data), qint64(hole)};
}

Result<void> PosixFile::resize(qint64 size) {
    return done(::ftruncate(m_fd, off_t(size)));
}

Result<EntryStatus> PosixFile::status() const {
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return Error::fromCode(errno);
    return posixStatus(st);
}

// Without accessed, UTIME_OMIT leaves the access time as it is.
Result<void> PosixFile::setTimes(FileTime modified, const FileTime* accessed) {
    const struct timespec times[2] = {
        accessed ? timespec{time_t(accessed->seconds), long(accessed->nanoseconds)}
                 : timespec{0, UTIME_OMIT},
        {time_t(modified.seconds), long(modified.nanoseconds)}};
    return done(::futimens(m_fd, times));
}

Result<void> PosixFile::setMode(quint32 mode) {
    return done(::fchmod(m_fd, mode_t(mode)));
}

Result<void> PosixFile::setOwner(quint32 owner, quint32 group) {
    return done(::fchown(m_fd, uid_t(owner), gid_t(group)));
}

Result<void> PosixFile::flush(Flush what) {
    return done(what == Flush::Data ? ::fdatasync(m_fd) : ::fsync(m_fd));
}

// LOCK_NB returns at once: false means another open of the file holds a lock that conflicts, while
// an Error is a real failure.
Result<bool> PosixFile::tryLock(Lock kind) {
    if (::flock(m_fd, (kind == Lock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0)
        return true;
    if (errno == EWOULDBLOCK)
        return false;
    return Error::fromCode(errno);
}

#endif

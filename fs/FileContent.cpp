// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/FileContent.h"

#ifndef Q_OS_WIN

#include <QtGlobal>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Large enough that one call moves a typical file; small enough for a
// progress tick now and then on large ones.
constexpr size_t kRangeChunk = size_t(8) << 20;
constexpr size_t kBufferSize = size_t(1) << 20;

int writeAll(int fd, const char* data, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= size_t(n);
        offset += n;
    }
    return 0;
}

} // namespace

FileContent::FileContent(Tick tick) : m_tick(std::move(tick)) {}

// Returns 0 or an errno value; readFailed tells whose fault it was. The copy
// ends at the size the source had when it was opened; a source that changes
// meanwhile is caught by the look at it afterwards. Holes stay holes: only
// the parts of a sparse file that hold data are copied.
int FileContent::copy(int in, int out, const struct stat& st, bool* readFailed) {
    const off_t size = st.st_size;
    qint64 done = 0;
    if (off_t(st.st_blocks) * 512 >= size)
        return copyRange(in, out, 0, size, done, readFailed);
    off_t at = 0;
    while (at < size) {
        const off_t data = ::lseek(in, at, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break; // only a hole is left
            // No holes to be found here: the whole file, as it is.
            return copyRange(in, out, at, size, done, readFailed);
        }
        if (data >= size)
            break;
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0 || hole > size)
            hole = size;
        if (const int err = copyRange(in, out, data, hole, done, readFailed))
            return err;
        at = hole;
    }
    return ::ftruncate(out, size) == 0 ? 0 : errno;
}

int FileContent::copyRange(int in, int out, off_t from, off_t to, qint64& done, bool* readFailed) {
    off_t inAt = from;
    off_t outAt = from;
    while (inAt < to) {
        const ssize_t n = ::copy_file_range(in, &inAt, out, &outAt,
                                            size_t(qMin<qint64>(to - inAt, kRangeChunk)), 0);
        if (n < 0) {
            const int err = errno;
            if (err == EINTR)
                continue;
            // Across file systems or where the kernel cannot: plain reads and
            // writes, from where the range stands.
            if (err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP ||
                err == EPERM || err == ETXTBSY)
                return copyByBuffer(in, out, inAt, to, done, readFailed);
            return err;
        }
        if (n == 0) {
            // Some file systems answer 0 where they cannot; the size says so.
            // Later, the source has shrunk.
            if (inAt == from)
                return copyByBuffer(in, out, inAt, to, done, readFailed);
            return 0;
        }
        done += n;
        if (m_tick)
            m_tick(done);
    }
    return 0;
}

// Up to to, as copyRange: a log that grows faster than it is copied would
// otherwise keep the copy going without end.
int FileContent::copyByBuffer(int in, int out, off_t from, off_t to, qint64& done,
                              bool* readFailed) {
    if (m_buffer.empty())
        m_buffer.resize(kBufferSize);
    off_t at = from;
    while (at < to) {
        const ssize_t n = ::pread(in, m_buffer.data(),
                                  size_t(qMin<qint64>(to - at, qint64(m_buffer.size()))), at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *readFailed = true;
            return errno;
        }
        if (n == 0)
            return 0;
        if (const int err = writeAll(out, m_buffer.data(), size_t(n), at))
            return err;
        at += n;
        done += n;
        if (m_tick)
            m_tick(done);
    }
    return 0;
}

#endif

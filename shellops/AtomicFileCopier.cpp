// SPDX-License-Identifier: GPL-3.0-or-later
#include "shellops/AtomicFileCopier.h"

#include "catalogue/Comparison.h"
#include "shellops/CopyReason.h"
#include "shellops/CopyTemporary.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Large enough that one call moves a typical file; small enough for a
// progress tick now and then on large ones.
constexpr size_t kRangeChunk = size_t(8) << 20;
constexpr size_t kBufferSize = size_t(1) << 20;
// Below this many waiting copies, batches would flush too often to be worth it.
constexpr int kMinPending = 16;

class FdCloser {
public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int m_fd;
};

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

bool isFolder(const QByteArray& path) {
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p; returns 0 or an errno value.
int makeFolders(const QByteArray& dir) {
    if (::mkdir(dir.constData(), 0777) == 0)
        return 0;
    int err = errno;
    if (err == EEXIST)
        return isFolder(dir) ? 0 : ENOTDIR;
    if (err != ENOENT)
        return err;
    const qsizetype slash = dir.lastIndexOf('/');
    if (slash <= 0)
        return err;
    if (const int parentErr = makeFolders(dir.left(slash)))
        return parentErr;
    if (::mkdir(dir.constData(), 0777) == 0)
        return 0;
    err = errno;
    return err == EEXIST && isFolder(dir) ? 0 : err;
}

int writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= size_t(n);
    }
    return 0;
}

// rename() that never replaces: 0, EEXIST when the target exists, or another
// errno value.
int renameNoReplace(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    int err = errno;
    if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP)
        return err;
    // File systems without it (NFS, some FUSE): link() refuses an existing
    // name just as well.
    if (::link(from, to) == 0) {
        ::unlink(from);
        return 0;
    }
    err = errno;
    if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS)
        return err;
    // Neither (FAT through FUSE): look, then rename; the gap is one call wide.
    struct stat st;
    if (::lstat(to, &st) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::rename(from, to) == 0 ? 0 : errno;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

int pendingLimitOfProcess() {
    // Half the descriptors the process may open, shared by the two open
    // batches; the rest is the program's.
    struct rlimit rl;
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0)
        return kMinPending;
    if (rl.rlim_cur == RLIM_INFINITY || rl.rlim_cur / 4 > rlim_t(1) << 30)
        return 1 << 30;
    return qMax(kMinPending, int(rl.rlim_cur / 4));
}

} // namespace

AtomicFileCopier::AtomicFileCopier(CopyRules rules, Tick tick)
    : m_rules(rules), m_tick(std::move(tick)), m_pendingLimit(pendingLimitOfProcess()) {}

AtomicFileCopier::~AtomicFileCopier() {
    if (m_flusher.joinable())
        m_flusher.join();
    discardAll(m_flushing);
    discardAll(m_pending);
}

void AtomicFileCopier::discardAll(const std::vector<Pending>& batch) {
    for (const Pending& p : batch) {
        ::unlink(p.temp.constData());
        ::close(p.fd);
    }
}

AtomicFileCopier::SourceState AtomicFileCopier::stateOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool AtomicFileCopier::sameState(const SourceState& a, const SourceState& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           sameTime(a.mtime, b.mtime) && sameTime(a.ctime, b.ctime);
}

bool AtomicFileCopier::targetAllows(const CopyItem& item, const SourceState& source, int* error,
                                    QString* refusal, bool* present) const {
    struct stat st;
    *present = false;
    if (::lstat(item.target.constData(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        *error = errno;
        return false;
    }
    *present = true;
    // A link is judged by what it points to, as the comparison saw it.
    if (S_ISLNK(st.st_mode))
        ::stat(item.target.constData(), &st);
    if (S_ISDIR(st.st_mode)) {
        *error = EISDIR;
        return false;
    }
    if (item.expect == CopyItem::TargetAbsent) {
        *refusal = CopyReason::targetAppeared();
        return false;
    }
    if (!m_rules.allowNewerFiles && compareFileTimes(st.st_mtim.tv_sec, source.mtime.tv_sec) > 0) {
        *refusal = CopyReason::targetNewer();
        return false;
    }
    // The mode bits decide, also for root, whom they do not stop.
    if (!m_rules.allowOverwriteWP && (st.st_mode & 0222) == 0) {
        *refusal = CopyReason::targetReadOnly();
        return false;
    }
    return true;
}

bool AtomicFileCopier::prepare(const CopyItem& item, ShellFailure* failure) {
    auto fail = [failure](const QByteArray& path, const QString& reason) {
        failure->path = path;
        failure->reason = reason;
        return false;
    };

    // O_NONBLOCK keeps a FIFO from hanging the open; it is refused below.
    // A regular file ignores it, so it need not be cleared again.
    const int in = ::open(item.source.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return fail(item.source, CopyReason::systemError(errno));
    FdCloser inCloser(in);
    struct stat st;
    if (::fstat(in, &st) != 0)
        return fail(item.source, CopyReason::systemError(errno));
    if (S_ISDIR(st.st_mode))
        return fail(item.source, CopyReason::systemError(EISDIR));
    if (!S_ISREG(st.st_mode))
        return fail(item.source, CopyReason::notRegularFile());
    const SourceState source = stateOf(st);

    // The target is looked at only right before the rename: a look now
    // would cost a call per file and settle nothing.
    const QByteArray folder = folderOf(item.target);
    bool knownFolder = false;
    if (const int folderErr = useFolder(folder, &knownFolder))
        return fail(item.target, CopyReason::systemError(folderErr));

    QByteArray temp;
    int out = CopyTemporary::create(folder, item.target, &temp);
    if (out < 0 && knownFolder && (errno == ENOENT || errno == ENOTDIR)) {
        // The folder went away after an earlier file of this operation.
        m_folders.remove(folder);
        if (const int folderErr = useFolder(folder, &knownFolder))
            return fail(item.target, CopyReason::systemError(folderErr));
        out = CopyTemporary::create(folder, item.target, &temp);
    }
    if (out < 0)
        return fail(item.target, CopyReason::systemError(errno));
    FdCloser outCloser(out);

    auto discard = [&](const QByteArray& path, const QString& reason) {
        ::unlink(temp.constData());
        return fail(path, reason);
    };

    bool readFailed = false;
    if (const int copyErr = copyData(in, out, st.st_size, &readFailed))
        return discard(readFailed ? item.source : item.target, CopyReason::systemError(copyErr));
    // Times last: any later write would move the modification time again.
    if (::fchmod(out, st.st_mode & 07777) != 0)
        return discard(item.target, CopyReason::systemError(errno));
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out, times) != 0)
        return discard(item.target, CopyReason::systemError(errno));
    struct stat tempStat;
    if (::fstat(out, &tempStat) != 0)
        return discard(item.target, CopyReason::systemError(errno));
    m_pending.push_back({temp, outCloser.release(), item, source, tempStat.st_dev});
    m_pendingBytes += st.st_size;
    return true;
}

// Makes the folder and its missing parents unless an earlier file of this
// operation did; known tells which. The first use of a folder clears the
// leftovers of killed copies from it. Returns 0 or an errno value.
int AtomicFileCopier::useFolder(const QByteArray& folder, bool* known) {
    *known = m_folders.contains(folder);
    if (*known)
        return 0;
    if (const int err = makeFolders(folder))
        return err;
    CopyTemporary::removeAbandoned(folder);
    m_folders.insert(folder);
    return 0;
}

AtomicFileCopier::FlushResults AtomicFileCopier::flush(const std::vector<Pending>& batch) {
    FlushResults results;
    for (const Pending& p : batch) {
        const bool known = std::any_of(results.begin(), results.end(),
                                       [&](const auto& r) { return r.first == p.device; });
        if (!known)
            results.emplace_back(p.device, ::syncfs(p.fd) == 0 ? 0 : errno);
    }
    return results;
}

void AtomicFileCopier::placeFlushed(ShellFailures* failures) {
    if (m_flusher.joinable())
        m_flusher.join();
    std::vector<Pending> batch;
    batch.swap(m_flushing);
    for (const Pending& p : batch) {
        int flushError = 0;
        for (const auto& [device, err] : m_flushResults)
            if (device == p.device)
                flushError = err;
        putInPlace(p, flushError, failures);
    }
}

void AtomicFileCopier::commitLater(ShellFailures* failures) {
    placeFlushed(failures);
    if (m_pending.empty())
        return;
    m_flushing.swap(m_pending);
    m_pendingBytes = 0;
    m_flushResults.clear();
    try {
        m_flusher = std::thread([this] { m_flushResults = flush(m_flushing); });
    } catch (const std::system_error&) {
        // No thread to be had: the flush waits for itself.
        m_flushResults = flush(m_flushing);
    }
}

void AtomicFileCopier::commit(ShellFailures* failures) {
    commitLater(failures);
    placeFlushed(failures);
}

// The last look at the disk before the copy takes the target's place. The
// temporary is closed here, whatever happens to it.
void AtomicFileCopier::putInPlace(const Pending& p, int flushError, ShellFailures* failures) {
    int fd = p.fd;
    auto discard = [&](const QByteArray& path, const QString& reason) {
        ::unlink(p.temp.constData());
        if (fd >= 0)
            ::close(fd);
        failures->append({path, reason});
    };
    if (flushError)
        return discard(p.item.target, CopyReason::systemError(flushError));
    // A source written to while it was copied (a database, a mail box, a
    // growing log) would leave a torn copy that carries the old time and
    // compares as equal for ever. The change time moves with every write.
    struct stat st;
    if (::stat(p.item.source.constData(), &st) != 0 || !sameState(stateOf(st), p.source))
        return discard(p.item.source, CopyReason::sourceChanged());
    int err = 0;
    QString refusal;
    bool present = false;
    if (!targetAllows(p.item, p.source, &err, &refusal, &present))
        return discard(p.item.target, err ? CopyReason::systemError(err) : refusal);
    // Closing reports what only closing does (NFS writes back here). The
    // lock goes with it; a cleaner would need this very moment to take the
    // name, which makes the rename fail and keeps the target.
    const int closeErr = ::close(fd) == 0 ? 0 : errno;
    fd = -1;
    if (closeErr)
        return discard(p.item.target, CopyReason::systemError(closeErr));
    // Where no target is, none may be replaced: one that appears meanwhile
    // is kept. rename() never replaces a folder either.
    if (present)
        err = ::rename(p.temp.constData(), p.item.target.constData()) == 0 ? 0 : errno;
    else
        err = renameNoReplace(p.temp.constData(), p.item.target.constData());
    if (err == EEXIST && !present)
        return discard(p.item.target, CopyReason::targetAppeared());
    if (err != 0)
        discard(p.item.target, CopyReason::systemError(err));
}

// Returns 0 or an errno value; readFailed tells whose fault it was. The copy
// ends at the size the source had when it was opened; a source that changes
// meanwhile is caught by the look at it afterwards.
int AtomicFileCopier::copyData(int in, int out, qint64 size, bool* readFailed) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr,
                                            size_t(qMin<qint64>(size - done, kRangeChunk)), 0);
        if (n < 0) {
            const int err = errno;
            if (err == EINTR)
                continue;
            // Across file systems or where the kernel cannot: plain reads and
            // writes. Only at the start, so no byte is copied twice.
            if (done == 0 && (err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP ||
                              err == EPERM || err == ETXTBSY))
                return copyByBuffer(in, out, size, done, readFailed);
            return err;
        }
        if (n == 0) {
            // Some file systems answer 0 where they cannot; the size says so.
            // Later, the source has shrunk.
            if (done == 0)
                return copyByBuffer(in, out, size, done, readFailed);
            return 0;
        }
        done += n;
        if (m_tick)
            m_tick(done);
    }
    return 0;
}

// Up to size, as copyData: a log that grows faster than it is copied would
// otherwise keep the copy going without end.
int AtomicFileCopier::copyByBuffer(int in, int out, qint64 size, qint64& done, bool* readFailed) {
    if (m_buffer.empty())
        m_buffer.resize(kBufferSize);
    while (done < size) {
        const ssize_t n =
            ::read(in, m_buffer.data(), size_t(qMin<qint64>(size - done, qint64(m_buffer.size()))));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *readFailed = true;
            return errno;
        }
        if (n == 0)
            return 0;
        if (const int err = writeAll(out, m_buffer.data(), size_t(n)))
            return err;
        done += n;
        if (m_tick)
            m_tick(done);
    }
    return 0;
}

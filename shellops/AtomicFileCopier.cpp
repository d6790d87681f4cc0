#include "shellops/AtomicFileCopier.h"

#include <QString>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large enough that one call moves a typical file; small enough for a
// progress tick now and then on large ones.
constexpr size_t kRangeChunk = size_t(8) << 20;
constexpr size_t kBufferSize = size_t(1) << 20;
// ".<name>.ovn-XXXXXX" must still fit into one name.
constexpr qsizetype kMaxTempBase = 255 - 12;

QString errorText(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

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

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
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

} // namespace

AtomicFileCopier::~AtomicFileCopier() {
    for (const Pending& p : m_pending)
        ::unlink(p.temp.constData());
}

bool AtomicFileCopier::prepare(const QByteArray& source, const QByteArray& target,
                               ShellFailure* failure) {
    auto fail = [failure](const QByteArray& path, const QString& reason) {
        failure->path = path;
        failure->reason = reason;
        return false;
    };

    // O_NONBLOCK keeps a FIFO from hanging the open; it is refused below.
    const int in = ::open(source.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return fail(source, errorText(errno));
    FdCloser inCloser(in);
    struct stat st;
    if (::fstat(in, &st) != 0)
        return fail(source, errorText(errno));
    if (S_ISDIR(st.st_mode))
        return fail(source, errorText(EISDIR));
    if (!S_ISREG(st.st_mode))
        return fail(source, QStringLiteral("keine gewöhnliche Datei"));
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);

    if (isFolder(target))
        return fail(target, errorText(EISDIR));
    const QByteArray folder = folderOf(target);
    bool knownFolder = false;
    if (const int err = useFolder(folder, &knownFolder))
        return fail(target, errorText(err));

    QByteArray temp;
    auto makeTemp = [&] {
        temp = folder;
        if (!temp.endsWith('/'))
            temp += '/';
        temp += '.' + nameOf(target).left(kMaxTempBase) + ".ovn-XXXXXX";
        return ::mkostemp(temp.data(), O_CLOEXEC);
    };
    int out = makeTemp();
    if (out < 0 && knownFolder && (errno == ENOENT || errno == ENOTDIR)) {
        // The folder went away after an earlier file of this operation.
        m_folders.remove(folder);
        if (const int err = useFolder(folder, &knownFolder))
            return fail(target, errorText(err));
        out = makeTemp();
    }
    if (out < 0)
        return fail(target, errorText(errno));
    FdCloser outCloser(out);

    auto discard = [&](const QByteArray& path, int err) {
        ::close(outCloser.release());
        ::unlink(temp.constData());
        return fail(path, errorText(err));
    };

    bool readFailed = false;
    if (const int err = copyData(in, out, st.st_size, &readFailed))
        return discard(readFailed ? source : target, err);
    // Times last: any later write would move the modification time again.
    if (::fchmod(out, st.st_mode & 07777) != 0)
        return discard(target, errno);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out, times) != 0)
        return discard(target, errno);
    struct stat tempStat;
    if (::fstat(out, &tempStat) != 0)
        return discard(target, errno);
    if (::close(outCloser.release()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        return fail(target, errorText(err));
    }
    m_pending.push_back({temp, target, tempStat.st_dev});
    m_pendingBytes += st.st_size;
    return true;
}

// Makes the folder and its missing parents unless an earlier file of this
// operation did; known tells which. Returns 0 or an errno value.
int AtomicFileCopier::useFolder(const QByteArray& folder, bool* known) {
    *known = m_folders.contains(folder);
    if (*known)
        return 0;
    if (const int err = makeFolders(folder))
        return err;
    m_folders.insert(folder);
    return 0;
}

void AtomicFileCopier::commit(ShellFailures* failures) {
    std::vector<Pending> pending;
    pending.swap(m_pending);
    m_pendingBytes = 0;

    std::vector<std::pair<dev_t, int>> flushed; // device, error
    auto flushError = [&](const Pending& p) {
        for (const auto& [device, err] : flushed)
            if (device == p.device)
                return err;
        int err = 0;
        const int fd = ::open(folderOf(p.temp).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::syncfs(fd) != 0)
            err = errno;
        if (fd >= 0)
            ::close(fd);
        flushed.emplace_back(p.device, err);
        return err;
    };

    for (const Pending& p : pending) {
        int err = flushError(p);
        // rename() never replaces a folder, even one that appeared meanwhile.
        if (err == 0 && ::rename(p.temp.constData(), p.target.constData()) != 0)
            err = errno;
        if (err != 0) {
            ::unlink(p.temp.constData());
            failures->append({p.target, errorText(err)});
        }
    }
}

// Returns 0 or an errno value; readFailed tells whose fault it was. The copy
// ends at the size the source had when its times were taken: asking for more
// would cost a call per file, and a file that grows meanwhile gets a newer
// time and is copied again next time anyway.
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
                return copyByBuffer(in, out, done, readFailed);
            return err;
        }
        if (n == 0) {
            // Some file systems answer 0 where they cannot; the size says so.
            // Later, the source has shrunk.
            if (done == 0)
                return copyByBuffer(in, out, done, readFailed);
            return 0;
        }
        done += n;
        if (m_tick)
            m_tick(done);
    }
    return 0;
}

int AtomicFileCopier::copyByBuffer(int in, int out, qint64& done, bool* readFailed) {
    if (m_buffer.empty())
        m_buffer.resize(kBufferSize);
    for (;;) {
        const ssize_t n = ::read(in, m_buffer.data(), m_buffer.size());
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
}

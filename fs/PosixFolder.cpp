// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/PosixFolder.h"

#ifndef Q_OS_WIN

#include "fs/FolderBeneath.h"
#include "fs/ListedBatch.h"
#include "fs/OpenDirectory.h"
#include "fs/PosixFile.h"
#include "fs/PosixRename.h"
#include "fs/PosixStatus.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

// As much as glibc's readdir asks for at once.
constexpr size_t ListingBuffer = 32768;

// Wrap the system call directly in this: errno is read here, and another call in between could
// change it.
Result<void> done(int rc) {
    return rc == 0 ? Result<void>() : Error::fromCode(errno);
}

int descriptorOf(const FolderHandle& folder) {
    return folder.descriptor();
}

timespec toTimespec(FileTime t) {
    return {time_t(t.seconds), long(t.nanoseconds)};
}

} // namespace

PosixFolder::~PosixFolder() {
    ::close(m_fd);
}

Result<EntryStatus> PosixFolder::status() const {
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return Error::fromCode(errno);
    return posixStatus(st);
}

// Fills batch up to maxEntries names, counting those it already holds. True means the batch is
// full and more may follow, false that the listing has ended. m_buffer, m_at and m_end keep the
// records not yet taken, so the next call goes on in the middle of a buffer; two threads must not
// list through one object at once.
Result<bool> PosixFolder::readNames(ListedBatch& batch, size_t maxEntries) {
    while (batch.entries.size() < maxEntries) {
        if (m_at >= m_end) {
            if (m_listed)
                return false;
            // Allocated at the first listing, so that a folder opened only to reach its entries
            // does without it.
            if (m_buffer.empty())
                m_buffer.resize(ListingBuffer);
            const ssize_t n = ::getdents64(m_fd, m_buffer.data(), m_buffer.size());
            if (n < 0)
                return Error::fromCode(errno);
            m_at = 0;
            m_end = size_t(n);
            if (n == 0) {
                m_listed = true;
                return false;
            }
        }
        const auto* de = reinterpret_cast<const struct dirent64*>(m_buffer.data() + m_at);
        // Records differ in length, and d_reclen leads to the next one. The step comes before the
        // continue below, or "." would be read forever.
        m_at += de->d_reclen;
        const char* name = de->d_name;
        // Leaves out "." and ".." alone: "..b" stays, as its third character is not the
        // terminating zero.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        batch.add(name, std::strlen(name));
    }
    return true;
}

Result<EntryStatus> PosixFolder::statusAt(const QByteArray& name) const {
    struct stat st;
    if (::fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Error::fromCode(errno);
    return posixStatus(st);
}

// sizeHint can only enlarge the buffer: with a PATH_MAX of 4096, a hint of 10 gives 4097 bytes and
// a hint of 5000 gives 5001.
Result<QByteArray> PosixFolder::readLinkAt(const QByteArray& name, qint64 sizeHint) const {
    // Room for the longest text and a byte more, so that a text cut short
    // is noticed.
    QByteArray buffer(qMax<qint64>(sizeHint, PATH_MAX) + 1, Qt::Uninitialized);
    const ssize_t n = ::readlinkat(m_fd, name.constData(), buffer.data(), size_t(buffer.size()));
    if (n < 0)
        return Error::fromCode(errno);
    if (n == buffer.size())
        return Error::fromCode(ENAMETOOLONG);
    buffer.truncate(n);
    return buffer;
}

Result<std::unique_ptr<FolderHandle>>
PosixFolder::openFolder(const QByteArray& relative, FolderUse use, PathLinks links) const {
    const DirectoryUse how = use == FolderUse::Walk ? DirectoryUse::Walk : DirectoryUse::List;
    int fd = -1;
    if (links == PathLinks::Refused) {
        fd = FolderBeneath::open(m_fd, relative, openFlags(how) & ~(O_DIRECTORY | O_CLOEXEC));
    } else {
        // An empty relative path means this folder itself; the system refuses an empty name, so
        // "." takes its place.
        fd = openDirectoryAt(m_fd, relative.isEmpty() ? QByteArrayLiteral(".") : relative, how);
    }
    if (fd < 0)
        return Error::fromCode(errno);
    return std::unique_ptr<FolderHandle>(std::make_unique<PosixFolder>(fd));
}

// A link under this name fails with ELOOP instead of being followed, and O_NONBLOCK keeps the open
// of a named pipe from waiting for a writer. The entry's type is not checked here; status() of the
// result tells it.
Result<std::unique_ptr<FileHandle>> PosixFolder::openFile(const QByteArray& name, Access access) {
    const int flags = access == Access::Read ? O_RDONLY : O_RDWR;
    const int fd = ::openat(m_fd, name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Error::fromCode(errno);
    return std::unique_ptr<FileHandle>(std::make_unique<PosixFile>(fd));
}

// O_EXCL makes a name that is taken fail with EEXIST, even when it is a link that leads nowhere.
// The umask still takes bits from mode.
Result<std::unique_ptr<FileHandle>> PosixFolder::createFile(const QByteArray& name, quint32 mode) {
    const int fd = ::openat(m_fd, name.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
    if (fd < 0)
        return Error::fromCode(errno);
    return std::unique_ptr<FileHandle>(std::make_unique<PosixFile>(fd));
}

// The file lives on this folder's file system without a name, and is gone when its last descriptor
// closes unless nameFile gives it one. Not every file system can do this.
Result<std::unique_ptr<FileHandle>> PosixFolder::createNameless(quint32 mode) {
    const int fd = ::openat(m_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode_t(mode));
    if (fd < 0)
        return Error::fromCode(errno);
    return std::unique_ptr<FileHandle>(std::make_unique<PosixFile>(fd));
}

// The folder must lie on the same file system as the file, since a hard link cannot cross to
// another.
Result<void> PosixFolder::nameFile(FileHandle& file, const QByteArray& name) {
    return resultOf(PosixRename::linkOpenFile(file.descriptor(), m_fd, name.constData()));
}

Result<void> PosixFolder::rename(const QByteArray& from, FolderHandle& target, const QByteArray& to,
                                 RenameMode mode) {
    const int toFd = descriptorOf(target);
    switch (mode) {
    case RenameMode::NoReplace:
        // noReplace returns the errno value itself, not -1, so done() would not fit here.
        return resultOf(PosixRename::noReplace(m_fd, from.constData(), toFd, to.constData()));
    case RenameMode::Exchange:
        // Swaps the two entries in one step; both names must exist.
        return done(::renameat2(m_fd, from.constData(), toFd, to.constData(), RENAME_EXCHANGE));
    case RenameMode::Replace:
        break;
    }
    return done(::renameat(m_fd, from.constData(), toFd, to.constData()));
}

// With no flags, linkat on Linux gives a symbolic link itself the second name, not the file it
// leads to.
Result<void> PosixFolder::hardLink(const QByteArray& from, FolderHandle& target,
                                   const QByteArray& to) {
    return done(::linkat(m_fd, from.constData(), descriptorOf(target), to.constData(), 0));
}

// Without AT_REMOVEDIR a folder is refused; with it, only an empty folder goes.
Result<void> PosixFolder::remove(const QByteArray& name, Remove what) {
    return done(::unlinkat(m_fd, name.constData(), what == Remove::Folder ? AT_REMOVEDIR : 0));
}

Result<void> PosixFolder::makeFolder(const QByteArray& name, quint32 mode) {
    return done(::mkdirat(m_fd, name.constData(), mode_t(mode)));
}

// The text is stored as it stands and need not lead anywhere.
Result<void> PosixFolder::makeLink(const QByteArray& name, const QByteArray& text) {
    return done(::symlinkat(text.constData(), m_fd, name.constData()));
}

Result<void> PosixFolder::setTimesAt(const QByteArray& name, FileTime modified,
                                     const FileTime* accessed) {
    // The kernel expects the access time first, then the modification time.
    const struct timespec times[2] = {accessed ? toTimespec(*accessed) : timespec{0, UTIME_OMIT},
                                      toTimespec(modified)};
    return done(::utimensat(m_fd, name.constData(), times, AT_SYMLINK_NOFOLLOW));
}

Result<void> PosixFolder::setModeAt(const QByteArray& name, quint32 mode) {
    // Linux keeps no modes of links: fchmodat refuses to follow none.
    return done(::fchmodat(m_fd, name.constData(), mode_t(mode), AT_SYMLINK_NOFOLLOW));
}

// Changes a link itself, not its target. Linux may clear the set-user-ID and set-group-ID bits of
// a file on a change of owner, so a mode that has them must be set afterwards.
Result<void> PosixFolder::setOwnerAt(const QByteArray& name, quint32 owner, quint32 group) {
    return done(
        ::fchownat(m_fd, name.constData(), uid_t(owner), gid_t(group), AT_SYMLINK_NOFOLLOW));
}

// Makes the folder's entries last, such as names just made, renamed or removed; the content of the
// files needs its own flush.
Result<void> PosixFolder::flush() {
    return done(::fsync(m_fd));
}

Result<qint64> PosixFolder::fileSystemType() const {
    struct statfs fs;
    if (::fstatfs(m_fd, &fs) != 0)
        return Error::fromCode(errno);
    // Through quint32, so that a type with its top bit set does not turn negative where f_type is
    // a signed 32-bit number: -2 becomes 4294967294.
    return qint64(quint32(fs.f_type));
}

Result<bool> PosixFolder::isMountTop() const {
#ifdef STATX_ATTR_MOUNT_ROOT
    struct statx stx;
    // The empty path with AT_EMPTY_PATH asks about m_fd itself. The mask says whether the kernel
    // reports this attribute here; if not, a cleared bit would mean nothing, and the comparison
    // below decides.
    if (::statx(m_fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &stx) == 0 &&
        (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
        return (stx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
#endif
    // Without the attribute: the folder above lies on another device, or it
    // is the folder itself (the system's root).
    struct stat self, up;
    if (::fstat(m_fd, &self) != 0 || ::fstatat(m_fd, "..", &up, 0) != 0)
        return Error::fromCode(errno);
    // On one device, inode 20 below inode 2 gives false; equal inodes mean that ".." led back to
    // the folder itself.
    return self.st_dev != up.st_dev || self.st_ino == up.st_ino;
}

// Gives 1 when the folder's flags have the case folding bit, 0 when they do not, and -1 when the
// flags cannot be read, so -1 must not be taken for either answer.
qint8 PosixFolder::caseFlag() const {
    // FS_IOC_GETFLAGS and FS_CASEFOLD_FL of linux/fs.h; the kernel reads an int.
    constexpr unsigned long GetFlags = _IOR('f', 1, long);
    constexpr int CaseFold = 0x40000000;
    int flags = 0;
    if (::ioctl(m_fd, GetFlags, &flags) != 0)
        return -1;
    return (flags & CaseFold) ? 1 : 0;
}

#endif

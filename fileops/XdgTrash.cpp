// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/XdgTrash.h"

#ifndef Q_OS_WIN

#include "fileops/ChangeLog.h"
#include "fs/CopyTemporary.h"
#include "fs/FdCloser.h"
#include "fs/FolderBeneath.h"
#include "fs/MediumTop.h"
#include "fs/PlainCopy.h"
#include "fs/PosixRename.h"
#include "fs/TemporaryName.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPair>
#include <QSet>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <mutex>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr char kInfoSuffix[] = ".trashinfo";
constexpr qsizetype kInfoSuffixLength = sizeof kInfoSuffix - 1;

QString noTrash() {
    return QCoreApplication::translate("shelltrash", "kein Papierkorb für diesen Ort", "no_trash");
}

QString systemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// Percent-encoded as a URL path: only unreserved characters and "/" stand
// as themselves.
QByteArray escaped(const QByteArray& path) {
    return path.toPercentEncoding("/");
}

QByteArray realFolder(const QByteArray& folder) {
    char buf[PATH_MAX];
    return ::realpath(folder.constData(), buf) ? QByteArray(buf) : QByteArray();
}

bool isBelowOrAt(const QByteArray& path, const QByteArray& folder) {
    return folder == "/" || path == folder || path.startsWith(folder + '/');
}

// Makes the folder name below dirFd for its owner alone, unless it is there;
// opens it without following a link. -1 with errno set.
int makeOwnFolder(int dirFd, const char* name) {
    if (::mkdirat(dirFd, name, 0700) != 0 && errno != EEXIST)
        return -1;
    return ::openat(dirFd, name, kDirFlags);
}

bool ownedByUs(const struct stat& st) {
    return st.st_uid == ::geteuid();
}

// A trash folder of one's own: a folder owned by us that nobody else may
// write to, where the file system keeps permission bits at all (exFAT and
// FAT through FUSE show every folder writable by all).
bool ownFolder(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || !ownedByUs(st))
        return false;
    if ((st.st_mode & 0022) == 0)
        return true;
    return ::fchmod(fd, st.st_mode & 07755) == 0 && ::fstat(fd, &st) == 0 &&
           ((st.st_mode & 0022) == 0 || (st.st_mode & 0777) == 0777);
}

bool forgetsItsContent(int fd) {
    struct statfs fs;
    return ::fstatfs(fd, &fs) == 0 && (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC);
}

int closeNoErrno(int fd) {
    const int saved = errno;
    if (fd >= 0)
        ::close(fd);
    errno = saved;
    return -1;
}

int writeAll(int fd, const QByteArray& text) {
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

QByteArray readSmall(int dirFd, const char* name) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    const FdCloser closer(fd);
    QByteArray out;
    char buf[4096];
    ssize_t n;
    while (out.size() < 65536 && (n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, n);
    return out;
}

// The home whose trash is ours: HOME where it is the effective user's,
// else that user's own from the user database (root run with another
// user's HOME, as sudo -E leaves it). fromEnvironment tells which.
QByteArray effectiveHome(bool* fromEnvironment) {
    struct stat st;
    const QByteArray env = qgetenv("HOME");
    *fromEnvironment =
        !env.isEmpty() && env.startsWith('/') && ::stat(env.constData(), &st) == 0 && ownedByUs(st);
    if (*fromEnvironment)
        return env;
    std::vector<char> buf(16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return QByteArray();
    const QByteArray own(found->pw_dir);
    return ::stat(own.constData(), &st) == 0 && ownedByUs(st) ? own : QByteArray();
}

// mkdir -p for the effective user alone: a missing folder is made only in a
// folder of that user. 0 or an errno value.
int makeOwnPath(const QByteArray& path) {
    for (qsizetype at = path.indexOf('/', 1);; at = path.indexOf('/', at + 1)) {
        const QByteArray part = at < 0 ? path : path.left(at);
        struct stat st;
        if (::stat(part.constData(), &st) != 0) {
            if (errno != ENOENT)
                return errno;
            const QByteArray parent = part.left(qMax<qsizetype>(part.lastIndexOf('/'), 1));
            if (::stat(parent.constData(), &st) != 0)
                return errno;
            if (!ownedByUs(st))
                return EACCES;
            if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
                return errno;
        }
        if (at < 0)
            return 0;
    }
}

// The highest folder on the device dev on the way from the medium's top
// (topFd, path top) down to the folder at real: a Btrfs subvolume's top.
// Empty where a call fails on the way.
QByteArray deviceTop(int topFd, const QByteArray& top, const QByteArray& real, dev_t dev) {
    const QByteArray rel = real.mid(top == "/" ? 1 : top.size() + 1);
    QByteArray path = top == "/" ? QByteArray() : top;
    int at = ::dup(topFd);
    for (const QByteArray& name : rel.split('/')) {
        if (name.isEmpty() || at < 0)
            continue;
        const int next =
            ::openat(at, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(at);
        at = next;
        path += '/' + name;
        struct stat st;
        if (at >= 0 && ::fstat(at, &st) == 0 && st.st_dev == dev) {
            ::close(at);
            return path;
        }
    }
    closeNoErrno(at);
    return QByteArray();
}

// The name a record's marker stands for: ".<record>.ovn-tmp-<token>".
QByteArray recordOfMarker(const char* marker) {
    const QByteArray name(marker);
    const qsizetype tail = qsizetype(TemporaryName::MarkLength + TemporaryName::TokenLength);
    return name.size() > tail + 1 ? name.mid(1, name.size() - tail - 1) : QByteArray();
}

// The trash's own name for an entry named base, the n-th tried: shortened
// where needed, never within a UTF-8 character.
QByteArray storedName(const QByteArray& base, int n) {
    const QByteArray suffix = n == 1 ? QByteArray() : '.' + QByteArray::number(n);
    qsizetype cut = qMin(base.size(), XdgTrash::MaxStoredName - suffix.size());
    while (cut > 0 && cut < base.size() && (uchar(base[cut]) & 0xc0) == 0x80)
        --cut;
    return base.left(cut) + suffix;
}

} // namespace

XdgTrash::~XdgTrash() {
    // What was moved in is on the disk before the move counts as done.
    if (m_moved && m_files >= 0)
        ::syncfs(m_files);
    close();
}

void XdgTrash::close() {
    if (m_files >= 0)
        ::close(m_files);
    if (m_info >= 0)
        ::close(m_info);
    m_files = m_info = -1;
    m_open = false;
}

bool XdgTrash::open(int dirFd, const QByteArray& folder, QString* why, const QByteArray& root) {
    struct stat st;
    if (::fstat(dirFd, &st) != 0) {
        *why = systemError(errno);
        return false;
    }
    if (m_open && st.st_dev == m_device)
        return true;
    if (m_moved && m_files >= 0)
        ::syncfs(m_files);
    m_moved = false;
    close();
    m_device = st.st_dev;
    m_mount = MediumTop::mountId(dirFd);
    bool fromEnvironment = false;
    const QByteArray home = effectiveHome(&fromEnvironment);
    struct stat homeStat;
    if (!home.isEmpty() && ::stat(home.constData(), &homeStat) == 0 && homeStat.st_dev == st.st_dev)
        return openHome(home, fromEnvironment, why);
    // The volume's top folder: its mount point, as the mount table says.
    QByteArray top = forgetsItsContent(dirFd) ? QByteArray() : MediumTop::of(dirFd);
    const QByteArray real = realFolder(folder);
    if (top.isEmpty() || real.isEmpty()) {
        *why = noTrash();
        return false;
    }
    const int topFd = ::open(top.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat topStat;
    if (topFd < 0 || ::fstat(topFd, &topStat) != 0) {
        closeNoErrno(topFd);
        *why = noTrash() + QStringLiteral(": ") + systemError(errno);
        return false;
    }
    // A Btrfs subvolume is a device of its own below the mount's top: its
    // own top takes the trash where that is not the profile's folder or
    // inside it, where a trash would hide in the backup.
    if (topStat.st_dev != st.st_dev) {
        const QByteArray own = deviceTop(topFd, top, real, st.st_dev);
        const QByteArray realRoot = root.isEmpty() ? QByteArray() : realFolder(root);
        if (!own.isEmpty() && !realRoot.isEmpty() && !isBelowOrAt(own, realRoot))
            top = own;
    }
    ::close(topFd);
    return openVolume(top, why);
}

bool XdgTrash::openHome(const QByteArray& home, bool homeFromEnvironment, QString* why) {
    QByteArray data = homeFromEnvironment ? qgetenv("XDG_DATA_HOME") : QByteArray();
    if (data.isEmpty() || !data.startsWith('/'))
        data = home + "/.local/share";
    // Made for its owner alone where missing, as a desktop would.
    if (const int err = makeOwnPath(data)) {
        *why = noTrash() + QStringLiteral(": ") + systemError(err);
        return false;
    }
    const int dataFd = ::open(data.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (dataFd < 0 || ::fstat(dataFd, &st) != 0 || !ownedByUs(st)) {
        const int err = dataFd < 0 ? errno : EACCES;
        closeNoErrno(dataFd);
        *why = noTrash() + QStringLiteral(": ") + systemError(err);
        return false;
    }
    // The home trash is the user's own: it may be a link they made.
    if (::mkdirat(dataFd, "Trash", 0700) != 0 && errno != EEXIST) {
        *why = noTrash() + QStringLiteral(": ") + systemError(errno);
        closeNoErrno(dataFd);
        return false;
    }
    const int trash = ::openat(dataFd, "Trash", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    closeNoErrno(dataFd);
    m_home = true;
    m_top.clear();
    m_path = data + "/Trash";
    return openParts(trash, why);
}

bool XdgTrash::openVolume(const QByteArray& top, QString* why) {
    const int topFd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (topFd < 0) {
        *why = noTrash() + QStringLiteral(": ") + systemError(errno);
        return false;
    }
    const QByteArray uid = QByteArray::number(uint(::geteuid()));
    int trash = -1;
    // A shared ".Trash" counts only as a real sticky folder, never a link.
    const int shared = ::openat(topFd, ".Trash", kDirFlags);
    struct stat st;
    const QByteArray above = top.endsWith('/') ? top : top + '/';
    if (shared >= 0 && ::fstat(shared, &st) == 0 && (st.st_mode & S_ISVTX)) {
        trash = makeOwnFolder(shared, uid.constData());
        if (trash >= 0 && !ownFolder(trash))
            trash = closeNoErrno(trash);
        m_path = above + ".Trash/" + uid;
    }
    closeNoErrno(shared);
    if (trash < 0) {
        trash = makeOwnFolder(topFd, (".Trash-" + uid).constData());
        if (trash >= 0 && !ownFolder(trash))
            trash = closeNoErrno(trash);
        m_path = above + ".Trash-" + uid;
    }
    closeNoErrno(topFd);
    m_home = false;
    m_top = top;
    return openParts(trash, why);
}

bool XdgTrash::openParts(int trashFd, QString* why) {
    if (trashFd < 0) {
        *why = noTrash() + QStringLiteral(": ") + systemError(errno);
        return false;
    }
    struct stat st;
    // A trash on another medium would mean copying, not moving. On one mount
    // a Btrfs subvolume is a device of its own all the same.
    if (::fstat(trashFd, &st) != 0 ||
        (st.st_dev != m_device && (m_mount == 0 || MediumTop::mountId(trashFd) != m_mount))) {
        closeNoErrno(trashFd);
        *why = noTrash();
        return false;
    }
    m_files = makeOwnFolder(trashFd, "files");
    m_info = makeOwnFolder(trashFd, "info");
    closeNoErrno(trashFd);
    if (m_files < 0 || m_info < 0) {
        *why = noTrash() + QStringLiteral(": ") + systemError(errno);
        close();
        return false;
    }
    m_open = true;
    clearAbandoned();
    return true;
}

void XdgTrash::clearAbandoned() {
    // Once per trash and process: the copies of a share's threads open it at
    // the same time, and each one's fresh marker is its own.
    struct stat self;
    if (::fstat(m_info, &self) != 0)
        return;
    {
        static std::mutex lock;
        static QSet<QPair<dev_t, ino_t>> cleared;
        const std::lock_guard<std::mutex> guard(lock);
        if (cleared.contains({self.st_dev, self.st_ino}))
            return;
        cleared.insert({self.st_dev, self.st_ino});
    }
    const int listFd = ::openat(m_info, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (!dir) {
        closeNoErrno(listFd);
        return;
    }
    while (const dirent* e = ::readdir(dir)) {
        if (!TemporaryName::matches(e->d_name))
            continue;
        const int fd = ::openat(m_info, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        const FdCloser closer(fd);
        struct stat st, byName;
        // Only a lock taken here proves that no run writes it: a run takes
        // it the moment it made the file.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
            ::fstatat(m_info, e->d_name, &byName, AT_SYMLINK_NOFOLLOW) != 0 ||
            byName.st_ino != st.st_ino)
            continue;
        const QByteArray record = recordOfMarker(e->d_name);
        const QByteArray content = readSmall(m_info, e->d_name);
        if (record.endsWith(kInfoSuffix) && !content.isEmpty()) {
            const QByteArray stored = record.chopped(kInfoSuffixLength);
            struct stat entry;
            // The very record it stands for, and its entry never came.
            if (::fstatat(m_files, stored.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0 &&
                errno == ENOENT && readSmall(m_info, record.constData()) == content)
                ::unlinkat(m_info, record.constData(), 0);
        }
        ::unlinkat(m_info, e->d_name, 0);
    }
    ::closedir(dir);
    // Copies of old versions a killed run did not finish.
    CopyTemporary::removeAbandoned(m_files, true);
}

QByteArray XdgTrash::recordedPath(const QByteArray& folder, const QByteArray& name) const {
    const QByteArray full = (folder.endsWith('/') ? folder : folder + '/') + name;
    if (m_home)
        return full;
    // A volume's trash records the path below its top folder, so that the
    // volume can be mounted elsewhere.
    const QByteArray real = realFolder(folder);
    const QByteArray prefix = m_top.endsWith('/') ? m_top : m_top + '/';
    const QByteArray inside = (real.endsWith('/') ? real : real + '/') + name;
    return inside.startsWith(prefix) ? inside.mid(prefix.size()) : full;
}

int XdgTrash::claim(const QByteArray& path, Claim* claim) {
    const QByteArray base = path.mid(path.lastIndexOf('/') + 1);
    const QByteArray text =
        "[Trash Info]\nPath=" + escaped(path) + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
        '\n';
    for (int n = 1; n < 10000; ++n) {
        const QByteArray name = storedName(base, n);
        const QByteArray record = name + kInfoSuffix;
        struct stat st;
        // The record claims the name; a file of that name must not be there either.
        if (::fstatat(m_files, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ||
            ::fstatat(m_info, record.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        // The marker first: from now on a killed run's record is known as its own.
        const QByteArray marker = TemporaryName::make(record);
        const int markerFd = ::openat(m_info, marker.constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (markerFd < 0)
            return errno;
        ::flock(markerFd, LOCK_EX | LOCK_NB);
        int err = writeAll(markerFd, text);
        // The record complete before it has its name: a second name of the
        // marker, or a copy of its own where there are no hard links.
        if (err == 0 && ::linkat(m_info, marker.constData(), m_info, record.constData(), 0) != 0) {
            err = errno;
            if (err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK) {
                CopyTemporary copy;
                err = copy.create(m_info, record) ? writeAll(copy.fd(), text) : errno;
                if (err == 0)
                    err = copy.placeNew(m_info, record);
                else
                    copy.discard(m_info);
            }
        }
        if (err != 0) {
            ::unlinkat(m_info, marker.constData(), 0);
            ::close(markerFd);
            if (err == EEXIST)
                continue;
            return err;
        }
        *claim = {name, marker, markerFd};
        return 0;
    }
    return EEXIST;
}

void XdgTrash::settle(Claim& claim, bool arrived) {
    if (!arrived)
        ::unlinkat(m_info, (claim.stored + kInfoSuffix).constData(), 0);
    ::unlinkat(m_info, claim.marker.constData(), 0);
    ::close(claim.markerFd);
    claim.markerFd = -1;
}

int XdgTrash::moveIn(int dirFd, const QByteArray& folder, const QByteArray& name,
                     const BeforeMove& before) {
    Claim c;
    if (const int err = claim(recordedPath(folder, name), &c))
        return err;
    if (before)
        before(c.stored);
    const int err = PosixRename::noReplace(dirFd, name.constData(), m_files, c.stored.constData());
    settle(c, err == 0);
    m_moved = m_moved || err == 0;
    return err;
}

int XdgTrash::keepVersion(int dirFd, const QByteArray& folder, const QByteArray& name,
                          QByteArray* stored) {
    Claim c;
    if (const int err = claim(recordedPath(folder, name), &c))
        return err;
    int err = ::linkat(dirFd, name.constData(), m_files, c.stored.constData(), 0) == 0 ? 0 : errno;
    if (err == EPERM || err == EOPNOTSUPP || err == EMLINK || err == EXDEV || err == ENOSYS)
        err = PlainCopy::copyAt(dirFd, name, m_files, c.stored);
    settle(c, err == 0);
    if (err == 0 && stored)
        *stored = c.stored;
    return err;
}

bool XdgTrash::moveToTrash(const QByteArray& path, OperationFailure* failure,
                           const QByteArray& root, ChangeLog* log) {
    failure->path = path;
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.mid(slash + 1);
    // An empty path must not be taken for the current folder.
    if (slash < 0 || name.isEmpty() || name == "." || name == "..") {
        failure->reason = systemError(failure->error = ENOENT);
        return false;
    }
    const QByteArray folder = slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
    // Below the root every folder is opened without following a link: a link
    // put where a folder was would lead the trash command elsewhere.
    QByteArray top = root.isEmpty() ? folder : root;
    while (top.size() > 1 && top.endsWith('/'))
        top.chop(1);
    QByteArray rel;
    if (folder != top) {
        const QByteArray prefix = top == "/" ? top : top + '/';
        if (!folder.startsWith(prefix)) {
            failure->reason = systemError(failure->error = EINVAL);
            return false;
        }
        rel = folder.mid(prefix.size());
    }
    const int topFd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int dirFd = topFd < 0 ? -1 : FolderBeneath::open(topFd, rel, O_RDONLY);
    const int openErr = errno;
    closeNoErrno(topFd);
    if (dirFd < 0) {
        failure->reason = systemError(failure->error = openErr);
        return false;
    }
    struct stat st;
    int err = ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
    XdgTrash trash;
    QString why;
    if (err == 0 && !trash.open(dirFd, folder, &why, root)) {
        ::close(dirFd);
        failure->reason = why;
        failure->code = FailureCode::NoTrash;
        return false;
    }
    qint64 told = -1;
    if (err == 0) {
        const EntryState state = log ? EntryState::at(dirFd, name) : EntryState();
        if (log && ::fstat(dirFd, &st) == 0)
            log->changing({EntryChange::FolderTime, folder, EntryState::of(st), {}, {}});
        err = trash.moveIn(dirFd, folder, name, [&](const QByteArray& stored) {
            if (log)
                told = log->changing({EntryChange::Trashed,
                                      path,
                                      state,
                                      {KeptPlace::Trash, trash.path(), stored},
                                      {}});
        });
    }
    if (err != 0 && told >= 0)
        log->notMade(told);
    ::close(dirFd);
    if (err == 0)
        return true;
    failure->reason = systemError(err);
    failure->error = err;
    return false;
}

#endif

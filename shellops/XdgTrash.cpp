// SPDX-License-Identifier: GPL-3.0-or-later
#include "shellops/XdgTrash.h"

#ifndef Q_OS_WIN

#include "shellops/FolderBeneath.h"
#include "shellops/PlainCopy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// Puts files and folders into the trash of the file system they lie on, working through open
// descriptors so that the folder checked is also the folder used. open compares device numbers to
// choose the home or the volume trash and keeps descriptors of its "files" and "info" folders;
// moveIn and keepVersion need it to have succeeded first. Both write the record before they touch
// the entry and take it back when the entry cannot follow. moveToTrash runs the whole sequence for
// a single path.
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QString noTrash() {
    return QCoreApplication::translate("shelltrash", "kein Papierkorb für diesen Ort", "no_trash");
}

QString systemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// Percent-encoded as a URL path: only unreserved characters and "/" stand
// as themselves.
QByteArray escaped(const QByteArray& path) {
    // Works on bytes, so a name that is not valid UTF-8 survives: "a b/c" becomes "a%20b/c".
    return path.toPercentEncoding("/");
}

QByteArray realFolder(const QByteArray& folder) {
    char buf[PATH_MAX];
    return ::realpath(folder.constData(), buf) ? QByteArray(buf) : QByteArray();
}

// Makes the folder name below dirFd for its owner alone, unless it is there;
// opens it without following a link. -1 with errno set.
int makeOwnFolder(int dirFd, const char* name) {
    if (::mkdirat(dirFd, name, 0700) != 0 && errno != EEXIST)
        return -1;
    // O_NOFOLLOW and O_DIRECTORY judge what was already there: a link or a plain file under that
    // name fails here.
    return ::openat(dirFd, name, kDirFlags);
}

// A trash folder of one's own: a folder owned by us that nobody else may
// write to.
bool ownFolder(int fd) {
    struct stat st;
    // Mode 0755 passes; 0775 does not, as 0775 & 0022 leaves the group's write bit.
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0022) == 0;
}

bool forgetsItsContent(const QByteArray& path) {
    struct statfs fs;
    return ::statfs(path.constData(), &fs) == 0 &&
           (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC);
}

// Keeps errno for the message still to be made from it. Returning -1 lets a caller close and
// invalidate a descriptor in one assignment; a negative fd is let through.
int closeNoErrno(int fd) {
    const int saved = errno;
    if (fd >= 0)
        ::close(fd);
    errno = saved;
    return -1;
}

} // namespace

XdgTrash::~XdgTrash() {
    close();
}

void XdgTrash::close() {
    if (m_files >= 0)
        ::close(m_files);
    if (m_info >= 0)
        ::close(m_info);
    // Resetting both makes a second call harmless: open, openParts and the destructor may each get
    // here.
    m_files = m_info = -1;
    m_open = false;
}

bool XdgTrash::open(int dirFd, const QByteArray& folder, QString* why) {
    struct stat st;
    if (::fstat(dirFd, &st) != 0) {
        *why = systemError(errno);
        return false;
    }
    // One trash serves all folders of a device, so it is looked up again only when the device
    // changes. A failed lookup leaves m_open false and is tried anew.
    if (m_open && st.st_dev == m_device)
        return true;
    close();
    // Set before the trash is opened, because openParts compares the trash's device with it.
    m_device = st.st_dev;
    const QByteArray home = qgetenv("HOME");
    struct stat homeStat;
    if (!home.isEmpty() && ::stat(home.constData(), &homeStat) == 0 && homeStat.st_dev == st.st_dev)
        return openHome(why);
    // The volume's top folder: the highest folder above on the same device.
    QByteArray top = realFolder(folder);
    if (top.isEmpty() || forgetsItsContent(top)) {
        *why = noTrash();
        return false;
    }
    // With "/mnt/usb/a" on a volume mounted at "/mnt/usb", top moves up once and stops, as "/mnt"
    // has another device. The qMax turns the parent of "/mnt" into "/" instead of an empty path.
    // The path must be the resolved one: cutting off a link's name would not give its target's
    // parent.
    while (top.size() > 1) {
        const QByteArray up = top.left(qMax<qsizetype>(top.lastIndexOf('/'), 1));
        struct stat upStat;
        if (::stat(up.constData(), &upStat) != 0 || upStat.st_dev != st.st_dev)
            break;
        top = up;
    }
    return openVolume(top, why);
}

bool XdgTrash::openHome(QString* why) {
    // A relative value counts as unset.
    QByteArray data = qgetenv("XDG_DATA_HOME");
    if (data.isEmpty() || !data.startsWith('/'))
        data = qgetenv("HOME") + "/.local/share";
    // Made for its owner alone where missing, as a desktop would.
    for (qsizetype at = data.indexOf('/', 1); at != -1; at = data.indexOf('/', at + 1))
        ::mkdir(data.left(at).constData(), 0700);
    ::mkdir(data.constData(), 0700);
    // The results of the mkdir calls are ignored, since most of these folders exist; a failure
    // that matters shows here.
    const int dataFd = ::open(data.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dataFd < 0) {
        *why = noTrash() + QStringLiteral(": ") + systemError(errno);
        return false;
    }
    // The home trash is the user's own: it may be a link they made.
    if (::mkdirat(dataFd, "Trash", 0700) != 0 && errno != EEXIST) {
        *why = noTrash() + QStringLiteral(": ") + systemError(errno);
        closeNoErrno(dataFd);
        return false;
    }
    const int trash = ::openat(dataFd, "Trash", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Keeps the errno of a failed openat, which openParts reports when it is handed -1.
    closeNoErrno(dataFd);
    m_home = true;
    m_top.clear();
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
    if (shared >= 0 && ::fstat(shared, &st) == 0 && (st.st_mode & S_ISVTX)) {
        // For user 1000 this is ".Trash/1000". If it cannot be had, or belongs to someone else or
        // is writable by others, ".Trash-1000" is tried below under the same test.
        trash = makeOwnFolder(shared, uid.constData());
        if (trash >= 0 && !ownFolder(trash))
            trash = closeNoErrno(trash);
    }
    closeNoErrno(shared);
    if (trash < 0) {
        trash = makeOwnFolder(topFd, (".Trash-" + uid).constData());
        if (trash >= 0 && !ownFolder(trash))
            trash = closeNoErrno(trash);
    }
    closeNoErrno(topFd);
    m_home = false;
    m_top = top;
    return openParts(trash, why);
}

// Takes over trashFd and closes it on every path; only the two folders inside stay open. A
// negative trashFd stands for the caller's failure, with errno still set.
bool XdgTrash::openParts(int trashFd, QString* why) {
    if (trashFd < 0) {
        *why = noTrash() + QStringLiteral(": ") + systemError(errno);
        return false;
    }
    struct stat st;
    if (::fstat(trashFd, &st) != 0 || st.st_dev != m_device) {
        // A trash on another file system would mean copying, not moving.
        closeNoErrno(trashFd);
        *why = noTrash();
        return false;
    }
    m_files = makeOwnFolder(trashFd, "files");
    m_info = makeOwnFolder(trashFd, "info");
    closeNoErrno(trashFd);
    if (m_files < 0 || m_info < 0) {
        *why = noTrash() + QStringLiteral(": ") + systemError(errno);
        // One of the two may have been opened; close releases it.
        close();
        return false;
    }
    m_open = true;
    return true;
}

QByteArray XdgTrash::recordedPath(int dirFd, const QByteArray& folder,
                                  const QByteArray& name) const {
    (void)dirFd;
    const QByteArray full = (folder.endsWith('/') ? folder : folder + '/') + name;
    if (m_home)
        return full;
    // A volume's trash records the path below its top folder, so that the
    // volume can be mounted elsewhere.
    const QByteArray real = realFolder(folder);
    // The closing slash keeps "/mnt/usb2" from counting as below "/mnt/usb". With that top folder,
    // "a.txt" in "/mnt/usb/docs" is recorded as "docs/a.txt". The folder is resolved first because
    // m_top is a real path too.
    const QByteArray prefix = m_top.endsWith('/') ? m_top : m_top + '/';
    const QByteArray inside = (real.endsWith('/') ? real : real + '/') + name;
    return inside.startsWith(prefix) ? inside.mid(prefix.size()) : full;
}

int XdgTrash::record(const QByteArray& path, QByteArray* stored) {
    const QByteArray base = path.mid(path.lastIndexOf('/') + 1);
    const QByteArray text =
        "[Trash Info]\nPath=" + escaped(path) + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
        '\n';
    // Tries "a.txt", then "a.txt.2" up to "a.txt.9999", and gives up with EEXIST.
    for (int n = 1; n < 10000; ++n) {
        const QByteArray name = n == 1 ? base : base + '.' + QByteArray::number(n);
        struct stat st;
        // The record claims the name; a file of that name must not be there either.
        if (::fstatat(m_files, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        // O_EXCL makes the claim atomic: of two programs trashing the same name at once, one gets
        // EEXIST and goes on to the next number.
        const int fd = ::openat(m_info, (name + ".trashinfo").constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
        const int err = written ? 0 : errno ? errno : EIO;
        ::close(fd);
        // A record cut short is removed again, which also frees its name.
        if (err) {
            ::unlinkat(m_info, (name + ".trashinfo").constData(), 0);
            return err;
        }
        *stored = name;
        return 0;
    }
    return EEXIST;
}

int XdgTrash::moveIn(int dirFd, const QByteArray& folder, const QByteArray& name) {
    QByteArray stored;
    if (const int err = record(recordedPath(dirFd, folder, name), &stored))
        return err;
    // A rename replaces a file already standing at its target, which is why record also looks for
    // the name in "files". Both folders are on one device, as openParts made sure.
    if (::renameat(dirFd, name.constData(), m_files, stored.constData()) == 0)
        return 0;
    // Saved before unlinkat can overwrite it.
    const int err = errno;
    ::unlinkat(m_info, (stored + ".trashinfo").constData(), 0);
    return err;
}

int XdgTrash::keepVersion(int dirFd, const QByteArray& folder, const QByteArray& name) {
    QByteArray stored;
    if (const int err = record(recordedPath(dirFd, folder, name), &stored))
        return err;
    // The second name shares the file's content, so the new version must come as a new file under
    // the old name: writing into the old one would change the kept version too.
    int err = ::linkat(dirFd, name.constData(), m_files, stored.constData(), 0) == 0 ? 0 : errno;
    // These errors say that no link can be made here, while a copy still may work. Others, such as
    // ENOENT, go back to the caller.
    if (err == EPERM || err == EOPNOTSUPP || err == EMLINK || err == EXDEV || err == ENOSYS)
        err = PlainCopy::copyAt(dirFd, name, m_files, stored);
    if (err != 0)
        ::unlinkat(m_info, (stored + ".trashinfo").constData(), 0);
    return err;
}

bool XdgTrash::moveToTrash(const QByteArray& path, ShellFailure* failure, const QByteArray& root) {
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
    // folder has no closing slash, so root must lose its own to compare equal; "/" stays as it is.
    while (top.size() > 1 && top.endsWith('/'))
        top.chop(1);
    QByteArray rel;
    if (folder != top) {
        // With root "/a/b", folder "/a/b/c" gives "c", while "/a/bc" is refused with EINVAL.
        const QByteArray prefix = top == "/" ? top : top + '/';
        if (!folder.startsWith(prefix)) {
            failure->reason = systemError(failure->error = EINVAL);
            return false;
        }
        rel = folder.mid(prefix.size());
    }
    // The root itself may be reached through a link; the strict way starts below it.
    const int topFd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int dirFd = topFd < 0 ? -1 : FolderBeneath::open(topFd, rel, O_RDONLY);
    const int openErr = errno;
    closeNoErrno(topFd);
    if (dirFd < 0) {
        failure->reason = systemError(failure->error = openErr);
        return false;
    }
    struct stat st;
    // Looked at before the trash is opened, so that a missing entry is reported as such and no
    // trash folders are made for it.
    int err = ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
    XdgTrash trash;
    QString why;
    if (err == 0 && !trash.open(dirFd, folder, &why)) {
        ::close(dirFd);
        failure->reason = why;
        failure->code = FailureCode::NoTrash;
        return false;
    }
    if (err == 0)
        err = trash.moveIn(dirFd, folder, name);
    ::close(dirFd);
    if (err == 0)
        return true;
    failure->reason = systemError(err);
    failure->error = err;
    return false;
}

#endif

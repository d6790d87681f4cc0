// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Small helpers on raw byte paths: the names under test need not be UTF-8,
// so nothing here goes through QString.
namespace fixture {

// Writes all bytes with a single write call and returns true only when the write was complete and
// close and chmod succeeded too. An existing file is truncated and rewritten in place, so it keeps
// its inode; a test that needs a new inode writes a second file and renames it over the first.
inline bool writeFile(const QByteArray& path, const QByteArray& data, mode_t mode = 0644) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    // The umask can strip bits from the mode handed to open, and open leaves the mode of an
    // existing file alone. The chmod gives the file exactly the mode asked for in both cases.
    return ::close(fd) == 0 && ok && ::chmod(path.constData(), mode) == 0;
}

// Returns "<missing>" when the file cannot be opened, whatever the cause, so that an absent file
// does not compare equal to an empty one and the failure message of a comparison shows it.
inline QByteArray readFile(const QByteArray& path) {
    QByteArray out;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArrayLiteral("<missing>");
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, n);
    ::close(fd);
    return out;
}

// Sets access and modification time to the same value. The seconds may be negative for times
// before 1970; the nanoseconds must lie in 0 to 999999999 and count forward from the second.
inline bool setTimes(const QByteArray& path, qint64 sec, long nsec) {
    const struct timespec t[2] = {{sec, nsec}, {sec, nsec}};
    return ::utimensat(AT_FDCWD, path.constData(), t, 0) == 0;
}

// Uses lstat, so a symbolic link counts as existing even when what it points to does not.
inline bool exists(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

inline bool isFolder(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Follows links, unlike exists() and isFolder(). The struct starts zeroed, so a path that cannot
// be read yields size, mode and times of 0 instead of random values.
inline struct stat statOf(const QByteArray& path) {
    struct stat st {};
    ::stat(path.constData(), &st);
    return st;
}

// Names in a folder, as bytes, without "." and "..".
inline QList<QByteArray> names(const QByteArray& folder) {
    QList<QByteArray> out;
    DIR* d = ::opendir(folder.constData());
    if (!d)
        return out;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            out << n;
    }
    ::closedir(d);
    return out;
}

// rm -rf on bytes: Qt's own removal cannot reach names that are not UTF-8.
inline void removeTree(const QByteArray& path) {
    ::nftw(
        path.constData(),
        [](const char* p, const struct stat*, int, struct FTW*) {
            ::remove(p);
            // Zero keeps the walk going even after a remove that failed; any other value would end
            // it. FTW_DEPTH hands over a folder after its contents, so it is empty when its turn
            // comes, and FTW_PHYS removes a link itself instead of walking through it.
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
}

// Looks for ".ovn-" anywhere in the name, which is wider than the test
// CopyTemporary::isTemporaryName makes: look-alike names of a user's files are listed too.
inline QList<QByteArray> leftoverTemps(const QByteArray& folder) {
    QList<QByteArray> out;
    for (const QByteArray& n : names(folder))
        if (n.contains(".ovn-"))
            out << n;
    return out;
}

// Repeatable content: byte i is seed + 7 * i + i / 251, cut to one byte. With seed 'a' (97) byte 0
// is 97, byte 1 is 104 and byte 251 is 97 + 1757 + 1 = 1855, cut to 63. Without the last term the
// content would repeat every 256 bytes; with it, data shifted by 4096 bytes differs in each byte,
// as the term grows by 16 or 17.
inline QByteArray pattern(qsizetype size, char seed) {
    QByteArray out(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char(seed + i * 7 + i / 251);
    return out;
}

// A mounted file system, unmounted again when this goes away.
class Mount {
public:
    Mount() = default;
    ~Mount() {
        // MNT_DETACH takes the mount out of the tree even while something still has a file open
        // there. A Mount local to a test ends before cleanup() runs, so removeTree() then finds a
        // plain folder.
        if (!m_point.isEmpty())
            ::umount2(m_point.constData(), MNT_DETACH);
    }
    // A copy would unmount the same point a second time.
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    // A tmpfs of the given size; an empty text means success, else why not.
    QByteArray tmpfs(const QByteArray& point, const QByteArray& size) {
        ::mkdir(point.constData(), 0755);
        const QByteArray opts = "size=" + size;
        if (::mount("tmpfs", point.constData(), "tmpfs", 0, opts.constData()) != 0)
            return QByteArray("cannot mount a tmpfs: ") + std::strerror(errno);
        // Set only after the mount succeeded, here and in the two methods below; the destructor
        // leaves a point alone that was never mounted.
        m_point = point;
        return {};
    }

    // A small ext2 image through a loop device.
    QByteArray ext2(const QByteArray& image, const QByteArray& point) {
        ::mkdir(point.constData(), 0755);
        QProcess mkfs;
        mkfs.start(QStringLiteral("mkfs.ext2"),
                   {QStringLiteral("-q"), QString::fromLocal8Bit(image), QStringLiteral("4M")});
        // waitForFinished() is also false when the program could not be started, so a machine
        // without mkfs.ext2 gets the text and the caller can skip.
        if (!mkfs.waitForFinished() || mkfs.exitStatus() != QProcess::NormalExit ||
            mkfs.exitCode() != 0)
            return "mkfs.ext2 not available or failed";
        QProcess mnt;
        mnt.start(QStringLiteral("mount"),
                  {QStringLiteral("-o"), QStringLiteral("loop"), QString::fromLocal8Bit(image),
                   QString::fromLocal8Bit(point)});
        if (!mnt.waitForFinished() || mnt.exitCode() != 0)
            return "cannot mount a loop device: " + mnt.readAllStandardError().trimmed();
        m_point = point;
        return {};
    }

    // A Btrfs image (sparse, the smallest Btrfs makes) through a loop device.
    QByteArray btrfs(const QByteArray& image, const QByteArray& point) {
        ::mkdir(point.constData(), 0755);
        QProcess mkfs;
        mkfs.start(QStringLiteral("sh"),
                   {QStringLiteral("-c"), QStringLiteral("truncate -s 120M '%1' && mkfs.btrfs "
                                                         "-q -f '%1' >/dev/null 2>&1")
                                              .arg(QString::fromLocal8Bit(image))});
        // The && in the shell line makes the exit code 0 only when both truncate and mkfs.btrfs
        // succeeded; a missing program gives a nonzero code as well.
        if (!mkfs.waitForFinished() || mkfs.exitCode() != 0)
            return "mkfs.btrfs not available or failed (btrfs-progs)";
        QProcess mnt;
        mnt.start(QStringLiteral("mount"),
                  {QStringLiteral("-o"), QStringLiteral("loop"), QString::fromLocal8Bit(image),
                   QString::fromLocal8Bit(point)});
        if (!mnt.waitForFinished() || mnt.exitCode() != 0)
            return "cannot mount a Btrfs image: " + mnt.readAllStandardError().trimmed();
        m_point = point;
        return {};
    }

private:
    QByteArray m_point;
};

} // namespace fixture

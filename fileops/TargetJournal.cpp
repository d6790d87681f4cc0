// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/TargetJournal.h"

#ifndef Q_OS_WIN

#include "fs/CopyTemporary.h"
#include "fs/FdCloser.h"
#include "fs/FolderBeneath.h"
#include "fs/FuseFileSystem.h"
#include "fs/TemporaryName.h"

#include <QList>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Records the work a copy still has open in a target tree as lines of NUL-ended fields, and
// carries out such lines when a later copy finds them. add() makes and locks the journal at the
// first record and appends each one; finish() reads the same fields back, so a change to a
// record's fields must be made on both sides. The flock on the journal tells recover() which ones
// belong to a copy still running.
constexpr char kBase[] = "ovn-journal";
// How far a moved time may lie from the journal's last line and still be
// the copy's: a file edited later keeps its time.
constexpr time_t kRetimeWindowSeconds = 120;

// Asks for kBase between the dot and the mark as well, so that another temporary is not read as a
// journal and then removed.
bool isJournal(const char* name) {
    const QByteArray n(name);
    return TemporaryName::matches(name) &&
           n.startsWith('.' + QByteArray(kBase) + TemporaryName::Mark);
}

QByteArray readAll(int fd) {
    QByteArray out;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, n);
    return out;
}

void restoreFolder(int rootFd, const QByteArray& relative, const QByteArray& sourceFolder) {
    struct stat source;
    if (::stat(sourceFolder.constData(), &source) != 0 || !S_ISDIR(source.st_mode))
        return;
    if (relative.isEmpty()) {
        SetFolderTime(rootFd, ".", source.st_atim, source.st_mtim);
        return;
    }
    QByteArray folder, name;
    FolderBeneath::split(relative, &folder, &name);
    const int parent = FolderBeneath::open(rootFd, folder, O_PATH);
    if (parent < 0)
        return;
    SetFolderTime(parent, name.constData(), source.st_atim, source.st_mtim);
    ::close(parent);
}

void retime(int rootFd, const QByteArray& relative, const struct timespec& mtime, qint64 size,
            time_t written) {
    QByteArray folder, name;
    FolderBeneath::split(relative, &folder, &name);
    const int dirFd = FolderBeneath::open(rootFd, folder, O_PATH);
    if (dirFd < 0)
        return;
    const FdCloser closer(dirFd);
    struct stat st;
    // Only a regular file of the recorded size, with another time than the recorded one, is
    // changed, and only if that time lies near the journal's last line. With written at 1000, a
    // time of 1120 is still put right, while 1121 is left alone.
    if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        qint64(st.st_size) != size ||
        (st.st_mtim.tv_sec == mtime.tv_sec && st.st_mtim.tv_nsec == mtime.tv_nsec) ||
        qAbs(st.st_mtim.tv_sec - written) > kRetimeWindowSeconds)
        return;
    const struct timespec times[2] = {st.st_atim, mtime};
    ::utimensat(dirFd, name.constData(), times, AT_SYMLINK_NOFOLLOW);
}

// Carries out one journal's lines.
void finish(int rootFd, const QByteArray& text, time_t written) {
    const QList<QByteArray> f = text.split('\0');
    QList<QByteArray> folderTimes;
    for (qsizetype i = 0; i < f.size();) {
        const QByteArray& kind = f[i];
        if (kind == "N" && i + 1 < f.size()) {
            const int fd = FolderBeneath::open(rootFd, f[i + 1], O_RDONLY);
            if (fd >= 0) {
                CopyTemporary::removeAbandoned(fd, true);
                ::close(fd);
            }
            i += 2;
        } else if (kind == "R" && i + 4 < f.size()) {
            const struct timespec mtime = {time_t(f[i + 2].toLongLong()), long(f[i + 3].toLong())};
            retime(rootFd, f[i + 1], mtime, f[i + 4].toLongLong(), written);
            i += 5;
        } else if (kind == "F" && i + 2 < f.size()) {
            // After everything else in them: deepest last told, first done.
            folderTimes << f[i + 1] << f[i + 2];
            i += 3;
        } else {
            // Steps over the empty field after the last NUL, and over the letter of a line that
            // has too few fields left.
            ++i;
        }
    }
    // The list holds pairs of target and source: for three folders its size is 6 and i runs 4, 2,
    // 0. Removing temporaries in the loop above moves the times of their folders, so this must
    // come after it.
    for (qsizetype i = folderTimes.size() - 2; i >= 0; i -= 2)
        restoreFolder(rootFd, folderTimes[i], folderTimes[i + 1]);
}

} // namespace

TargetJournal::~TargetJournal() {
    // Closing gives up the lock but leaves the file: a journal that remove() did not take away
    // stays for recover().
    if (m_fd >= 0)
        ::close(m_fd);
}

void TargetJournal::recover(int rootFd) {
    const int listFd = ::openat(rootFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    // The names are gathered first, because carrying out a journal removes entries from the folder
    // being listed.
    QList<QByteArray> found;
    while (const dirent* e = ::readdir(dir))
        if (isJournal(e->d_name))
            found << QByteArray(e->d_name);
    ::closedir(dir);
    for (const QByteArray& name : found) {
        const int fd = ::openat(rootFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        const FdCloser closer(fd);
        // The name is looked up again once the lock is held: its copy may have ended and removed
        // the journal since the listing, and the name may then be gone or stand for another file.
        struct stat st, byName;
        // Only a lock taken here proves that its copy is not running.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
            ::fstatat(rootFd, name.constData(), &byName, AT_SYMLINK_NOFOLLOW) != 0 ||
            byName.st_ino != st.st_ino)
            continue;
        finish(rootFd, readAll(fd), st.st_mtim.tv_sec);
        ::unlinkat(rootFd, name.constData(), 0);
    }
}

void TargetJournal::add(int rootFd, const QByteArray& record) {
    if (m_fd < 0) {
        // A name already in use gets up to 8 tries; any other error ends them. m_fd then stays -1,
        // and the next record tries again.
        for (int i = 0; i < 8 && m_fd < 0; ++i) {
            m_name = TemporaryName::make(kBase);
            m_fd = ::openat(rootFd, m_name.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        if (m_fd < 0)
            return; // without a journal the work is done all the same
        ::flock(m_fd, LOCK_EX | LOCK_NB);
    }
    // One write per line: a kill keeps a line whole or leaves it out.
    (void)!::write(m_fd, record.constData(), size_t(record.size()));
}

void TargetJournal::folderTouched(int rootFd, const QByteArray& relative,
                                  const QByteArray& sourceFolder) {
    // The NUL is joined as a QByteArray because a literal "F\0" would end before it. Folder a/b
    // with source /s/b gives the fields F, a/b and /s/b.
    add(rootFd, "F" + QByteArray(1, '\0') + relative + '\0' + sourceFolder + '\0');
}

void TargetJournal::temporariesIn(int rootFd, const QByteArray& relative) {
    add(rootFd, "N" + QByteArray(1, '\0') + relative + '\0');
}

void TargetJournal::timesOf(int rootFd, const QByteArray& relative, const struct timespec& mtime,
                            qint64 size) {
    add(rootFd, "R" + QByteArray(1, '\0') + relative + '\0' +
                    QByteArray::number(qint64(mtime.tv_sec)) + '\0' +
                    QByteArray::number(qint64(mtime.tv_nsec)) + '\0' + QByteArray::number(size) +
                    '\0');
}

int TargetJournal::flush() {
    return m_fd < 0 || ::fsync(m_fd) == 0 ? 0 : errno;
}

void TargetJournal::remove(int rootFd) {
    if (m_fd < 0)
        return;
    ::unlinkat(rootFd, m_name.constData(), 0);
    ::close(m_fd);
    // Back to the state before the first record, so that a later one makes a new journal.
    m_fd = -1;
}

#endif

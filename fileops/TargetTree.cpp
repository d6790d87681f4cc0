// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/TargetTree.h"

#ifndef Q_OS_WIN

#include "catalogue/FolderPath.h"
#include "fileops/ChangeLog.h"
#include "fs/CopyTemporary.h"
#include "fs/FileProtection.h"
#include "fs/FolderBeneath.h"
#include "fs/FuseFileSystem.h"

#include <QList>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps the target's root open and reaches the folders below it relative to that descriptor, so
// open() has to succeed before folders are found or made. Each folder about to change is noted
// with its source folder in m_touched, its old time goes to the change log if there is one, and a
// line goes to the journal. finish() then gives the folders their sources' times, flushes, and
// removes the journal unless it is to be kept. m_lock covers the notes, the log and the journal
// while folders are made and noted.
constexpr int kWalkFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

FolderIdentity identityOf(const struct stat& st) {
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

// path without its last levels names.
QByteArray withoutLast(const QByteArray& path, int levels) {
    // For "/s/a/x.jpg", one level off gives "/s/a" and two give "/s". Three give "/", since the
    // last slash is kept by the qMax below; a relative path that runs out of slashes gives an
    // empty one.
    qsizetype end = path.size();
    for (int i = 0; i < levels && end > 0; ++i) {
        end = path.lastIndexOf('/', end - 1);
        if (end < 0)
            return QByteArray();
    }
    return path.left(qMax<qsizetype>(end, 1));
}

} // namespace

TargetTree::TargetTree(QByteArray root, std::optional<FolderIdentity> seen)
    : m_root(std::move(root)), m_seen(seen) {
    while (m_root.size() > 1 && m_root.endsWith('/'))
        m_root.chop(1);
}

TargetTree::~TargetTree() {
    if (m_fd >= 0)
        ::close(m_fd);
}

int TargetTree::open() {
    if (m_fd >= 0)
        return 0;
    const int fd = ::open(m_root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    // Compared before m_fd is set and before recover() runs, so that nothing is changed in a
    // folder other than the one seen earlier.
    if (m_seen && identityOf(st) != *m_seen) {
        ::close(fd);
        return NotSearched;
    }
    m_fd = fd;
    m_opened = identityOf(st);
    // What a killed copy left half done is done first.
    TargetJournal::recover(m_fd);
    return 0;
}

bool TargetTree::stillThere() const {
    // Looks the path up anew: m_fd would still refer to the old folder after another was put or
    // mounted in its place.
    struct stat st;
    return m_fd >= 0 && ::stat(m_root.constData(), &st) == 0 && identityOf(st) == m_opened;
}

void TargetTree::setChangeLog(ChangeLog* log) {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_changes = log;
}

QByteArray TargetTree::pathOf(const QByteArray& relative) const {
    return relative.isEmpty() ? m_root : withSeparator(m_root) + relative;
}

// The folder's time before anything in it changes, for an undo to give back.
void TargetTree::noteTime(const QByteArray& relative) {
    if (!m_changes || m_fd < 0)
        return;
    const int fd = FolderBeneath::open(m_fd, relative, O_PATH);
    struct stat st;
    if (fd < 0)
        return;
    if (::fstat(fd, &st) == 0)
        m_changes->changing(
            {EntryChange::FolderTime, pathOf(relative), EntryState::of(st), {}, {}});
    ::close(fd);
}

bool TargetTree::relativeOf(const QByteArray& target, QByteArray* relative) const {
    // With the slash in the prefix, "/t2/x" does not count as below "/t". The root itself is
    // refused too, so callers must handle it apart.
    const QByteArray prefix = m_root.endsWith('/') ? m_root : m_root + '/';
    if (!target.startsWith(prefix) || target.size() == prefix.size())
        return false;
    *relative = target.mid(prefix.size());
    return FolderBeneath::staysBeneath(*relative);
}

int TargetTree::find(const QByteArray& relative) const {
    if (m_fd < 0) {
        errno = EBADF;
        return -1;
    }
    return FolderBeneath::open(m_fd, relative, O_PATH);
}

int TargetTree::make(const QByteArray& relative, const QByteArray& sourceFile) {
    // The usual case, a folder that exists, needs no lock. Only ENOENT leads on to making it;
    // other errors go back with errno set. A thread that waited for the lock finds the folders
    // made meanwhile when it walks down. The descriptor returned is the caller's to close.
    const int found = find(relative);
    if (found >= 0 || errno != ENOENT)
        return found;
    // Level by level: each name opened relative to the one before, never
    // through a link, and made where it is missing.
    const std::lock_guard<std::mutex> guard(m_lock);
    const QList<QByteArray> names = relative.split('/');
    int at = ::dup(m_fd);
    if (at < 0)
        return -1;
    QByteArray parent;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        const QByteArray here = parent.isEmpty() ? names[i] : parent + '/' + names[i];
        int fd = ::openat(at, names[i].constData(), kWalkFlags);
        if (fd < 0 && errno == ENOENT) {
            // For a/b and the source file /s/a/b/x.jpg, level 0 takes two names off and gets /s/a,
            // level 1 takes one off and gets /s/a/b. The parent is noted before the new folder
            // moves its time.
            const QByteArray sourceFolder = withoutLast(sourceFile, int(names.size() - i));
            touchLocked(parent, withoutLast(sourceFolder, 1));
            touchLocked(here, sourceFolder);
            fd = makeBelow(at, names[i], sourceFolder, here);
        }
        parent = here;
        const int err = errno;
        ::close(at);
        if (fd < 0) {
            errno = err;
            return -1;
        }
        at = fd;
    }
    return at;
}

void TargetTree::touch(const QByteArray& relative, const QByteArray& sourceFolder) {
    const std::lock_guard<std::mutex> guard(m_lock);
    touchLocked(relative, sourceFolder);
}

void TargetTree::touchLocked(const QByteArray& relative, const QByteArray& sourceFolder) {
    // The caller holds m_lock, which is not recursive, so make() comes here and not through
    // touch(). The first source folder noted for a target stays; later ones are ignored.
    if (m_touched.contains(relative))
        return;
    // The root's time first: its journal (TargetJournal) moves it.
    if (m_touched.isEmpty() && !relative.isEmpty())
        noteTime(QByteArray());
    m_touched.insert(relative, sourceFolder);
    noteTime(relative);
    m_journal.folderTouched(m_fd, relative, sourceFolder);
}

void TargetTree::noteTemporaries(const QByteArray& relative) {
    const std::lock_guard<std::mutex> guard(m_lock);
    // One line covers all the temporaries of a folder, so later calls for it write nothing.
    if (m_withTemporaries.contains(relative))
        return;
    m_withTemporaries.insert(relative, true);
    m_journal.temporariesIn(m_fd, relative);
}

void TargetTree::noteTimes(const QByteArray& relative, const struct timespec& mtime, qint64 size) {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_journal.timesOf(m_fd, relative, mtime, size);
}

void TargetTree::keepJournal() {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_keepJournal = true;
}

void TargetTree::clearLeftovers(const QList<QByteArray>& folders) const {
    for (const QByteArray& folder : folders) {
        QByteArray rel;
        // For the root, which relativeOf() refuses, rel stays empty and find() opens the root.
        // Folders outside the tree are passed over.
        if (folder != root() && !relativeOf(folder, &rel))
            continue;
        const int fd = find(rel);
        if (fd < 0)
            continue;
        CopyTemporary::removeAbandoned(fd);
        ::close(fd);
    }
}

int TargetTree::finish() {
    const std::lock_guard<std::mutex> guard(m_lock);
    // The journal moved the root's time too: it gets its source's.
    if (m_journal.made() && !m_touched.isEmpty() && !m_touched.contains(QByteArray())) {
        // Any entry leads to the root's source: a/b noted with /s/a/b has one slash, so two names
        // come off and /s is left.
        const auto any = m_touched.cbegin();
        m_touched.insert(
            QByteArray(),
            withoutLast(any.value(), any.key().isEmpty() ? 0 : int(any.key().count('/')) + 1));
    }
    std::optional<struct timespec> rootTime;
    struct timespec rootModified = {};
    for (auto it = m_touched.cbegin(); it != m_touched.cend(); ++it) {
        struct stat source;
        if (::stat(it.value().constData(), &source) != 0 || !S_ISDIR(source.st_mode))
            continue;
        // Kept for the end, because removing the journal moves the root's time again.
        if (it.key().isEmpty()) {
            rootTime = source.st_atim;
            rootModified = source.st_mtim;
            continue;
        }
        QByteArray folder, name;
        FolderBeneath::split(it.key(), &folder, &name);
        const int parentFd = find(folder);
        if (parentFd < 0)
            continue;
        SetFolderTime(parentFd, name.constData(), source.st_atim, source.st_mtim);
        ::close(parentFd);
    }
    m_touched.clear();
    m_withTemporaries.clear();
    // Done means on the disk: after the last rename the file system is
    // flushed. Through FUSE a flush of the whole file system reaches no
    // disk; the flush of a file there (the journal's) and of the root do.
    int err = m_fd < 0 || ::syncfs(m_fd) == 0 ? 0 : errno;
    if (err == 0 && m_fd >= 0 && onFuseFileSystem(m_fd)) {
        err = m_journal.flush();
        // EINVAL and ENOSYS mean that a folder cannot be flushed here, and do not count as a
        // failure. An error of the journal's flush is kept over one of the root's.
        if (::fsync(m_fd) != 0 && errno != EINVAL && errno != ENOSYS && err == 0)
            err = errno;
    }
    // Only after the flush, so that a copy killed before this point still leaves its journal to
    // recover().
    if (!m_keepJournal)
        m_journal.remove(m_fd);
    // The root's own time last, once its journal is gone; nothing compares it.
    if (rootTime)
        SetFolderTime(m_fd, ".", *rootTime, rootModified);
    return err;
}

// Made for the owner alone until it has the protection of the folder it
// stands for, so that nobody enters it in between.
int TargetTree::makeBelow(int parentFd, const QByteArray& name, const QByteArray& sourceFolder,
                          const QByteArray& relative) {
    // The log hears of the folder before it is made, and notMade() takes that back if mkdirat
    // fails. -1 means that nothing was told.
    qint64 told = -1;
    if (m_changes) {
        EntryChange made{EntryChange::FolderMade, pathOf(relative), {}, {}, {}};
        made.state.kind = EntryState::Folder;
        told = m_changes->changing(made);
    }
    if (::mkdirat(parentFd, name.constData(), 0700) != 0) {
        const int err = errno;
        if (told >= 0)
            m_changes->notMade(told);
        errno = err;
        // Something else made the folder in the meantime: it is used as it is, and its protection
        // is not changed.
        if (err != EEXIST)
            return -1;
        return ::openat(parentFd, name.constData(), kWalkFlags);
    }
    // Not opened with kWalkFlags, because calls such as fchmod refuse an O_PATH descriptor.
    const int fd =
        ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat source;
    // Without a source folder to go by, the new one keeps its 0700. If applying the protection
    // fails, the folder stays as well, but the caller gets the error.
    if (::stat(sourceFolder.constData(), &source) == 0 && S_ISDIR(source.st_mode)) {
        if (const int err = FileProtection::apply(fd, source)) {
            ::close(fd);
            errno = err;
            return -1;
        }
    }
    return fd;
}

#endif

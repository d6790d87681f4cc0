// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/JournalFolder.h"

#ifndef Q_OS_WIN

#include "base/StateFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kRuns[] = "runs";
constexpr char kSuffix[] = ".journal";

QString systemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// The folder name below parentFd, made for the user alone where missing,
// opened without following a link: one of the user's, for them alone.
// -1 with errno set.
int privateFolder(int parentFd, const char* name, bool make) {
    if (make && ::mkdirat(parentFd, name, 0700) != 0 && errno != EEXIST)
        return -1;
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() ||
        ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

// The owner of the nearest folder at or above path that is there; -1 for none.
qint64 nearestOwner(QByteArray path) {
    struct stat st;
    while (!path.isEmpty()) {
        if (::stat(path.constData(), &st) == 0)
            return qint64(st.st_uid);
        const qsizetype slash = path.lastIndexOf('/');
        path =
            slash <= 0 ? (path == "/" ? QByteArray() : QByteArrayLiteral("/")) : path.left(slash);
    }
    return -1;
}

// The program's state folder, the effective user's own: run as root with
// another user's HOME (as sudo -E leaves it), root's home from the user
// database; nothing is ever made in a folder of another user.
QByteArray stateFolder() {
    const QByteArray wanted = QFile::encodeName(StateFolder::path());
    if (!wanted.isEmpty() && nearestOwner(wanted) == qint64(::geteuid()))
        return wanted;
    std::vector<char> buf(16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return QByteArray();
    const QByteArray home(found->pw_dir);
    const QByteArray own = (home == "/" ? QByteArray() : home) + "/.local/state/" +
                           QFile::encodeName(QFileInfo(StateFolder::path()).fileName());
    return nearestOwner(own) == qint64(::geteuid()) ? own : QByteArray();
}

} // namespace

QByteArray JournalFolder::path() {
    const QByteArray state = stateFolder();
    return state.isEmpty() ? QByteArray() : state + '/' + kRuns;
}

QByteArray JournalFolder::pairName(const QByteArray& left, const QByteArray& right) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(left);
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(right);
    return hash.result().toHex().left(32);
}

int JournalFolder::openPair(const QByteArray& pair, bool make, QString* why) {
    const QString state = QFile::decodeName(stateFolder());
    if (state.isEmpty()) {
        *why = systemError(EACCES);
        return -1;
    }
    // Above the program's folder the user decides; below it nothing is a link.
    const QString home = QFileInfo(state).absolutePath();
    if (make && !QDir().mkpath(home)) {
        *why = systemError(errno ? errno : EACCES);
        return -1;
    }
    const int homeFd =
        ::open(QFile::encodeName(home).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int at = homeFd;
    for (const QByteArray& name :
         {QFile::encodeName(QFileInfo(state).fileName()), QByteArray(kRuns), pair}) {
        if (at < 0)
            break;
        const int next = privateFolder(at, name.constData(), make);
        const int err = errno;
        ::close(at);
        errno = err;
        at = next;
    }
    if (at < 0)
        *why = systemError(errno);
    return at;
}

QList<QByteArray> JournalFolder::pairs() {
    QList<QByteArray> out;
    const QByteArray folder = path();
    const int fd = folder.isEmpty() ? -1
                                    : ::open(folder.constData(),
                                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return out;
    }
    while (const dirent* e = ::readdir(dir))
        if (std::strlen(e->d_name) == 32 && e->d_name[0] != '.')
            out << QByteArray(e->d_name);
    ::closedir(dir);
    return out;
}

QByteArray JournalFolder::fileName(qint64 number) {
    return QByteArray::number(number) + kSuffix;
}

QList<qint64> JournalFolder::numbers(int pairFd) {
    QList<qint64> out;
    const int fd = ::openat(pairFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return out;
    }
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (!name.endsWith(kSuffix))
            continue;
        bool ok = false;
        const qint64 n = name.chopped(qsizetype(sizeof kSuffix - 1)).toLongLong(&ok);
        if (ok && n > 0 && fileName(n) == name)
            out << n;
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end());
    return out;
}

int JournalFolder::openJournal(int pairFd, qint64 number) {
    const int fd = ::openat(pairFd, fileName(number).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

#endif

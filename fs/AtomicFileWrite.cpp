// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/AtomicFileWrite.h"

#include "base/OvnError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Replaces a file's content in one step, so that a reader finds either the old bytes or the new
// ones. Windows leaves the work to QSaveFile; elsewhere the data goes to a randomly named file in
// the target's folder, is flushed, and is then renamed over the target. The order matters: mode,
// data, flush, close, rename, and last the folder's own flush. Each failure before the rename
// throws, and the temporary file's destructor cleans up on the way out.
QString fileErrorMessage(const QString& path, const QString& reason) {
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

#ifdef Q_OS_WIN

// Nothing reaches path before commit: a throw above it destroys the QSaveFile, which drops what
// was written.
void writeFileAtomically(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw OvnError(fileErrorMessage(path, file.errorString()));
    for (qint64 done = 0; done < data.size();) {
        const qint64 n = file.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            throw OvnError(fileErrorMessage(path, file.errorString()));
        done += n;
    }
    if (!file.commit())
        throw OvnError(fileErrorMessage(path, file.errorString()));
}

#else

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Removes the temporary file unless it was renamed into place.
struct TemporaryFile {
    QByteArray name;
    int fd = -1;
    // Set only after the rename; until then the destructor removes name, unless it is empty.
    bool placed = false;
    ~TemporaryFile() {
        if (fd >= 0)
            ::close(fd);
        if (!placed && !name.isEmpty())
            ::unlink(name.constData());
    }
};

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& data) {
    // A link is followed, as an editor would: the file it names is replaced.
    QString target = path;
    const QFileInfo info(path);
    // A link to nothing has no canonical path, so the link's own name stays the target.
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        target = info.canonicalFilePath();
    const QByteArray targetName = QFile::encodeName(target);
    // Takes the error as a value, since building the message may change errno. The message names
    // the path the caller gave, even where a link led elsewhere.
    auto fail = [&](int error) { throw OvnError(fileErrorMessage(path, systemReason(error))); };

    struct stat old {};
    const bool replacing = ::stat(targetName.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        fail(EISDIR);
    // A file made read-only is not replaced behind the user's back.
    if (replacing && ::access(targetName.constData(), W_OK) != 0)
        fail(errno);

    TemporaryFile tmp;
    for (int attempt = 0; tmp.fd < 0; ++attempt) {
        tmp.name =
            targetName + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        tmp.fd = ::open(tmp.name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses a name already taken, and another random one is tried. The name is
        // cleared before throwing, or the destructor would unlink a file that belongs to someone
        // else.
        if (tmp.fd < 0 && (errno != EEXIST || attempt > 100)) {
            const int error = errno;
            tmp.name.clear(); // nothing was made
            fail(error);
        }
    }
    // The umask has cut the mode given to open but does not touch fchmod, so the old file's bits
    // are carried over whole.
    if (replacing)
        (void)::fchmod(tmp.fd, old.st_mode & 07777);
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::write(tmp.fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes is reported as a full disk; going on could loop forever.
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC);
        done += n;
    }
    // A full disk may only show when the data reaches it.
    if (::fsync(tmp.fd) != 0)
        fail(errno);
    const int fd = tmp.fd;
    // Given up before closing, so that the destructor does not close the same number again if
    // close fails.
    tmp.fd = -1;
    if (::close(fd) != 0)
        fail(errno);
    if (::rename(tmp.name.constData(), targetName.constData()) != 0)
        fail(errno);
    tmp.placed = true;

    // The rename itself reaches the disk with its folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    // Failures from here on are ignored: the new file is already in place, and an exception would
    // tell the caller that the old one was kept.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
}

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
#include "shellops/PlainCopy.h"

#ifndef Q_OS_WIN

#include "shellops/FileContent.h"
#include "shellops/FileProtection.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies one regular file or symbolic link between two open folders. copyAt opens the source
// without following a link; a link makes that open fail with ELOOP, which hands over to copyLink.
// For a file, content, protection, times and flush follow in that order, and the first error skips
// the remaining steps and removes the new entry.
int copyLink(int fromDir, const QByteArray& name, int toDir, const QByteArray& toName) {
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t n = ::readlinkat(fromDir, name.constData(), target.data(), size_t(target.size()));
    if (n < 0)
        return errno;
    target.truncate(n);
    return ::symlinkat(target.constData(), toDir, toName.constData()) == 0 ? 0 : errno;
}

} // namespace

int PlainCopy::copyAt(int fromDir, const QByteArray& name, int toDir, const QByteArray& toName) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer.
    const int in = ::openat(fromDir, name.constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0)
        return errno == ELOOP ? copyLink(fromDir, name, toDir, toName) : errno;
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(in);
        return err;
    }
    const int out = ::openat(toDir, toName.constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    bool readFailed = false;
    int err = FileContent().copy(in, out, st, &readFailed);
    if (err == 0)
        err = FileProtection::apply(out, st);
    // Set after the content, since writing would move the modification time again.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (err == 0 && ::futimens(out, times) != 0)
        err = errno;
    if (err == 0 && ::fsync(out) != 0)
        err = errno;
    if (::close(out) != 0 && err == 0)
        err = errno;
    ::close(in);
    // O_EXCL made this entry new, so no earlier file is lost here.
    if (err != 0)
        ::unlinkat(toDir, toName.constData(), 0);
    return err;
}

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/PlainCopy.h"

#ifndef Q_OS_WIN

#include "fs/CopyTemporary.h"
#include "fs/FileContent.h"
#include "fs/FileProtection.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies one directory entry between two open folders without following a link. A regular file's
// content goes into a CopyTemporary, then gets protection, times and a flush, and only after that
// its name; a symbolic link is made anew from its text. copyAt tries the file way first and turns
// to copyLink when the open reports a link. Errors travel as errno values, with 0 for success.
int copyLink(int fromDir, const QByteArray& name, int toDir, const QByteArray& toName) {
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t n = ::readlinkat(fromDir, name.constData(), target.data(), size_t(target.size()));
    if (n < 0)
        return errno;
    // readlinkat writes no terminating zero; cutting the array to n bytes gives symlinkat one.
    target.truncate(n);
    return ::symlinkat(target.constData(), toDir, toName.constData()) == 0 ? 0 : errno;
}

} // namespace

int PlainCopy::copyAt(int fromDir, const QByteArray& name, int toDir, const QByteArray& toName) {
    const int in = ::openat(fromDir, name.constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // O_NOFOLLOW makes the open of a link fail with ELOOP, which is how a link is told from a
    // file.
    if (in < 0)
        return errno == ELOOP ? copyLink(fromDir, name, toDir, toName) : errno;
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(in);
        return err;
    }
    // Written where nobody takes it for complete, and named only once it is:
    // a copy that is killed leaves no fragment under the name.
    CopyTemporary out;
    if (!out.create(toDir, toName)) {
        // Saved before close(), which may change errno.
        const int err = errno;
        ::close(in);
        return err;
    }
    bool readFailed = false;
    int err = FileContent().copy(in, out.fd(), st, &readFailed);
    if (err == 0)
        err = FileProtection::apply(out.fd(), st);
    // Set after the content is written, since each write moves the modification time.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (err == 0 && ::futimens(out.fd(), times) != 0)
        err = errno;
    out.setTimes(times);
    if (err == 0 && ::fsync(out.fd()) != 0)
        err = errno;
    ::close(in);
    if (err != 0) {
        out.discard(toDir);
        return err;
    }
    return out.placeNew(toDir, toName);
}

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/MediumTop.h"

#ifndef Q_OS_WIN

#include "fs/FdCloser.h"

#include <QFile>
#include <QList>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The table escapes space, tab, newline and backslash as three octal digits.
QByteArray unescaped(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // "\040" is octal for 32, a space, so "/media/My\040Disk" becomes "/media/My Disk". A
        // backslash without three characters after it stays as it is.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            // Three octal digits reach 511, more than one byte holds; such a run is kept
            // literally.
            if (ok && code < 256) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// The path the kernel now shows for the open descriptor, with links resolved; empty when that
// fails.
QByteArray realPathOf(int fd) {
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    char buf[PATH_MAX];
    return ::realpath(proc, buf) ? QByteArray(buf) : QByteArray();
}

bool below(const QByteArray& path, const QByteArray& top) {
    // The added "/" keeps "/mnt/ab" from counting as below "/mnt/a". The root needs its own case,
    // since "//" would begin no resolved path.
    return top == "/" || path == top || path.startsWith(top + '/');
}

} // namespace

quint64 MediumTop::mountId(int fd) {
    struct statx stx;
    // The empty name with AT_EMPTY_PATH asks about fd itself. A kernel that does not know the
    // field still succeeds but leaves its mask bit clear, so both are checked.
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &stx) != 0 ||
        !(stx.stx_mask & STATX_MNT_ID))
        return 0;
    return stx.stx_mnt_id;
}

QByteArray MediumTop::of(int dirFd) {
    const quint64 id = mountId(dirFd);
    const QByteArray real = realPathOf(dirFd);
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (real.isEmpty() || !table.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray text = table.readAll();
    // readAll gives what it got before an error; a table cut short could lack the deeper mount and
    // make a higher one look right.
    if (table.error() != QFileDevice::NoError)
        return QByteArray();
    // By the mount id where the kernel gives one; else the deepest mount
    // point above the folder.
    QByteArray top;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        // Field 0 of a mountinfo line is the mount's id, field 4 its mount point.
        const QByteArray point = unescaped(fields[4]);
        if (id != 0) {
            if (fields[0].toULongLong() == id)
                top = point;
        } else if (below(real, point) && point.size() > top.size()) {
            // Each candidate is a leading part of the same real path, so the longer one is the
            // deeper one: "/media/usb" wins over "/".
            top = point;
        }
    }
    if (top.isEmpty() || !below(real, top))
        return QByteArray();
    // The path must lead to that mount now: not overmounted, not elsewhere
    // in another view of the tree.
    const int topFd = ::open(top.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (topFd < 0)
        return QByteArray();
    const FdCloser closer(topFd);
    if (id != 0 && mountId(topFd) != id)
        return QByteArray();
    return top;
}

#endif

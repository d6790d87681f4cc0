// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <fcntl.h>

#ifndef Q_OS_WIN

// Opening what lies below a root folder that is already open, without ever
// following a link below it: a link that stands where a folder is expected
// (made by another user, or swapped in while a copy runs) would lead a
// write out of the tree. The root itself was opened by its path and may
// well be a link.
namespace FolderBeneath {

// Opens the folder at relative (names separated by "/", no "." or ".."
// components; empty for rootFd itself) below rootFd. Returns a new
// descriptor opened with flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, or
// -1 with errno set: ELOOP or ENOTDIR when a link or something other than
// a folder stands on the way, EINVAL for a relative path that would leave
// the root, ENOENT when a folder is missing.
int open(int rootFd, const QByteArray& relative, int flags = O_RDONLY);

// The folder part and the last name of a relative path ("a/b/c" gives
// "a/b" and "c"; "c" gives "" and "c").
void split(const QByteArray& relative, QByteArray* folder, QByteArray* name);

// True for a relative path that stays below its root: not absolute, no
// "." or ".." component.
bool staysBeneath(const QByteArray& relative);

} // namespace FolderBeneath

#endif

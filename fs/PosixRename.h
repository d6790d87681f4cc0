// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#ifndef Q_OS_WIN

// The renames and links of the POSIX disk that the plain calls do not give
// on every file system.
namespace PosixRename {
// renameat() that never replaces, also on file systems without
// RENAME_NOREPLACE: 0, EEXIST when the target exists, or another errno value.
int noReplace(int fromDirFd, const char* from, int toDirFd, const char* to);
// A name for the file open as fd (made with O_TMPFILE): through /proc where
// it is mounted; otherwise the kernel allows it to those who may read any
// file. 0 or an errno value.
int linkOpenFile(int fd, int dirFd, const char* name);
} // namespace PosixRename

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QtGlobal>

class FileSystem;

// Folders named by their paths, as the user gives them: links on the way
// are followed, as the system follows them.
namespace PathFolders {

// Makes the folder path and every missing one above it, each with mode (as
// the umask leaves it); one that is there already is fine.
Result<void> make(FileSystem& fs, const QByteArray& path, quint32 mode = 0777);
// The same on the local disk, also on Windows.
Result<void> make(const QByteArray& path);
// Makes the folder path, readable by its owner alone, where it is missing;
// one that is there already is fine.
Result<void> makePrivate(const QByteArray& path);

// The folder part of a path and its last name ("/a/b" gives "/a" and "b",
// "/a" gives "/" and "a", "a" gives "." and "a").
void split(const QByteArray& path, QByteArray* folder, QByteArray* name);

} // namespace PathFolders

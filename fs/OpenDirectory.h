// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#ifndef Q_OS_WIN

enum class DirectoryUse {
    List, // to read its entries
    Walk, // only to reach what lies below or above it
};

// The flags open() takes for a folder used so.
int openFlags(DirectoryUse use);

// Opens the folder at path, also where the path is longer than the system
// allows for one call (PATH_MAX): it is then walked in pieces, each opened
// relative to the folder the piece before reached. Returns the descriptor,
// or -1 with errno set.
int openDirectory(const QByteArray& path, DirectoryUse use = DirectoryUse::List);
// The same for a path relative to the open folder dirFd (or AT_FDCWD).
int openDirectoryAt(int dirFd, const QByteArray& path, DirectoryUse use = DirectoryUse::List);

#endif

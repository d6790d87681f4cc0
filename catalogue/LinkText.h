// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FileSystem.h"

#include <QByteArray>
#include <QtGlobal>

// The text of a symbolic link, as it was written: what the link points to,
// which a backup keeps as it is.
//
// Reads the link name of the folder dirFd, whose status gave size (0 where
// a file system gives a link no size): 0 or an errno value.
int readLinkText(int dirFd, const QByteArray& name, qint64 size, QByteArray* text);
// The text of the link at path, to show it; empty where it cannot be read.
QByteArray linkTextOf(const QByteArray& path, FileSystem& fileSystem = FileSystem::local());

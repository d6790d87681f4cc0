// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"

#include <QByteArray>
#include <QtGlobal>

// path with a trailing separator ensured.
QByteArray withSeparator(QByteArray path);

// The full path of the folder named name inside directory dir, with a
// trailing separator: the key under which a folder is read. Empty for a
// placeholder (no name), which has nothing to read.
QByteArray folderPathOf(const QByteArray& dir, const QByteArray& name);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FolderPath.h"

QByteArray withSeparator(QByteArray path) {
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

QByteArray folderPathOf(const QByteArray& dir, const QByteArray& name) {
    // A placeholder has no folder: never let it become "/".
    if (name.isEmpty())
        return {};
    return withSeparator(withSeparator(dir) + name);
}

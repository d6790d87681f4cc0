// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/PathFolders.h"

#include "fs/FileSystem.h"

#include <cerrno>

void PathFolders::split(const QByteArray& path, QByteArray* folder, QByteArray* name) {
    QByteArray p = path;
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf('/');
    *folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : p.left(slash);
    *name = p.mid(slash + 1);
}

Result<void> PathFolders::make(FileSystem& fs, const QByteArray& path, quint32 mode) {
    if (path.isEmpty())
        return Error::fromCode(ENOENT, path);
    Result<std::unique_ptr<FolderHandle>> there = fs.openFolder(path, FolderUse::Walk);
    if (there)
        return {};
    if (there.code() != ENOENT)
        return there.error();
    QByteArray folder;
    QByteArray name;
    split(path, &folder, &name);
    if (name.isEmpty() || folder == path)
        return there.error();
    if (Result<void> above = make(fs, folder, mode); !above)
        return above;
    Result<std::unique_ptr<FolderHandle>> parent = fs.openFolder(folder, FolderUse::List);
    if (!parent)
        return parent.error();
    Result<void> made = (*parent)->makeFolder(name, mode);
    if (!made && made.code() != EEXIST)
        return made;
    return {};
}

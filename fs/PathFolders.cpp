// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/PathFolders.h"

#include "fs/FileSystem.h"

#include <cerrno>

#ifdef Q_OS_WIN
#include <QDir>
#include <QFile>
#include <cstring>
#endif

// Makes folders, either with every missing one above them or as a single private one whose parent
// must exist. With a FileSystem, make() climbs while folders are missing, then creates from the
// top down, and split() gives each step its parent and name. On Windows the overloads without a
// FileSystem use Qt instead. split() turns "/a/b//" into "/a" and "b", "a" into "." and "a", and
// "/" into "/" and an empty name.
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
    // Only a missing folder is worth climbing for; other errors go back unchanged.
    if (there.code() != ENOENT)
        return there.error();
    QByteArray folder;
    QByteArray name;
    split(path, &folder, &name);
    // Ends the recursion: "/" has no name left, and "." would yield itself as its parent forever.
    if (name.isEmpty() || folder == path)
        return there.error();
    if (Result<void> above = make(fs, folder, mode); !above)
        return above;
    Result<std::unique_ptr<FolderHandle>> parent = fs.openFolder(folder, FolderUse::List);
    if (!parent)
        return parent.error();
    Result<void> made = (*parent)->makeFolder(name, mode);
    // Another process may have made the folder since the open above failed.
    if (!made && made.code() != EEXIST)
        return made;
    return {};
}

#ifdef Q_OS_WIN

namespace {

// Qt's folder calls leave the C library's error: its text, not Windows' own.
Error failed(const QByteArray& path) {
    // An errno of 0 would read as no error, so EACCES stands in.
    const int err = errno ? errno : EACCES;
    return Error{err, path, QString::fromLocal8Bit(std::strerror(err))};
}

} // namespace

Result<void> PathFolders::make(const QByteArray& path) {
    if (QDir().mkpath(QFile::decodeName(path)))
        return {};
    return failed(path);
}

Result<void> PathFolders::makePrivate(const QByteArray& path) {
    const QString folder = QFile::decodeName(path);
    // A folder already there keeps its permissions.
    if (QDir(folder).exists() ||
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return {};
    return failed(path);
}

#else

Result<void> PathFolders::make(const QByteArray& path) {
    return make(FileSystem::local(), path);
}

Result<void> PathFolders::makePrivate(const QByteArray& path) {
    QByteArray above;
    QByteArray name;
    split(path, &above, &name);
    Result<std::unique_ptr<FolderHandle>> parent = FileSystem::local().openFolder(above);
    if (!parent)
        return parent.error();
    const Result<void> made = (*parent)->makeFolder(name, 0700);
    // One there already is fine, as long as it is a folder.
    if (!made && made.code() == EEXIST &&
        (*parent)->openFolder(name, FolderUse::Walk, PathLinks::Followed))
        return {};
    return made;
}

#endif

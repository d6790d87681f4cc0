#pragma once

#include <QByteArray>
#include <QtGlobal>

// path with a trailing separator ensured.
QByteArray WithSeparator(QByteArray path);

// The full path of the folder named name inside directory dir, with a
// trailing separator: the key under which a folder is read. Empty for a
// placeholder (no name), which has nothing to read.
QByteArray FolderPathOf(const QByteArray& dir, const QByteArray& name);

// A folder's identity on disk, so that a link back up the tree is found.
struct FolderIdentity {
    quint64 dev = 0;
    quint64 ino = 0;
    bool operator==(const FolderIdentity&) const = default;
};

// False where the folder cannot be reached or the platform gives no identity.
bool FolderIdentityOf(const QByteArray& path, FolderIdentity& id);

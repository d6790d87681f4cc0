#include "app/FolderPath.h"

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

QByteArray WithSeparator(QByteArray path) {
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

QByteArray FolderPathOf(const QByteArray& dir, const QByteArray& name) {
    // A placeholder has no folder: never let it become "/".
    if (name.isEmpty())
        return {};
    return WithSeparator(WithSeparator(dir) + name);
}

bool FolderIdentityOf(const QByteArray& path, FolderIdentity& id) {
#ifdef Q_OS_WIN
    // The C library gives no inode numbers there; no identity, no loop test.
    Q_UNUSED(path);
    Q_UNUSED(id);
    return false;
#else
    struct stat st {};
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0)
        return false;
    id = {quint64(st.st_dev), quint64(st.st_ino)};
    return true;
#endif
}

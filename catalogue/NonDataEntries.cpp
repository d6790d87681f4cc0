// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/NonDataEntries.h"

#include "catalogue/ScanSettings.h"

#include <algorithm>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#endif

NonDataEntries::NonDataEntries(int dirFd, quint64 dev, const QByteArray& relative,
                               const ScanSettings& settings) {
    for (const QByteArray& own : settings.ownEntries) {
        const qsizetype slash = own.lastIndexOf('/');
        if (own.left(slash + 1) == relative)
            m_own.push_back(own.mid(slash + 1));
    }
    // Below the root, only a folder on another device than the root's can
    // be a medium's top (one call spared for every other folder).
    const bool mayBeTop = relative.isEmpty() || settings.rootFileSystem.dev == 0 ||
                          dev != settings.rootFileSystem.dev;
    m_mediumTop = dirFd >= 0 && mayBeTop && isMediumTop(dirFd);
}

bool NonDataEntries::excludes(const QByteArray& name, bool folder) const {
    if (m_mediumTop && folder && isHousekeeping(name))
        return true;
    return std::find(m_own.begin(), m_own.end(), name) != m_own.end();
}

bool NonDataEntries::isHousekeeping(const QByteArray& name) {
    if (name == "lost+found" || name == ".Trash")
        return true;
    // ".Trash-<uid>", any user's.
    constexpr qsizetype prefix = 7;
    if (!name.startsWith(".Trash-") || name.size() == prefix)
        return false;
    return std::all_of(name.begin() + prefix, name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool NonDataEntries::isMediumTop(int dirFd) {
#ifdef Q_OS_WIN
    Q_UNUSED(dirFd);
    return false;
#else
#ifdef STATX_ATTR_MOUNT_ROOT
    struct statx stx;
    if (::statx(dirFd, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &stx) == 0 &&
        (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
        return (stx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
#endif
    // Without the attribute: the folder above lies on another device, or it
    // is the folder itself (the system's root).
    struct stat self, up;
    if (::fstat(dirFd, &self) != 0 || ::fstatat(dirFd, "..", &up, 0) != 0)
        return false;
    return self.st_dev != up.st_dev || self.st_ino == up.st_ino;
#endif
}

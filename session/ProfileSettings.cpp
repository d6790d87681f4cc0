// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ProfileSettings.h"

#include "catalogue/FolderStatus.h"
#include "options/PascalFormat.h"
#include "profiles/ProfileStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

QString ProfileSettings::MissingFolder::message() const {
    if (error != 0)
        return PascalFormat(QCoreApplication::translate("ovnmainfrm",
                                                        "Der %s Ordner lässt sich nicht lesen: %s",
                                                        "rs_ordner_nicht_lesbar_weil"),
                            {side, FolderErrorText(error)}) +
               QStringLiteral("\r\n") + path;
    return PascalFormat(ProfileStore::pathNotExists(), {side}) + QStringLiteral("\r\n") + path;
}

namespace {

// 0 for a folder, -1 for what is not there or no folder, else the error
// that keeps it from being looked at.
int lookAtFolder(const QString& path) {
#ifdef Q_OS_WIN
    return QFileInfo(path).isDir() ? 0 : -1;
#else
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : -1;
    return errno == ENOENT || errno == ENOTDIR || path.isEmpty() ? -1 : errno;
#endif
}

} // namespace

std::optional<ProfileSettings::MissingFolder>
ProfileSettings::missingFolder(const Profile& profile) {
    if (const int err = lookAtFolder(profile.left))
        return MissingFolder{QCoreApplication::translate("ovnmainfrm", "linke", "rslinke"),
                             profile.left, qMax(err, 0)};
    if (const int err = lookAtFolder(profile.right))
        return MissingFolder{QCoreApplication::translate("ovnmainfrm", "rechte", "rsrechte"),
                             profile.right, qMax(err, 0)};
    return std::nullopt;
}

SessionSettings ProfileSettings::settings(const Profile& profile, bool hidden) {
    SessionSettings settings;
    settings.roots[Side::Left] = QFile::encodeName(profile.left);
    settings.roots[Side::Right] = QFile::encodeName(profile.right);
    settings.filter = profile.filter;
    settings.exclusions = profile.exclusions;
    settings.hidden = hidden;
    return settings;
}

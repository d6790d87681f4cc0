// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ProfileSettings.h"

#include "options/PascalFormat.h"
#include "profiles/ProfileStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

// Checks that both folders of a profile are there and turns the profile into the settings of a
// run. The two steps are independent: settings does not test the folders, so a caller that wants
// the message about a missing one asks missingFolder first.
QString ProfileSettings::MissingFolder::message() const {
    return PascalFormat(ProfileStore::pathNotExists(), {side}) + QStringLiteral("\r\n") + path;
}

std::optional<ProfileSettings::MissingFolder>
ProfileSettings::missingFolder(const Profile& profile) {
    // A path that names a file counts as missing too, and so does an empty one.
    if (!QFileInfo(profile.left).isDir())
        return MissingFolder{QCoreApplication::translate("ovnmainfrm", "linke", "rslinke"),
                             profile.left};
    if (!QFileInfo(profile.right).isDir())
        return MissingFolder{QCoreApplication::translate("ovnmainfrm", "rechte", "rsrechte"),
                             profile.right};
    return std::nullopt;
}

SessionSettings ProfileSettings::settings(const Profile& profile, bool hidden) {
    SessionSettings settings;
    // The roots are kept as bytes in the encoding of file names.
    settings.roots[Side::Left] = QFile::encodeName(profile.left);
    settings.roots[Side::Right] = QFile::encodeName(profile.right);
    settings.filter = profile.filter;
    settings.exclusions = profile.exclusions;
    settings.hidden = hidden;
    return settings;
}

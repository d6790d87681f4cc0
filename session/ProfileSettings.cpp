// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ProfileSettings.h"

#include "base/Placeholders.h"
#include "catalogue/FolderStatus.h"
#include "fs/FileSystem.h"
#include "profiles/ProfileStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {

// Checks the two folders of a profile and turns the profile into the settings of a run. Both
// checks take the left side first and stop at the first folder that fails, handing back the side's
// word, the path and the reason, from which message() makes its text. settings() converts without
// checking anything, so a caller has to run a check before it. absoluteFolder() works on typed
// text and needs no profile.
QString sideText(bool left) {
    return left ? QCoreApplication::translate("ovnmainfrm", "linke", "rslinke")
                : QCoreApplication::translate("ovnmainfrm", "rechte", "rsrechte");
}

// An empty folder counts as missing, not as relative.
bool isRelative(const QString& path) {
    return !path.isEmpty() && QDir::isRelativePath(path);
}

// 0 for a folder, -1 for what is not there or no folder, else the error
// that keeps it from being looked at.
int lookAtFolder(const QString& path) {
#ifdef Q_OS_WIN
    return QFileInfo(path).isDir() ? 0 : -1;
#else
    const Result<EntryStatus> st = FileSystem::local().statusOf(QFile::encodeName(path), true);
    if (st)
        return st->isFolder() ? 0 : -1;
    const int error = st.code();
    // Nothing at the path counts like a plain file, -1. Other codes go back as they are, and an
    // empty path is missing whatever the system said of it.
    return error == ENOENT || error == ENOTDIR || path.isEmpty() ? -1 : error;
#endif
}

} // namespace

QString ProfileSettings::UnusableFolder::message() const {
    if (error != 0)
        return fillPlaceholders(QCoreApplication::translate(
                                    "ovnmainfrm", "Der %s Ordner lässt sich nicht lesen: %s",
                                    "rs_ordner_nicht_lesbar_weil"),
                                {side, folderErrorText(error)}) +
               QStringLiteral("\r\n") + path;
    return fillPlaceholders(
               relative ? ProfileStore::pathNotAbsolute() : ProfileStore::pathNotExists(), {side}) +
           QStringLiteral("\r\n") + path;
}

std::optional<ProfileSettings::UnusableFolder>
ProfileSettings::relativeFolder(const Profile& profile) {
    for (const bool left : {true, false}) {
        const QString& path = left ? profile.left : profile.right;
        if (isRelative(path))
            return UnusableFolder{sideText(left), path, true};
    }
    return std::nullopt;
}

std::optional<ProfileSettings::UnusableFolder>
ProfileSettings::unusableFolder(const Profile& profile) {
    for (const bool left : {true, false}) {
        const QString& path = left ? profile.left : profile.right;
        // Tested before the disk is asked: a relative path could exist below the working folder
        // and would then pass.
        if (isRelative(path))
            return UnusableFolder{sideText(left), path, true};
        // Any value but 0 fails. EACCES stays positive, so message() tells the system's reason; -1
        // becomes 0 through qMax, so it tells that the path does not exist.
        if (const int err = lookAtFolder(path))
            return UnusableFolder{sideText(left), path, false, qMax(err, 0)};
    }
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

QString ProfileSettings::absoluteFolder(const QString& typed) {
    if (typed.isEmpty())
        return typed;
#ifdef Q_OS_WIN
    // Windows itself takes ".." from the text.
    return QDir::cleanPath(QFileInfo(typed).absoluteFilePath());
#else
    const QString absolute =
        QDir::isAbsolutePath(typed) ? typed : QDir::currentPath() + u'/' + typed;
    QStringList names;
    for (const QString& name : absolute.split(u'/', Qt::SkipEmptyParts))
        if (name != u'.')
            names << name;
    // Up to the last "..", as the disk has it; a folder that is not there
    // stays as typed and is reported missing.
    const qsizetype lastUp = names.lastIndexOf(QStringLiteral(".."));
    // For "/a/link/../b/./c" names is a, link, .., b, c and lastUp is 2. Where /a/link leads to
    // /x/y, "/a/link/.." is really /x, and the result is /x/b/c, not /a/b/c.
    if (lastUp >= 0) {
        const QString real =
            QFileInfo(u'/' + names.mid(0, lastUp + 1).join(u'/')).canonicalFilePath();
        if (!real.isEmpty())
            names = real.split(u'/', Qt::SkipEmptyParts) + names.mid(lastUp + 1);
    }
    // The root folder leaves no names and comes out as "/".
    return u'/' + names.join(u'/');
#endif
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SettingsFolder.h"

#include "base/MessageTexts.h"
#include "base/OvnError.h"
#include "base/ProgramInfo.h"

#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <shlobj.h>

namespace {

// The user's roaming application-data folder: APPDATA, as Windows sets it
// for every program (and tests for theirs), else the known folder itself.
QString roamingFolder() {
    const QString set = qEnvironmentVariable("APPDATA");
    if (!set.isEmpty() && QDir::isAbsolutePath(set))
        return QDir::toNativeSeparators(QDir::cleanPath(set));
    wchar_t* known = nullptr;
    QString folder;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known) == S_OK)
        folder = QString::fromWCharArray(known);
    CoTaskMemFree(known);
    return folder;
}

} // namespace
#endif

QString SettingsFolder::path() {
#ifdef Q_OS_WIN
    // The fixed name begins with the roaming folder's own name.
    const QString roaming = roamingFolder();
    if (roaming.isEmpty())
        return QString();
    QString below = ProgramInfo::windowsSettingsFolder();
    below.remove(0, below.indexOf(u'\\', 1));
    return roaming + below;
#else
    // The per-user configuration folder; the Windows "Local" to "Roaming"
    // rewrite has no meaning here and would put backslashes into the path.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Without one the folder would land in the file system's root.
    if (config.isEmpty())
        return QString();
    return config + QStringLiteral("/") + ProgramInfo::name();
#endif
}

QString SettingsFolder::created() {
    const QString s = path();
    if (s.isEmpty() || (!QDir(s).exists() && !QDir().mkpath(s)))
        throw OvnError(MessageTexts::settingsFolderFailed());
    return s;
}

QString SettingsFolder::file(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return QString();
    return folder.endsWith(QDir::separator()) ? folder + name : folder + QDir::separator() + name;
}

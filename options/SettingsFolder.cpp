// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/SettingsFolder.h"

#include "options/OvnError.h"
#include "options/ProgramOptions.h"

#include <QDir>
#include <QStandardPaths>

QString SettingsFolder::path() {
#ifdef Q_OS_WIN
    QString s = QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u'/');
    const qsizetype p = s.indexOf(QStringLiteral("Local")) + 1;
    if (p > 0)
        s = s.left(p - 2) + ProgramOptions::ProgKonfigDir();
    return s;
#else
    // The per-user configuration folder; the Windows "Local" to "Roaming"
    // rewrite has no meaning here and would put backslashes into the path.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Without one the folder would land in the file system's root.
    if (config.isEmpty())
        return QString();
    return config + QStringLiteral("/") + ProgramOptions::ProgShrtName();
#endif
}

QString SettingsFolder::statePath() {
#ifdef Q_OS_WIN
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#else
    // Only an absolute path counts, as the base directory rules have it.
    QString home = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(home)) {
        const QString user = QDir::homePath();
        home = user.isEmpty() || user == u"/" ? QString() : user + QStringLiteral("/.local/state");
    }
#endif
    return home.isEmpty() ? QString() : home + u'/' + ProgramOptions::ProgShrtName();
}

QString SettingsFolder::created() {
    const QString s = path();
    if (s.isEmpty() || (!QDir(s).exists() && !QDir().mkpath(s)))
        throw OvnError(ProgramOptions::ErrCfgLoading());
    return s;
}

QString SettingsFolder::file(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return QString();
    return folder.endsWith(QDir::separator()) ? folder + name : folder + QDir::separator() + name;
}

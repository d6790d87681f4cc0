// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/StateFolder.h"

#include "base/ProgramInfo.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <shlobj.h>

namespace {

// The user's local application-data folder: LOCALAPPDATA, as Windows sets
// it for every program (and tests for theirs), else the known folder itself.
QString localFolder() {
    const QString set = qEnvironmentVariable("LOCALAPPDATA");
    if (!set.isEmpty() && QDir::isAbsolutePath(set))
        return QDir::toNativeSeparators(QDir::cleanPath(set));
    wchar_t* known = nullptr;
    QString folder;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known) == S_OK)
        folder = QDir::toNativeSeparators(QString::fromWCharArray(known));
    CoTaskMemFree(known);
    return folder;
}

} // namespace
#endif

QString StateFolder::path() {
#ifdef Q_OS_WIN
    // Beside the settings folder's vendor folder, as Windows programs keep it.
    const QString local = localFolder();
    if (local.isEmpty())
        return QString();
    QString below = ProgramInfo::windowsSettingsFolder();
    below.remove(0, below.indexOf(u'\\', 1));
    return local + below;
#else
    // Only an absolute path counts, as the base directory rules have it.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(state))
        return state + u'/' + ProgramInfo::name();
    const QString home = QDir::homePath();
    if (home.isEmpty() || home == u"/")
        return QString();
    return home + QStringLiteral("/.local/state/") + ProgramInfo::name();
#endif
}

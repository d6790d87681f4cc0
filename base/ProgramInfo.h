// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program's fixed names, never translated, and what the program
// information box says about it.
class ProgramInfo {
public:
    static QString name() { return QStringLiteral("Ordovin"); }
    static QString executableName() { return QStringLiteral("Ordovin.exe"); }
    // Follows the file version in the information box.
    static QString versionSuffix() { return QStringLiteral(", 23.07.2022"); }
    static QString builtWith();
    static QString builtUsing();
    // Below the user's profile folder on Windows.
    static QString windowsSettingsFolder() { return QStringLiteral("\\Roaming\\qelbix\\Ordovin"); }
    static QString settingsFileName() { return QStringLiteral("Ordovin.xml"); }
    static QString profilesFileName() { return QStringLiteral("ovn_Profile.xml"); }
    // Translated.
    static QString description();
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The per-user folder that holds the profile file and the window state. The
// window and the unattended sync find it by this one rule.
class SettingsFolder {
public:
    // Where the folder is: "Ordovin" in the user's configuration folder
    // (~/.config/Ordovin), on Windows "…\Roaming\qelbix\Ordovin". The disk is
    // not looked at; empty when the system names no configuration folder.
    static QString path();
    // The folder, created when missing. Throws OvnError (ErrCfgLoading) when
    // it cannot be had.
    static QString created();
    // The path of a settings file in folder; empty when folder is empty, so
    // that no file is ever read or written outside the settings folder.
    static QString file(const QString& folder, const QString& name);
};

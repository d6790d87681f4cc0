// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The language the user asked for: "--lang X" (or "--lang=X") on the command
// line, else LANGUAGE, LC_ALL, LC_MESSAGES, LANG. Returns a bare code such as
// "en" or "en_GB"; empty for none or for the C locale.
QString requestedLanguage(const QStringList& args);

// Installs the catalogue of that language from the "languages" or "locale"
// folder beside the program (German is the source and needs none), plus Qt's
// own texts for the standard buttons. Returns the language installed, or empty.
QString installTranslation(QCoreApplication& app, const QStringList& args);

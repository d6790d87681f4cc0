// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The languages the user asked for, most wanted first, as bare codes such
// as "en" or "en_GB": "--lang X" (or "--lang=X") alone when given, else the
// user's list (QLocale::uiLanguages: on Unix LANGUAGE, then LC_ALL,
// LC_MESSAGES or LANG). The C locale names none.
QStringList requestedLanguages(const QStringList& args);

// Installs the catalogue of the first language of wanted that Ordovin has
// one for, from the "languages" or "locale" folder beside the program, and
// Qt's own texts (the standard buttons) in the same language. German is the
// source and needs no catalogue of Ordovin's: it is taken where it comes in
// the list, and when no language of the list has one. Returns the language
// installed, or empty for German.
QString installLanguage(QCoreApplication& app, const QStringList& wanted);

// installLanguage for the languages of args and the user's settings.
QString installTranslation(QCoreApplication& app, const QStringList& args);

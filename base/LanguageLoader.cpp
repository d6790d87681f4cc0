// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/LanguageLoader.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Reduces the command line or the system's language list to bare codes, then looks for a catalogue
// for each code and next for its base language. The first catalogue that loads ends the search,
// and Qt's own texts follow in the same language. A code that starts with "de", or a list with no
// match, leads to Qt's German texts alone.
QString normalise(QString code) {
    // "en_GB.UTF-8@euro" -> "en_GB", "en-GB" -> "en_GB".
    code = code.section(u'.', 0, 0).section(u'@', 0, 0).trimmed();
    code.replace(u'-', u'_');
    if (code == u"C" || code == u"POSIX")
        return {};
    return code;
}

// "en_GB", then "en".
QStringList withBaseLanguage(const QString& lang) {
    QStringList candidates{lang};
    if (lang.contains(u'_'))
        candidates << lang.section(u'_', 0, 0);
    return candidates;
}

bool loadInto(QCoreApplication& app, const QString& file, const QString& lang,
              const QStringList& dirs) {
    for (const QString& dir : dirs) {
        // The application owns the translator, so an installed one stays alive as long as the
        // program needs it; one that finds no file is deleted at once.
        auto* tr = new QTranslator(&app);
        if (tr->load(file + u'_' + lang, dir)) {
            QCoreApplication::installTranslator(tr);
            return true;
        }
        delete tr;
    }
    return false;
}

void installQtTexts(QCoreApplication& app, const QString& lang) {
    const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& c : withBaseLanguage(lang))
        if (loadInto(app, QStringLiteral("qtbase"), c, {qtDir}))
            return;
}

} // namespace

QStringList requestedLanguages(const QStringList& args) {
    // Starts at 1 because args[0] is the program itself. The first option with a value decides; a
    // "--lang" at the very end has none and is passed over.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        QString value;
        if (a == u"--lang" && i + 1 < args.size())
            value = args[i + 1];
        else if (a.startsWith(u"--lang="))
            value = a.mid(7);
        else
            continue;
        const QString lang = normalise(value);
        // "--lang=C" gives an empty list instead of falling through to the system's languages, so
        // installLanguage ends at German.
        return lang.isEmpty() ? QStringList() : QStringList{lang};
    }
    QStringList wanted;
    for (const QString& l : QLocale::system().uiLanguages()) {
        const QString lang = normalise(l);
        // Different spellings can become equal: "en-GB" and "en_GB" are kept once, at the earlier
        // place.
        if (!lang.isEmpty() && !wanted.contains(lang))
            wanted << lang;
    }
    return wanted;
}

QString installLanguage(QCoreApplication& app, const QStringList& wanted) {
    const QString base = QCoreApplication::applicationDirPath();
    const QStringList dirs{base + "/languages", base + "/locale"};
    for (const QString& lang : wanted) {
        // With "de_DE" before "en" the English catalogue is not tried, because German ranks
        // higher.
        if (lang.startsWith(u"de"))
            break;
        for (const QString& c : withBaseLanguage(lang)) {
            if (loadInto(app, QStringLiteral("ordovin"), c, dirs)) {
                installQtTexts(app, c);
                return c;
            }
        }
    }
    // Qt's standard buttons ("Ja", "Nein") in German too.
    installQtTexts(app, QStringLiteral("de"));
    return {};
}

QString installTranslation(QCoreApplication& app, const QStringList& args) {
    return installLanguage(app, requestedLanguages(args));
}

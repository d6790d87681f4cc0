// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/LanguageLoader.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

QString normalise(QString code) {
    // "en_GB.UTF-8@euro" -> "en_GB"; LANGUAGE may hold a list "en_GB:en".
    code = code.section(u':', 0, 0);
    code = code.section(u'.', 0, 0).section(u'@', 0, 0).trimmed();
    code.replace(u'-', u'_');
    // Checked after the cuts, so "C.UTF-8" is caught as well. The empty result makes
    // requestedLanguage go on to the next variable.
    if (code == u"C" || code == u"POSIX")
        return {};
    return code;
}

bool loadInto(QCoreApplication& app, const QString& file, const QString& lang,
              const QStringList& dirs) {
    // Try "en_GB" before "en".
    QStringList candidates{lang};
    if (lang.contains(u'_'))
        candidates << lang.section(u'_', 0, 0);
    // Each folder is tried with all candidates before the next one, so "en" in the first folder
    // wins over "en_GB" in the second.
    for (const QString& dir : dirs) {
        for (const QString& c : candidates) {
            auto* tr = new QTranslator(&app);
            if (tr->load(file + u'_' + c, dir)) {
                // The translator must live as long as it is installed, which its parent app sees
                // to; one that did not load is deleted.
                QCoreApplication::installTranslator(tr);
                return true;
            }
            delete tr;
        }
    }
    return false;
}

} // namespace

QString requestedLanguage(const QStringList& args) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // A "--lang" at the very end has no value and is ignored. An option with "C" gives an
        // empty result at once, without asking the environment.
        if (a == u"--lang" && i + 1 < args.size())
            return normalise(args[i + 1]);
        if (a.startsWith(u"--lang="))
            return normalise(a.mid(7));
    }
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString v = normalise(qEnvironmentVariable(var));
        if (!v.isEmpty())
            return v;
    }
    return {};
}

QString installTranslation(QCoreApplication& app, const QStringList& args) {
    const QString lang = requestedLanguage(args);
    const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt's standard buttons ("Ja", "Nein") follow the program's language.
    loadInto(app, QStringLiteral("qtbase"), lang.isEmpty() ? QStringLiteral("de") : lang, {qtDir});
    // Comes after Qt's texts are loaded, since a German program needs those too, though no
    // catalogue of its own.
    if (lang.isEmpty() || lang.startsWith(u"de"))
        return {};
    const QString base = QCoreApplication::applicationDirPath();
    if (loadInto(app, QStringLiteral("ordovin"), lang, {base + "/languages", base + "/locale"}))
        return lang;
    return {};
}

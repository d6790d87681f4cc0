// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CommandLine.h"

#include "base/LanguageLoader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

// Flushes at once, so the text is out before the caller goes on to end the program.
void print(FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

// Options that Qt's own application object takes from the command line; they
// pass through to it unchanged.
void addQtOptions(QCommandLineParser& parser) {
    // A non-empty value name is what makes QCommandLineOption take a value. So "-style fusion"
    // uses up "fusion", which would otherwise be left over as an unexpected argument and end the
    // program with 2.
    auto hidden = [&](const char* name, bool takesValue) {
        QCommandLineOption o(QString::fromLatin1(name), QString(),
                             takesValue ? QStringLiteral("value") : QString());
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    };
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "style", "stylesheet",
          "qwindowgeometry", "qwindowtitle", "qwindowicon", "display", "geometry", "session"})
        hidden(name, true);
    for (const char* name : {"reverse", "nograb", "dograb", "sync", "widgetcount"})
        hidden(name, false);
}

} // namespace

std::optional<int> handleCommandLine(int argc, char** argv) {
    // A plain start needs no parsing and no second application object.
    if (argc <= 1)
        return std::nullopt;
    // Only one application object may exist at a time. This one is local and gone when the
    // function returns, which leaves room for the program's own.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ordovin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORDOVIN_VERSION));
    // Comes before the first translate() below, so that the help and the messages appear in the
    // chosen language. The parser does not exist yet, hence the raw arguments.
    installTranslation(app, QCoreApplication::arguments());

    QCommandLineParser parser;
    // Reads "-platform" as the one option "platform", as Qt spells it, and not as a row of
    // one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QCoreApplication::translate(
        "commandline", "Ordovin vergleicht zwei Ordnerbäume und sichert neuere Dateien.",
        "description"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Declared so that the parser accepts it and the help lists it; its value is not read from the
    // parser here.
    parser.addOption(QCommandLineOption(
        QStringLiteral("lang"),
        QCoreApplication::translate(
            "commandline",
            "Sprache der Oberfläche, zum Beispiel „en“ oder „de“ (sonst aus LANGUAGE oder LANG).",
            "lang_option"),
        QCoreApplication::translate("commandline", "Sprache", "lang_value")));
    addQtOptions(parser);

    const QString seeHelp =
        QCoreApplication::translate("commandline", "„ordovin --help“ zeigt, was möglich ist.",
                                    "see_help") +
        u'\n';
    // parse() only reports a failure, where process() would print and exit by itself; the text and
    // the exit code 2 stay in this function. Errors come before the help: "--help" beside an
    // unknown option still returns 2.
    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, parser.errorText() + u'\n' + seeHelp);
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, QCoreApplication::translate("commandline", "Unerwartetes Argument: %1",
                                                  "unexpected_argument")
                              .arg(parser.positionalArguments().constFirst()) +
                          u'\n' + seeHelp);
        return 2;
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("ordovin %1\n").arg(QStringLiteral(ORDOVIN_VERSION)));
        return 0;
    }
    // Reached with valid options that print nothing, such as "--lang" or those of Qt.
    return std::nullopt;
}

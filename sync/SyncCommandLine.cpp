// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncCommandLine.h"

#include "catalogue/ExclusionPatterns.h"
#include "fs/RegularFileRead.h"
#include "sync/Console.h"
#include "sync/SyncJson.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonObject>
#include <optional>
#include <utility>

namespace {

// Arguments it cannot take: exit code 2, said on standard error and, where
// the arguments ask for JSON, in a document of its own.
int refuse(const QStringList& args, const QString& text) {
    // The hint goes to standard error alone; the JSON document below carries only the bare text as
    // its message.
    const QString help = QCoreApplication::translate(
        "ordovinsync", "„ordovin-sync --help“ zeigt, was möglich ist.", "sync_see_help");
    Console::message(text + u'\n' + help);
    // Looks for "--json" in the raw arguments, not through the parser: parse() also comes here
    // when the parser itself failed, and a script that asked for JSON should still get a document
    // then.
    if (args.contains(QStringLiteral("--json"))) {
        SyncJson json;
        // The document holds nothing but the error and the exit code, which has to stay the same
        // number as the one returned below.
        json.finish(
            QJsonObject{{QStringLiteral("error"),
                         QJsonObject{{QStringLiteral("code"), QStringLiteral("bad-arguments")},
                                     {QStringLiteral("message"), text}}},
                        {QStringLiteral("exitCode"), 2}});
    }
    // Becomes the int alternative of what parse() returns, so "return refuse(...)" both reports
    // the fault and ends the parsing.
    return 2;
}

// A value that begins with "-" given after its option ("--versions
// --dry-run"): most likely an option the user meant, which would else be
// swallowed as the value. The offending option's name and the value, or
// nothing. Follows QCommandLineParser's reading of the arguments.
std::optional<std::pair<QString, QString>>
valueLikeAnOption(const QStringList& args, const QList<QCommandLineOption>& options) {
    // Only an option with a value name takes a value; flags cannot swallow what follows them.
    // Those with a value have long names alone here, which is why the loop below looks at nothing
    // but arguments beginning with "--". One with a short name would need a check for that form
    // too.
    QStringList withValue;
    for (const QCommandLineOption& option : options)
        if (!option.valueName().isEmpty())
            withValue << option.names();
    // Starts at 1, since args[0] is the program's name, which QCommandLineParser skips as well.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // After a bare "--" the parser takes everything as positional, so no option can swallow a
        // value any more.
        if (arg == u"--")
            break;
        // "--versions=-old" is passed over: the "=" makes plain that the value is meant, and this
        // is the spelling the refusal recommends.
        if (!arg.startsWith(u"--") || arg.contains(u'='))
            continue;
        const QString name = arg.mid(2);
        // Flags and names not in the list have no value to look at. The second test keeps
        // args[++i] within the list when the option is the last argument.
        if (!withValue.contains(name) || i + 1 >= args.size())
            continue;
        // Steps onto the value, so that the next round begins after it. With "--versions
        // --dry-run" at positions 1 and 2, name is "versions" and value "--dry-run", and that pair
        // is returned. "--max-delete -5" is caught the same way, before its number is ever looked
        // at.
        const QString& value = args[++i];
        if (value.startsWith(u'-'))
            return std::pair{name, value};
    }
    return std::nullopt;
}

} // namespace

// Gives the options when there is something left to do, or else the exit code to end with: 0 after
// the help or the version, 2 after a refusal. The checks run in order and the first fault found is
// the only one told. Three kinds of call are told apart, each with its own rules for positional
// arguments: questions about what is stored (--list-profiles, --last-run), the runs of a pair
// (--runs, --undo), and a sync, which alone needs --from.
std::variant<SyncOptions, int> SyncCommandLine::parse(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "ordovinsync",
        "Führt ein gespeichertes Profil ohne Fenster aus, oder ohne Profil zwei Ordner "
        "(--left, --right): „suchen“ auf einer Seite, dann „kopieren“ auf die andere, mit "
        "denselben Regeln wie im Fenster.\n"
        "Die Zusammenfassung zählt die Dateien, die „suchen“ auswählt: kopiert, abgelehnt und "
        "nicht begonnen ergeben zusammen alle; Konflikte (gleiche Zeit, andere Größe) zählen "
        "für sich.\n"
        "Steuerzeichen und Bytes, die kein UTF-8 sind, stehen in Listen, Protokoll und "
        "Meldungen wie bei rsync als \\#ooo (oktal, ein Zeilenumbruch als \\#012); --json "
        "gibt jeden Namen genau wieder.\n"
        "Ein Wert, der mit „-“ beginnt, gilt nur als --option=WERT.\n"
        "Rückgabewert: 0 alles kopiert oder nichts zu tun, 1 nicht alles kopiert, Ordner "
        "nicht lesbar oder Spiegeln zurückgehalten, 24 Einträge der Quelle beim Lesen "
        "verschwunden, sonst alles gut, 2 falsche Eingabe.",
        "sync_description"));
    // Serves the help text only: the parser enforces neither presence nor number of positional
    // arguments, so each branch below counts them itself.
    parser.addPositionalArgument(
        QStringLiteral("PROFIL"),
        QCoreApplication::translate("ordovinsync", "Name des Profils, genau wie im Fenster.",
                                    "profile_argument"),
        QCoreApplication::translate("ordovinsync", "PROFIL", "profile_syntax"));
    // Adds itself to the parser, which is why help is not in the list given to addOptions() below.
    // parse() merely notes that it was set; showing the text is left to the code after it.
    const QCommandLineOption help = parser.addHelpOption();
    // Long alone: rsync's -v is --verbose.
    const QCommandLineOption version(
        QStringLiteral("version"),
        QCoreApplication::translate("ordovinsync", "Die Version anzeigen.", "version_option"));
    // The last argument, the value name, is what makes an option take a value. "left|right" is
    // only shown in the help; the parser accepts any text, and the value is checked near the end.
    const QCommandLineOption from(
        QStringLiteral("from"),
        QCoreApplication::translate(
            "ordovinsync",
            "Die Seite, die durchsucht und kopiert wird: „left“ (links nach rechts) oder "
            "„right“ (rechts nach links).",
            "from_option"),
        QStringLiteral("left|right"));
    // The short name comes first and the long one last. Refusals below name an option by
    // names().constLast() after "--", so with the order turned round they would speak of "--n".
    const QCommandLineOption dryRun(
        {QStringLiteral("n"), QStringLiteral("dry-run")},
        QCoreApplication::translate(
            "ordovinsync",
            "Nichts kopieren, nur den Plan auflisten: je Eintrag eine Zeile, ihr Zeichen (+ neu, "
            "> ersetzt eine ältere Datei, - in den Papierkorb, ! abgelehnt, mit Grund) vor dem "
            "Pfad.",
            "dry_run_option"));
    const QCommandLineOption verbose(
        {QStringLiteral("v"), QStringLiteral("verbose")},
        QCoreApplication::translate(
            "ordovinsync",
            "Jeden Eintrag aufführen, sobald er erledigt ist, mit seinem Zeichen wie im "
            "Probelauf (auf der Standardausgabe, mit --json auf der Standardfehlerausgabe).",
            "verbose_option"));
    const QCommandLineOption quiet(
        {QStringLiteral("q"), QStringLiteral("quiet")},
        QCoreApplication::translate(
            "ordovinsync", "Nur melden, was nicht gelang: keine Zusammenfassung, kein Fortschritt.",
            "quiet_option"));
    const QCommandLineOption allowNewer(
        QStringLiteral("allow-newer"),
        QCoreApplication::translate("ordovinsync", "Neuere Dateien mit älteren überschreiben.",
                                    "allow_newer_option"));
    const QCommandLineOption allowReadOnly(
        QStringLiteral("allow-read-only"),
        QCoreApplication::translate("ordovinsync", "Schreibgeschützte Dateien überschreiben.",
                                    "allow_read_only_option"));
    const QCommandLineOption hidden(
        QStringLiteral("hidden"),
        QCoreApplication::translate("ordovinsync", "Versteckte Dateien und Ordner einbeziehen.",
                                    "hidden_option"));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QCoreApplication::translate(
            "ordovinsync", "Plan oder Ergebnis als ein JSON-Dokument auf der Standardausgabe.",
            "json_option"));
    const QCommandLineOption mirror(
        QStringLiteral("mirror"),
        QCoreApplication::translate(
            "ordovinsync",
            "Nach dem Kopieren auch verschieben, was nur auf der Zielseite steht, in den "
            "Papierkorb: Ordner als Ganzes.",
            "mirror_option"));
    // No default is given to the parser: isSet() must tell a limit the user gave from none at all,
    // as 0 is a valid limit.
    const QCommandLineOption maxDelete(
        QStringLiteral("max-delete"),
        QCoreApplication::translate(
            "ordovinsync",
            "Mit --mirror höchstens ANZAHL Einträge in den Papierkorb verschieben (ein Ordner "
            "zählt mit allem darin); wären es mehr, keinen. Sonst höchstens die Hälfte der "
            "Einträge des Ziels.",
            "max_delete_option"),
        QCoreApplication::translate("ordovinsync", "ANZAHL", "max_delete_value"));
    const QCommandLineOption versions(
        QStringLiteral("versions"),
        QCoreApplication::translate(
            "ordovinsync",
            "Ersetzte Dateien nicht in den Papierkorb, sondern unter ORDNER/<Datum und Zeit des "
            "Laufs>/<relativer Pfad> aufbewahren.",
            "versions_option"),
        QCoreApplication::translate("ordovinsync", "ORDNER", "versions_value"));
    const QCommandLineOption noVersions(
        QStringLiteral("no-versions"),
        QCoreApplication::translate("ordovinsync",
                                    "Ersetzte Dateien nicht aufbewahren (ohne Papierkorb).",
                                    "no_versions_option"));
    const QCommandLineOption left(
        QStringLiteral("left"),
        QCoreApplication::translate("ordovinsync",
                                    "Ohne gespeichertes Profil: der linke Ordner (mit --right).",
                                    "left_option"),
        QCoreApplication::translate("ordovinsync", "ORDNER", "versions_value"));
    const QCommandLineOption right(
        QStringLiteral("right"),
        QCoreApplication::translate("ordovinsync",
                                    "Ohne gespeichertes Profil: der rechte Ordner (mit --left).",
                                    "right_option"),
        QCoreApplication::translate("ordovinsync", "ORDNER", "versions_value"));
    // The ".*" of the help is not a default known to the parser; it is filled in below, where the
    // two folders are taken. A default here would not make isSet() true, but would leave the same
    // value written in two places.
    const QCommandLineOption filter(
        QStringLiteral("filter"),
        QCoreApplication::translate(
            "ordovinsync",
            "Ohne gespeichertes Profil: der reguläre Ausdruck für die Dateinamen, die teilnehmen "
            "(sonst „.*“, alle).",
            "filter_option"),
        QStringLiteral("REGEX"));
    const QCommandLineOption logFile(
        QStringLiteral("log-file"),
        QCoreApplication::translate(
            "ordovinsync",
            "Jeden Lauf an DATEI anhängen: Beginn mit Datum, Zeit und Profil, je kopierte, in den "
            "Papierkorb verschobene oder abgelehnte Datei eine Zeile mit ihrem Zeichen, am Ende "
            "Anzahlen, Bytes und Dauer.",
            "log_file_option"),
        QCoreApplication::translate("ordovinsync", "DATEI", "log_file_value"));
    const QCommandLineOption exclude(
        QStringLiteral("exclude"),
        QCoreApplication::translate(
            "ordovinsync",
            "Auch auslassen, was auf MUSTER passt (wie „node_modules/“, „*.tmp“, „.cache/“; "
            "Pfade unter dem Ordner der Seite), für diesen Lauf; mehrfach möglich.",
            "exclude_option"),
        QCoreApplication::translate("ordovinsync", "MUSTER", "exclude_value"));
    const QCommandLineOption excludeFrom(
        QStringLiteral("exclude-from"),
        QCoreApplication::translate(
            "ordovinsync",
            "Auch die Muster aus DATEI auslassen, eines je Zeile (leere Zeilen und solche mit "
            "„#“ am Anfang zählen nicht).",
            "exclude_from_option"),
        QCoreApplication::translate("ordovinsync", "DATEI", "log_file_value"));
    // Listed so that the parser accepts it with its value and the help shows it; nothing of it
    // goes into SyncOptions here.
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        QCoreApplication::translate(
            "ordovinsync",
            "Sprache der Meldungen, zum Beispiel „en“ oder „de“ (sonst aus LANGUAGE oder LANG).",
            "sync_lang_option"),
        QCoreApplication::translate("ordovinsync", "Sprache", "lang_value"));
    const QCommandLineOption listProfiles(
        QStringLiteral("list-profiles"),
        QCoreApplication::translate("ordovinsync",
                                    "Die Namen der gespeicherten Profile ausgeben, einen je Zeile.",
                                    "list_profiles_option"));
    const QCommandLineOption lastRun(
        QStringLiteral("last-run"),
        QCoreApplication::translate(
            "ordovinsync",
            "Ausgeben, wie der letzte Lauf des Profils ohne Fenster ausging: wann, Anzahlen, der "
            "erste Fehler, wo sein Protokoll steht.",
            "last_run_option"));
    const QCommandLineOption runs(
        QStringLiteral("runs"),
        QCoreApplication::translate(
            "ordovinsync",
            "Die Läufe des Ordnerpaars auflisten, die etwas geändert haben (auch die im Fenster): "
            "Nummer, Datum, Seite, Anzahlen, ob rückgängig gemacht.",
            "runs_option"));
    const QCommandLineOption undo(
        QStringLiteral("undo"),
        QCoreApplication::translate(
            "ordovinsync",
            "Den neuesten noch nicht rückgängig gemachten Lauf des Ordnerpaars rückgängig machen "
            "(oder Lauf RUN, nach dem Profil angegeben): Neues in den Papierkorb, Ersetztes und "
            "in den Papierkorb Verschobenes zurück, wo es noch so ist, wie der Lauf es ließ. Mit "
            "--dry-run nur den Plan auflisten.",
            "undo_option"));
    // One list for two uses: the parser learns its options from it, and valueLikeAnOption() learns
    // which of them take a value. A new option has to be added here, or the parser refuses it as
    // unknown.
    const QList<QCommandLineOption> all{from,         dryRun,     verbose,       quiet,  mirror,
                                        maxDelete,    allowNewer, allowReadOnly, hidden, json,
                                        versions,     noVersions, logFile,       left,   right,
                                        filter,       exclude,    excludeFrom,   lang,   version,
                                        listProfiles, lastRun,    runs,          undo};
    parser.addOptions(all);

    // parse() and not process(), which would print its own message and exit the program: this way
    // a wrong argument also goes through refuse(), with its JSON document and exit code 2.
    if (!parser.parse(args))
        return refuse(args, parser.errorText());
    // Comes before the checks on how options go together, so that "--help" answers even beside
    // options that exclude each other. An unknown option has already been refused above.
    if (parser.isSet(help)) {
        Console::out(parser.helpText().toLocal8Bit());
        return 0;
    }
    if (parser.isSet(version)) {
        Console::out(
            QStringLiteral("ordovin-sync %1\n").arg(QStringLiteral(ORDOVIN_VERSION)).toLocal8Bit());
        return 0;
    }
    // The parser is content with "--versions --dry-run": it takes "--dry-run" as the folder and
    // leaves the flag unset, so that a run meant as a trial would copy. Hence this second look at
    // the raw arguments before any option is evaluated. Both texts go to one arg() call, which
    // fills them in together; a "%2" within the first is not replaced again.
    if (const auto loose = valueLikeAnOption(args, all))
        return refuse(args, QCoreApplication::translate(
                                "ordovinsync",
                                "--%1 %2: ein Wert, der mit „-“ beginnt, gilt nur als --%1=%2.",
                                "value_like_option")
                                .arg(loose->first, loose->second));

    SyncOptions options;
    // Each of these once: which of two values was meant is unclear.
    for (const QCommandLineOption* once :
         {&from, &left, &right, &filter, &logFile, &versions, &maxDelete})
        if (parser.values(*once).size() > 1)
            return refuse(
                args, QCoreApplication::translate(
                          "ordovinsync", "--%1 darf nur einmal angegeben werden.", "option_twice")
                          .arg(once->names().constLast()));
    // What these mean depends on the branch: a profile, a profile and a run's number, the number
    // alone, or nothing where the folders are given.
    const QStringList names = parser.positionalArguments();
    // Questions about what is stored, answered without a run.
    if (parser.isSet(listProfiles) || parser.isSet(lastRun)) {
        if (parser.isSet(listProfiles) && parser.isSet(lastRun))
            return refuse(args, QCoreApplication::translate(
                                    "ordovinsync",
                                    "--list-profiles und --last-run schließen einander aus.",
                                    "list_and_last_run"));
        // The exact number of positional arguments: the profile for --last-run, none for
        // --list-profiles. It is also the index of the first one too many: with "--last-run A B"
        // wanted is 1 and names[1], "B", is the one refused.
        const qsizetype wanted = parser.isSet(lastRun) ? 1 : 0;
        if (names.size() < wanted)
            return refuse(args, QCoreApplication::translate("ordovinsync", "Kein Profil angegeben.",
                                                            "no_profile"));
        if (names.size() > wanted)
            return refuse(args,
                          QCoreApplication::translate("ordovinsync", "Unerwartetes Argument: %1",
                                                      "unexpected_argument")
                              .arg(names[wanted]));
        options.listProfiles = parser.isSet(listProfiles);
        options.lastRun = parser.isSet(lastRun);
        // value(0) gives an empty string where there is no name, as with --list-profiles; names[0]
        // would reach beyond the list there.
        options.profile = names.value(0);
        // Returns before a side is asked for: these questions need no --from.
        return options;
    }
    // The runs of a pair, or the undo of one: the pair, a run, and no more.
    if (parser.isSet(runs) || parser.isSet(undo)) {
        if (parser.isSet(runs) && parser.isSet(undo))
            return refuse(args, QCoreApplication::translate(
                                    "ordovinsync", "--runs und --undo schließen einander aus.",
                                    "runs_and_undo"));
        // Options that shape a copy would have no effect here, so they are refused rather than
        // silently ignored. --dry-run is not in the list because it goes with one of the two and
        // has its own check below.
        for (const QCommandLineOption* other :
             {&from, &mirror, &maxDelete, &allowNewer, &allowReadOnly, &hidden, &json, &versions,
              &noVersions, &logFile, &filter, &exclude, &excludeFrom, &listProfiles, &lastRun})
            if (parser.isSet(*other))
                return refuse(args, QCoreApplication::translate(
                                        "ordovinsync", "--%1 gilt nicht mit --runs oder --undo.",
                                        "not_with_undo")
                                        .arg(other->names().constLast()));
        // An undo can be listed without being done; listing the runs changes nothing anyway, so a
        // dry run of it has no meaning.
        if (parser.isSet(dryRun) && parser.isSet(runs))
            return refuse(
                args, QCoreApplication::translate(
                          "ordovinsync", "--%1 gilt nicht mit --runs oder --undo.", "not_with_undo")
                          .arg(dryRun.names().constLast()));
        // A copy to be used up from the front: each argument understood is taken out, and what
        // remains at the end is unexpected. "--undo Docs 7" takes "Docs" as the profile and leaves
        // "7"; "--undo --left a --right b 7" has no profile to take, so "7" is first from the
        // start.
        QStringList rest = names;
        if (parser.isSet(left) || parser.isSet(right)) {
            // One folder alone makes no pair. The test for empty values catches "--left=", which
            // counts as set for the parser.
            if (!parser.isSet(left) || !parser.isSet(right) || parser.value(left).isEmpty() ||
                parser.value(right).isEmpty())
                return refuse(args,
                              QCoreApplication::translate(
                                  "ordovinsync", "--left und --right brauchen je einen Ordner.",
                                  "folders_incomplete"));
            options.left = parser.value(left);
            options.right = parser.value(right);
        } else if (rest.isEmpty()) {
            return refuse(args, QCoreApplication::translate("ordovinsync", "Kein Profil angegeben.",
                                                            "no_profile"));
        } else {
            options.profile = rest.takeFirst();
        }
        // Only --undo takes a run's number; with --runs a further argument stays in rest and is
        // refused below. Without a number undoRun keeps its default.
        if (parser.isSet(undo) && !rest.isEmpty()) {
            bool number = false;
            options.undoRun = rest.constFirst().toLongLong(&number);
            // toLongLong() gives 0 and sets number to false for text such as "abc". A "0" does
            // convert, but runs are counted from 1, so it is refused as well.
            if (!number || options.undoRun < 1)
                return refuse(args,
                              QCoreApplication::translate(
                                  "ordovinsync", "Ein Lauf ist eine Nummer aus --runs, nicht „%1“.",
                                  "bad_run")
                                  .arg(rest.constFirst()));
            rest.removeFirst();
        }
        // Whatever neither the profile nor the number used up: with "--undo Docs 7 8" this is "8".
        if (!rest.isEmpty())
            return refuse(args,
                          QCoreApplication::translate("ordovinsync", "Unerwartetes Argument: %1",
                                                      "unexpected_argument")
                              .arg(rest.constFirst()));
        // SyncCommand::run() goes to undoOrRuns() when either of these is set. dryRun can be true
        // only beside undo here, as the check above refused it with --runs.
        options.runs = parser.isSet(runs);
        options.undo = parser.isSet(undo);
        options.dryRun = parser.isSet(dryRun);
        return options;
    }
    // Either option is enough to choose this way, so that a lone --left is told that its partner
    // is missing and not that no profile was given.
    const bool folders = parser.isSet(left) || parser.isSet(right);
    if (folders) {
        if (!names.isEmpty())
            return refuse(args, QCoreApplication::translate(
                                    "ordovinsync",
                                    "Entweder ein Profil oder --left und --right, nicht beides.",
                                    "profile_and_folders"));
        if (!parser.isSet(left) || !parser.isSet(right) || parser.value(left).isEmpty() ||
            parser.value(right).isEmpty())
            return refuse(args, QCoreApplication::translate(
                                    "ordovinsync", "--left und --right brauchen je einen Ordner.",
                                    "folders_incomplete"));
        options.left = parser.value(left);
        options.right = parser.value(right);
        // Decided by isSet(), not by whether the value is empty: an explicit "--filter=" is kept
        // as given. Whether the expression is valid is not checked here; SyncCommand::run() does
        // that before it reads a folder.
        options.filter = parser.isSet(filter) ? parser.value(filter) : QStringLiteral(".*");
    } else {
        // Refused rather than ignored: storedProfile() brings the profile's own filter, and the
        // one given would have no effect.
        if (parser.isSet(filter))
            return refuse(args, QCoreApplication::translate(
                                    "ordovinsync",
                                    "--filter gilt nur mit --left und --right; ein Profil hat "
                                    "seinen eigenen Filter.",
                                    "filter_without_folders"));
        if (names.isEmpty())
            return refuse(args, QCoreApplication::translate("ordovinsync", "Kein Profil angegeben.",
                                                            "no_profile"));
    }
    // With folders names is empty by now, so this concerns a profile followed by something more. A
    // profile name with a space that was not quoted ends here: "My Docs" arrives as two arguments.
    if (names.size() > 1)
        return refuse(args, QCoreApplication::translate("ordovinsync", "Unerwartetes Argument: %1",
                                                        "unexpected_argument")
                                .arg(names[1]));
    // names holds exactly one entry here, as none and more than one were both refused above.
    if (!folders)
        options.profile = names[0];
    // Unlike the options that may be given only once, --exclude and --exclude-from add up. The
    // patterns of --exclude come first and those from files after them, whatever their order on
    // the command line; searchAndCopy() then appends them all to the profile's own.
    options.exclusions = parser.values(exclude);
    for (const QString& file : parser.values(excludeFrom)) {
        // A file of patterns is small; a pipe or a device is no such file.
        const RegularFileRead read = RegularFileRead::of(file, qint64(1) << 20);
        // One file that cannot be read refuses the whole run: going on without its patterns would
        // copy what was to be left out. Where no reason came with the outcome, the message names
        // the condition itself, a regular file of up to 1 MiB, which is the 1 << 20 = 1048576
        // bytes passed above.
        if (read.outcome != RegularFileRead::Read)
            return refuse(
                args, QCoreApplication::translate(
                          "ordovinsync", "Die Muster-Datei „%1“ lässt sich nicht lesen: %2",
                          "exclude_from_unreadable")
                          .arg(file, read.reason.isEmpty()
                                         ? QCoreApplication::translate(
                                               "ordovinsync", "keine gewöhnliche Datei bis 1 MiB",
                                               "exclude_from_not_regular")
                                         : read.reason));
        // Read as UTF-8 whatever the locale; bytes that are not valid UTF-8 become replacement
        // characters.
        options.exclusions << ExclusionPatterns::fromText(QString::fromUtf8(read.bytes));
    }
    // No side is assumed, since it decides which folder is read and which one is changed.
    if (!parser.isSet(from))
        return refuse(
            args, QCoreApplication::translate(
                      "ordovinsync", "Die Seite fehlt: --from left oder --from right.", "no_side"));
    // Compared exactly, case included: "Left" is refused like any other word.
    const QString side = parser.value(from);
    if (side == u"left")
        options.from = Side::Left;
    else if (side == u"right")
        options.from = Side::Right;
    else
        return refuse(
            args, QCoreApplication::translate(
                      "ordovinsync", "--from erwartet „left“ oder „right“, nicht „%1“.", "bad_side")
                      .arg(side));
    if (parser.isSet(verbose) && parser.isSet(quiet))
        return refuse(args, QCoreApplication::translate("ordovinsync",
                                                        "-v und -q schließen einander aus.",
                                                        "verbosity_conflict"));
    // With neither flag the verbosity keeps its default.
    if (parser.isSet(verbose))
        options.verbosity = SyncOptions::Verbosity::Verbose;
    else if (parser.isSet(quiet))
        options.verbosity = SyncOptions::Verbosity::Quiet;
    options.dryRun = parser.isSet(dryRun);
    options.allowNewer = parser.isSet(allowNewer);
    options.allowReadOnly = parser.isSet(allowReadOnly);
    options.hidden = parser.isSet(hidden);
    options.json = parser.isSet(json);
    // This and noVersions have to be set before the checks below, which read them from options and
    // not from the parser.
    options.mirror = parser.isSet(mirror);
    options.noVersions = parser.isSet(noVersions);
    if (parser.isSet(maxDelete)) {
        bool number = false;
        const QString value = parser.value(maxDelete);
        options.maxDelete = value.toLongLong(&number);
        // The order matters: for "--max-delete=" number is false, so front() is never called on an
        // empty string. The digit test refuses what toLongLong() would accept, such as "+5" or
        // "-0". A 0 is allowed and means that nothing may go to the trash.
        if (!number || options.maxDelete < 0 || !value.front().isDigit())
            return refuse(args, QCoreApplication::translate(
                                    "ordovinsync",
                                    "--max-delete erwartet eine Anzahl (0 oder mehr), nicht „%1“.",
                                    "bad_max_delete")
                                    .arg(value));
        // Without --mirror nothing is trashed for being on the target side alone, so a limit would
        // suggest a protection that has nothing to act on.
        if (!options.mirror)
            return refuse(args, QCoreApplication::translate("ordovinsync",
                                                            "--max-delete gilt nur mit --mirror.",
                                                            "max_delete_without_mirror"));
    }
    if (parser.isSet(versions)) {
        if (options.noVersions)
            return refuse(args,
                          QCoreApplication::translate(
                              "ordovinsync", "--versions und --no-versions schließen einander aus.",
                              "versions_conflict"));
        options.versionsFolder = parser.value(versions);
        // An empty folder must not get through: versionRules() reads an empty versionsFolder as
        // "option not given" and would keep replaced files in the default way. "--versions=$DIR"
        // with DIR unset in a script is such a case.
        if (options.versionsFolder.isEmpty())
            return refuse(args, QCoreApplication::translate("ordovinsync",
                                                            "--versions erwartet einen Ordner.",
                                                            "versions_empty"));
    }
    if (parser.isSet(logFile)) {
        options.logFile = parser.value(logFile);
        // Refused for the same reason: an empty logFile stands for no log, and the user who asked
        // for one would not learn that none is written.
        if (options.logFile.isEmpty())
            return refuse(args, QCoreApplication::translate("ordovinsync",
                                                            "--log-file erwartet eine Datei.",
                                                            "log_file_empty"));
    }
    // Reached only by a sync, with a side and either a profile or both folders set. Whether the
    // profile exists and its folders can be used is left to SyncCommand::run().
    return options;
}

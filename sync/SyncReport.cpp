// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncReport.h"

#include "base/Placeholders.h"
#include "catalogue/FolderStatus.h"
#include "catalogue/SizeFormatter.h"
#include "profiles/LastRun.h"
#include "sync/Console.h"
#include "sync/EscapedText.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>

namespace {

QString decoded(const QByteArray& path) {
    // The form for JSON strings: decoded as a file name but not escaped, unlike printable, which
    // is for people to read.
    return QFile::decodeName(path);
}

// A name as people read it: control characters and stray bytes escaped.
QString printable(const QByteArray& path) {
    return QString::fromUtf8(EscapedText::name(path));
}

// A line the end lists: a path, and after a zero byte (which no path holds)
// its reason.
QByteArray listed(const QByteArray& path, const QString& reason) {
    return path + '\0' + reason.toUtf8();
}

// "path — reason" as the end lists it.
QString listedText(const QByteArray& record) {
    // The first zero byte ends the path. Lists that hold bare paths, such as the special files,
    // have none, and their record is printed as a name alone.
    const qsizetype zero = record.indexOf('\0');
    if (zero < 0)
        return printable(record);
    return printable(record.left(zero)) + QStringLiteral(" — ") +
           EscapedText::name(QString::fromUtf8(record.mid(zero + 1)));
}

void list(const QString& head, Spool& spool) {
    // Checked before the Console::List is made, so that no heading stands without entries.
    if (spool.isEmpty())
        return;
    Console::List lines(head);
    spool.forEach([&](const QByteArray& record) {
        lines.add(listedText(record));
        return true;
    });
}

QString number(qint64 n) {
    return QString::number(n);
}

// Eight hexadecimal digits: runs that share a log file at the same time or
// one after another are told apart by them.
QByteArray newRunId() {
    // The number's text has no leading zeros, so it is filled up on the left: 2a becomes 0000002a.
    return QByteArray::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
}

} // namespace

// The log is given the run id, so m_runId has to be declared before m_log in the class: members
// are initialised in the order of their declaration, not of this list. The clock started here
// gives logEnd its seconds.
SyncReport::SyncReport(const SyncOptions& options)
    : m_options(options), m_runId(newRunId()), m_log(m_runId) {
    m_clock.start();
}

// Opens the log, if one is asked for. A log that cannot be opened does not end the run: the reason
// is told here, kept in m_logUnusable, and makes exitCode return 1 and tail name it. When no log
// is open, the messages carry the profile's name instead.
void SyncReport::open(const QString& name) {
    m_name = name;
    if (!m_options.logFile.isEmpty())
        m_logUnusable = m_log.open(m_options.logFile);
    // A log file says whose run it is once, at its start.
    if (!m_log.isOpen() && !name.isEmpty())
        Console::setMessagePrefix(name + QStringLiteral(": "));
    if (!m_logUnusable.isEmpty())
        Console::message(fillPlaceholders(
            QCoreApplication::translate("ordovinsync",
                                        "Die Protokolldatei „%s“ lässt sich nicht "
                                        "öffnen: %s. Der Lauf geht ohne sie weiter.",
                                        "log_file_unusable"),
            {EscapedText::name(m_options.logFile), m_logUnusable}));
}

// Writes the log's first note once. Both start and fail call it, so a run that fails before it has
// its roots still says in the log which run it was; m_logStarted keeps the second call from
// repeating it.
void SyncReport::writeLogStart() {
    if (m_logStarted || !m_log.isOpen())
        return;
    m_logStarted = true;
    const bool left = m_options.from == Side::Left;
    if (m_options.withoutProfile()) {
        const QString text =
            m_options.dryRun
                ? (left ? QCoreApplication::translate("ordovinsync",
                                                      "Probelauf ohne Profil von links nach "
                                                      "rechts: %s → %s",
                                                      "log_start_dry_folders_left")
                        : QCoreApplication::translate("ordovinsync",
                                                      "Probelauf ohne Profil von rechts nach "
                                                      "links: %s → %s",
                                                      "log_start_dry_folders_right"))
                : (left ? QCoreApplication::translate(
                              "ordovinsync", "Lauf ohne Profil von links nach rechts: %s → %s",
                              "log_start_folders_left")
                        : QCoreApplication::translate(
                              "ordovinsync", "Lauf ohne Profil von rechts nach links: %s → %s",
                              "log_start_folders_right"));
        const QString l = EscapedText::name(m_options.left);
        const QString r = EscapedText::name(m_options.right);
        // The text has source before target, so the two folders change places when the run goes
        // from right to left.
        m_log.note(fillPlaceholders(text, left ? QStringList{l, r} : QStringList{r, l}));
        return;
    }
    const QString text =
        m_options.dryRun
            ? (left ? QCoreApplication::translate("ordovinsync",
                                                  "Probelauf von „%s“ von links nach rechts",
                                                  "log_start_dry_left")
                    : QCoreApplication::translate("ordovinsync",
                                                  "Probelauf von „%s“ von rechts nach links",
                                                  "log_start_dry_right"))
            : (left ? QCoreApplication::translate(
                          "ordovinsync", "Lauf von „%s“ von links nach rechts", "log_start_left")
                    : QCoreApplication::translate(
                          "ordovinsync", "Lauf von „%s“ von rechts nach links", "log_start_right"));
    m_log.note(fillPlaceholders(text, {EscapedText::name(m_name)}));
}

// Has to come before the first line of a JSON run, as it begins the document that line then adds
// files to. The log's start is written here too, ahead of the entries.
void SyncReport::start(const PlanRoots& roots) {
    m_roots = roots;
    writeLogStart();
    if (!m_options.json)
        return;
    // A run without a profile has null as its profile, so the key is there either way.
    QJsonObject head{
        {QStringLiteral("profile"), m_name.isEmpty() ? QJsonValue() : QJsonValue(m_name)},
        {QStringLiteral("runId"), QString::fromLatin1(m_runId)},
        {QStringLiteral("from"),
         m_options.from == Side::Left ? QStringLiteral("left") : QStringLiteral("right")},
        {QStringLiteral("dryRun"), m_options.dryRun},
        {QStringLiteral("mirror"), m_options.mirror}};
    SyncJson::insertName(head, QStringLiteral("sourceRoot"), roots.source);
    SyncJson::insertName(head, QStringLiteral("targetRoot"), roots.target);
    m_json.begin(head);
}

// The part all kinds of line share; the caller adds its own paths and numbers. The reason and its
// code are there only for a refused line, and the error only when a system error number is known.
QJsonObject SyncReport::entry(const SyncLine& line) const {
    QJsonObject e{{QStringLiteral("mark"), QString(QLatin1Char(line.mark))}};
    SyncJson::insertName(e, QStringLiteral("relativePath"), line.relativePath);
    if (line.refused()) {
        e.insert(QStringLiteral("reason"), line.reason);
        e.insert(QStringLiteral("reasonCode"), QString::fromLatin1(line.code));
        if (line.error)
            e.insert(QStringLiteral("error"), SyncJson::errorName(line.error));
    }
    return e;
}

// Takes in one line of the plan: counts it, keeps what the end has to list, keeps or hands on its
// JSON entry, remembers the first failure and tells the line at once. A dry run counts what would
// happen, so it never raises m_copied or m_trashed. Summary, counts, exit code and log end all
// rest on the counters raised here.
void SyncReport::line(const SyncLine& line) {
    const bool dry = m_options.dryRun;
    const bool json = m_options.json;
    switch (line.kind) {
    case SyncLine::Kind::Copy:
        // Refused files count as planned too, with their bytes. That is why the dry run's summary
        // subtracts them again: 10 planned with 2 refused are 8 to copy.
        ++m_planned;
        m_plannedBytes += line.bytes;
        if (line.refused()) {
            ++m_refused;
            m_refusedBytes += line.bytes;
            m_notCopiedList.append(listed(line.relativePath, line.reason));
        } else if (!dry) {
            ++m_copied;
            m_copiedBytes += line.bytes;
        }
        if (json) {
            QJsonObject e = entry(line);
            SyncJson::insertName(e, QStringLiteral("source"), line.source);
            SyncJson::insertName(e, QStringLiteral("target"), line.target);
            e.insert(QStringLiteral("bytes"), line.bytes);
            // Only a real run can say whether a file was copied; the entry of a dry run has no
            // such key.
            if (!dry)
                e.insert(QStringLiteral("copied"), !line.refused());
            // Files go to the document as they come. The other entries wait in spools until finish
            // hands them over as arrays of their own.
            m_json.file(e);
        }
        break;
    case SyncLine::Kind::Conflict: {
        // Conflicts are counted apart from the planned files. A known one raises both counters,
        // and exitCode compares the two: only a conflict beyond the known ones makes the run
        // incomplete.
        ++m_conflictCount;
        if (line.known)
            ++m_knownConflicts;
        // Known conflicts are listed as well, with their own reason; they only make no failure.
        m_notCopiedList.append(listed(line.relativePath, line.reason));
        if (json) {
            QJsonObject e = entry(line);
            if (line.known)
                e.insert(QStringLiteral("known"), true);
            SyncJson::insertName(e, QStringLiteral("source"), line.source);
            SyncJson::insertName(e, QStringLiteral("target"), line.target);
            e.insert(QStringLiteral("bytes"), line.bytes);
            m_conflicts.append(SyncJson::record(e));
        }
        break;
    }
    case SyncLine::Kind::Special:
        ++m_specialCount;
        m_specialFiles.append(line.relativePath);
        if (json) {
            // A special file goes into two arrays: as a plain path here, and as an entry with its
            // mark among the refused ones below.
            m_specialJson.append(SyncJson::record(decoded(line.relativePath)));
            QJsonObject e = entry(line);
            SyncJson::insertName(e, QStringLiteral("path"), line.source);
            m_refusedEntries.append(SyncJson::record(e));
        }
        break;
    case SyncLine::Kind::LinkNotHeld:
        // This counter is not asked in exitCode, so a run whose links could not be held may still
        // return 0.
        ++m_linksNotHeldCount;
        m_linksNotHeld.append(line.relativePath);
        if (json) {
            QJsonObject e = entry(line);
            SyncJson::insertName(e, QStringLiteral("source"), line.source);
            SyncJson::insertName(e, QStringLiteral("target"), line.target);
            m_refusedEntries.append(SyncJson::record(e));
        }
        break;
    case SyncLine::Kind::Unreadable: {
        ++m_unreadableCount;
        QByteArray path = line.source;
        // Takes the slashes off the end but leaves the root itself: "/data/x/" becomes "/data/x",
        // while "/" stays, as the size must be above 1.
        while (path.size() > 1 && path.endsWith('/'))
            path.chop(1);
        // As the window reports it: "path — reason".
        const QString reason = folderErrorText(line.error);
        m_unreadable.append(listed(path, reason));
        if (json) {
            // The same folder goes into two arrays: here as one text to read, below as an entry
            // whose path and side can be told apart.
            m_unreadableJson.append(
                SyncJson::record(decoded(path) + QStringLiteral(" — ") + reason));
            QJsonObject e = entry(line);
            SyncJson::insertName(e, QStringLiteral("path"), path);
            // The line knows left and right, the document speaks of source and target. In a run
            // from the right, a folder on the right is the source.
            e.insert(QStringLiteral("side"), line.side == m_options.from
                                                 ? QStringLiteral("source")
                                                 : QStringLiteral("target"));
            m_refusedEntries.append(SyncJson::record(e));
        }
        break;
    }
    case SyncLine::Kind::Trash:
        // Counts every entry meant for the trash. In a dry run m_trash is all there is; in a real
        // one each line also goes to either m_trashed or m_notTrashed.
        ++m_trash;
        if (line.refused()) {
            ++m_notTrashed;
            m_notTrashedList.append(listed(line.relativePath, line.reason));
        } else if (!dry) {
            ++m_trashed;
        }
        if (json) {
            QJsonObject e = entry(line);
            SyncJson::insertName(e, QStringLiteral("path"), line.target);
            e.insert(QStringLiteral("folder"), line.folder);
            if (!dry)
                e.insert(QStringLiteral("trashed"), !line.refused());
            m_trashEntries.append(SyncJson::record(e));
        }
        break;
    }
    // What the notice of a failed run names first.
    if (m_firstFailure.isEmpty() && line.refused() && !line.known &&
        line.kind != SyncLine::Kind::Special && line.kind != SyncLine::Kind::LinkNotHeld)
        m_firstFailure =
            line.kind == SyncLine::Kind::Unreadable
                ? printable(line.source) + QStringLiteral(" — ") + folderErrorText(line.error)
                : printable(line.relativePath) + QStringLiteral(" — ") + line.reason;
    // Every kind of line ends up here, after its counters and lists are up to date.
    tellEntry(line.text());
}

// Keeps a failure of the run as a whole and logs it at once. On the console it appears only with
// printMessages, so what is added after that has to be printed by the caller, as finish does. Any
// such failure makes the exit code 1.
void SyncReport::runFailure(const QString& text) {
    m_runFailures << text;
    if (m_log.isOpen())
        m_log.line(EscapedText::message(text).toLocal8Bit() + '\n');
}

// Remembers a source entry that went away while it was read. It is no failure of its own: if
// nothing else went wrong, it makes the exit code 24.
void SyncReport::vanished(const QByteArray& relativePath) {
    m_vanished << relativePath;
    if (m_log.isOpen())
        m_log.line(EscapedText::name(relativePath) + " — " +
                   QCoreApplication::translate(
                       "ordovinsync", "verschwunden, während es gelesen wurde", "vanished_line")
                       .toLocal8Bit() +
                   '\n');
}

// Chooses where a line goes. A dry run prints it unless the JSON document takes its place; a real
// run prints it only when verbose, and beside the document if there is one. That message gets the
// text without its last byte, the line break. The log gets each line whatever the options say.
void SyncReport::tellEntry(const QByteArray& text) {
    if (m_options.dryRun) {
        if (!m_options.json)
            Console::out(text);
    } else if (m_options.verbose()) {
        // Standard output holds the JSON document: the entries go beside it.
        if (m_options.json)
            Console::message(QString::fromUtf8(text.chopped(1)));
        else
            Console::outLine(text);
    }
    if (m_log.isOpen())
        m_log.line(text);
}

void SyncReport::notStarted(int files) {
    m_notStarted += files;
}

// Raises the total together with the failures, as these entries never came through line: 10
// trashed and 5 not started read as 10 of 15 in trashSummary.
void SyncReport::trashNotStarted(int entries) {
    m_trash += entries;
    m_notTrashed += entries;
}

void SyncReport::stopAsked(bool comparison) {
    m_stopAsked = true;
    // Once the comparison was stopped this stays true, even if a later call tells only of the
    // copy.
    m_comparisonStopped = m_comparisonStopped || comparison;
}

// Works the code out anew from the counters at each call, so it is final only when the last
// failure has been added. Special files and links that were not held are missing from the test, as
// they are no failure.
int SyncReport::exitCode() const {
    // With 3 conflicts of which 3 are known nothing is incomplete; a fourth, new one makes it 1.
    // An incomplete run returns 1 even if entries vanished as well.
    const bool incomplete = m_unreadableCount > 0 || !m_otherFailures.isEmpty() ||
                            m_conflictCount > m_knownConflicts || m_stopAsked || m_refused > 0 ||
                            m_notStarted > 0 || m_notTrashed > 0 || !m_logUnusable.isEmpty() ||
                            !m_log.failure().isEmpty() || !m_runFailures.isEmpty();
    // As rsync tells it: some source entries vanished, all else went well.
    return incomplete ? 1 : !m_vanished.isEmpty() ? 24 : 0;
}

// The lines that close a run. The trash has its own text in trashSummary, which printMessages adds
// for a mirror.
QStringList SyncReport::summary() const {
    const bool left = m_options.from == Side::Left;
    QStringList lines;
    if (m_options.dryRun) {
        const int files = m_planned - m_refused;
        // Entries for the trash alone are enough to have something to tell, so a mirror with no
        // file to copy gets the line with 0 files.
        if (files == 0 && m_trash == 0) {
            lines << QCoreApplication::translate("ordovinsync", "Nichts zu kopieren.",
                                                 "nothing_to_copy");
        } else {
            // Singular and plural are whole texts of their own, since in German the verb changes
            // with the number too.
            const bool one = files == 1;
            QString text;
            if (left)
                text = one ? QCoreApplication::translate("ordovinsync",
                                                         "Probelauf: %d Datei, %s Bytes, würde "
                                                         "von links nach rechts kopiert.",
                                                         "dry_run_left_one")
                           : QCoreApplication::translate("ordovinsync",
                                                         "Probelauf: %d Dateien, %s Bytes, würden "
                                                         "von links nach rechts kopiert.",
                                                         "dry_run_left");
            else
                text = one ? QCoreApplication::translate("ordovinsync",
                                                         "Probelauf: %d Datei, %s Bytes, würde "
                                                         "von rechts nach links kopiert.",
                                                         "dry_run_right_one")
                           : QCoreApplication::translate("ordovinsync",
                                                         "Probelauf: %d Dateien, %s Bytes, würden "
                                                         "von rechts nach links kopiert.",
                                                         "dry_run_right");
            lines << fillPlaceholders(text,
                                      {number(files), formatSize(m_plannedBytes - m_refusedBytes)});
        }
        // Stands outside the choice above: if every file would be refused, this line still follows
        // the one that says there is nothing to copy.
        if (m_refused > 0)
            lines << fillPlaceholders(
                m_refused == 1 ? QCoreApplication::translate("ordovinsync",
                                                             "Probelauf: %d Datei würde abgelehnt.",
                                                             "dry_run_refused_one")
                               : QCoreApplication::translate(
                                     "ordovinsync", "Probelauf: %d Dateien würden abgelehnt.",
                                     "dry_run_refused"),
                {number(m_refused)});
    } else if (m_planned == 0 && m_trash == 0) {
        lines << QCoreApplication::translate("ordovinsync", "Nichts zu kopieren.",
                                             "nothing_to_copy");
    } else {
        lines << fillPlaceholders(
            left ? QCoreApplication::translate(
                       "ordovinsync", "%d von %d Dateien von links nach rechts kopiert, %s Bytes.",
                       "copied_left")
                 : QCoreApplication::translate(
                       "ordovinsync", "%d von %d Dateien von rechts nach links kopiert, %s Bytes.",
                       "copied_right"),
            {number(m_copied), number(m_planned), formatSize(m_copiedBytes)});
        // Says why files are missing from the copied ones; left out when all of them were copied.
        if (m_copied < m_planned)
            lines << fillPlaceholders(
                QCoreApplication::translate("ordovinsync",
                                            "Davon nicht kopiert: %d abgelehnt, %d nicht begonnen.",
                                            "not_copied_counts"),
                {number(m_refused), number(m_notStarted)});
    }
    // Counts known conflicts too, in dry and real runs alike, as they were not copied either.
    if (m_conflictCount > 0)
        lines << fillPlaceholders(
            m_conflictCount == 1
                ? QCoreApplication::translate(
                      "ordovinsync", "%d Konflikt (gleiche Zeit, andere Größe): nicht kopiert.",
                      "conflicts_one")
                : QCoreApplication::translate(
                      "ordovinsync", "%d Konflikte (gleiche Zeit, andere Größe): nicht kopiert.",
                      "conflicts"),
            {number(m_conflictCount)});
    return lines;
}

// A dry run knows only how many entries would go, so its text has one number; a real run sets
// those moved against all that were meant to go.
QString SyncReport::trashSummary() const {
    if (m_options.dryRun)
        return fillPlaceholders(
            m_trash == 1
                ? QCoreApplication::translate(
                      "ordovinsync",
                      "Probelauf: %d Eintrag, der nur im Ziel steht, käme in den Papierkorb.",
                      "dry_run_trash_one")
                : QCoreApplication::translate(
                      "ordovinsync",
                      "Probelauf: %d Einträge, die nur im Ziel stehen, kämen in den Papierkorb.",
                      "dry_run_trash"),
            {number(m_trash)});
    return fillPlaceholders(
        QCoreApplication::translate(
            "ordovinsync",
            "%d von %d Einträgen, die nur im Ziel standen, in den Papierkorb verschoben.",
            "sync_trashed"),
        {number(m_trashed), number(m_trash)});
}

// Builds one text of up to three lines, used for the console and for the log. The dry run has its
// own first line, as it has no begun files to speak of.
QString SyncReport::stopMessage() const {
    const QString lineBreak = QStringLiteral("\n");
    QString text =
        m_options.dryRun
            ? QCoreApplication::translate("ordovinsync",
                                          "Probelauf auf Anfrage angehalten (SIGINT oder SIGTERM).",
                                          "dry_run_stop_asked")
            : QCoreApplication::translate(
                  "ordovinsync",
                  "Auf Anfrage angehalten (SIGINT oder SIGTERM): begonnene Dateien sind "
                  "an ihrem Platz, keine weitere wurde begonnen.",
                  "stop_asked");
    // Without this the reader would take the counts for those of the whole tree.
    if (m_comparisonStopped)
        text += lineBreak + QCoreApplication::translate(
                                "ordovinsync",
                                "Der Vergleich wurde angehalten, bevor alle Ordner verglichen "
                                "waren: die Zahlen zählen nur, was bis dahin gefunden wurde.",
                                "comparison_stopped");
    if (m_notStarted > 0)
        text += lineBreak +
                fillPlaceholders(m_notStarted == 1
                                     ? QCoreApplication::translate(
                                           "ordovinsync", "%d Datei wurde nicht mehr begonnen.",
                                           "not_started_one")
                                     : QCoreApplication::translate(
                                           "ordovinsync", "%d Dateien wurden nicht mehr begonnen.",
                                           "not_started_count"),
                                 {number(m_notStarted)});
    return text;
}

// Tells everything kept for the end: first what went wrong or was left out, then a stop, then the
// summary, so that the totals stand last. With --quiet the failures remain, and the summary and
// what is no failure are dropped. Only the lines added to the spools before this call are listed.
void SyncReport::printMessages() {
    list(QCoreApplication::translate(
             "ovnmainfrm", "Diese Ordner konnten nicht gelesen werden:", "rs_ordner_nicht_lesbar"),
         m_unreadable);
    // Never copied and no failure: not worth a word with --quiet.
    if (!m_options.quiet()) {
        list(QCoreApplication::translate(
                 "ordovinsync",
                 "Besondere Dateien (FIFO, Socket, Gerät) werden nie kopiert:", "special_files"),
             m_specialFiles);
        // Once for the run: a link is no failure, the target's disk has no links.
        list(QCoreApplication::translate("ordovinsync",
                                         "Das Ziel kann keine Links aufnehmen (etwa FAT, exFAT); "
                                         "diese Links wurden nicht kopiert:",
                                         "links_not_held"),
             m_linksNotHeld);
    }
    // Two sources share one heading here, so list cannot be used: the heading is made once, and
    // only if either of them has an entry.
    if (!m_notCopiedList.isEmpty() || !m_otherFailures.isEmpty()) {
        Console::List lines(
            QCoreApplication::translate("ordovinsync", "Nicht kopiert:", "sync_not_copied"));
        // The records come back one by one from the spool; returning true asks for the next.
        m_notCopiedList.forEach([&](const QByteArray& record) {
            lines.add(listedText(record));
            return true;
        });
        for (const QString& failure : std::as_const(m_otherFailures))
            lines.add(failure);
    }
    // Told even with --quiet, since these entries can change the exit code.
    if (!m_vanished.isEmpty()) {
        Console::List lines(QCoreApplication::translate(
            "ordovinsync",
            "Verschwunden, während sie gelesen wurden (ihr Gegenstück bleibt, wo es ist):",
            "vanished"));
        for (const QByteArray& path : std::as_const(m_vanished))
            lines.add(printable(path));
    }
    for (const QString& text : std::as_const(m_runFailures))
        Console::message(EscapedText::message(text));
    list(QCoreApplication::translate("ordovinsync",
                                     "Nicht in den Papierkorb verschoben:", "sync_not_trashed"),
         m_notTrashedList);
    // Comes after the lists and before the totals, so that the reader knows they are those of a
    // run cut short.
    if (m_stopAsked)
        Console::message(stopMessage());
    if (!m_options.quiet()) {
        Console::message(summary().join(u'\n'));
        // A mirror that found nothing to trash says nothing about it.
        if (m_options.mirror && m_trash > 0)
            Console::message(trashSummary());
    }
    // Concerns a log that was opened and failed later; one that could not be opened was told by
    // open.
    if (!m_log.failure().isEmpty())
        Console::message(fillPlaceholders(
            QCoreApplication::translate(
                "ordovinsync", "Die Protokolldatei „%s“ ist unvollständig: %s", "log_incomplete"),
            {EscapedText::name(m_options.logFile), m_log.failure()}));
}

// The numbers of the document's end. What a dry run cannot know, such as the files copied, is left
// out, not given as 0, and the trash appears only for a mirror.
QJsonObject SyncReport::counts() const {
    QJsonObject c{{QStringLiteral("files"), m_planned},
                  {QStringLiteral("bytes"), m_plannedBytes},
                  {QStringLiteral("refused"), m_refused},
                  {QStringLiteral("conflicts"), m_conflictCount},
                  {QStringLiteral("knownConflicts"), m_knownConflicts},
                  {QStringLiteral("unreadableFolders"), m_unreadableCount},
                  {QStringLiteral("specialFiles"), m_specialCount},
                  {QStringLiteral("linksNotHeld"), m_linksNotHeldCount}};
    if (!m_options.dryRun) {
        c.insert(QStringLiteral("copied"), m_copied);
        c.insert(QStringLiteral("copiedBytes"), m_copiedBytes);
        // Conflicts are not part of this sum, as they have their own keys. fillRecord reckons
        // otherwise and adds the new ones.
        c.insert(QStringLiteral("notCopied"), m_refused + m_notStarted);
        c.insert(QStringLiteral("notStarted"), m_notStarted);
    }
    if (m_options.mirror) {
        c.insert(QStringLiteral("trash"), m_trash);
        if (!m_options.dryRun) {
            c.insert(QStringLiteral("trashed"), m_trashed);
            c.insert(QStringLiteral("notTrashed"), m_notTrashed);
        }
    }
    return c;
}

// Pairs each array's name in the document with the spool that holds its entries. The pointers lead
// to members of this report, so the list must not outlive it. finish asks for it a second time to
// find which spool failed.
QList<std::pair<QString, Spool*>> SyncReport::spooledArrays() {
    QList<std::pair<QString, Spool*>> arrays{{QStringLiteral("conflicts"), &m_conflicts},
                                             {QStringLiteral("refused"), &m_refusedEntries}};
    // A mirror's document has this array even when nothing was to be trashed.
    if (m_options.mirror)
        arrays.append({QStringLiteral("trash"), &m_trashEntries});
    arrays.append({QStringLiteral("unreadableFolders"), &m_unreadableJson});
    // Unlike the others, this array is there only when it has entries.
    if (!m_specialJson.isEmpty())
        arrays.append({QStringLiteral("specialFiles"), &m_specialJson});
    return arrays;
}

// The closing keys of the document. Lists of failures appear only when they hold something, while
// the stop, the counts and the exit code are always there.
QJsonObject SyncReport::tail() const {
    // The exit code is the one known before the document is written out. A failure in writing it
    // can only raise the code that finish returns afterwards.
    QJsonObject t{{QStringLiteral("stopped"), m_stopAsked},
                  {QStringLiteral("comparisonStopped"), m_comparisonStopped},
                  {QStringLiteral("counts"), counts()},
                  {QStringLiteral("exitCode"), exitCode()}};
    if (!m_otherFailures.isEmpty())
        t.insert(QStringLiteral("otherFailures"), QJsonArray::fromStringList(m_otherFailures));
    if (!m_runFailures.isEmpty())
        t.insert(QStringLiteral("failures"), QJsonArray::fromStringList(m_runFailures));
    if (!m_vanished.isEmpty()) {
        QJsonArray vanished;
        // Decoded but not escaped, as a program reads these names, not a person.
        for (const QByteArray& path : m_vanished)
            vanished.append(decoded(path));
        t.insert(QStringLiteral("vanished"), vanished);
    }
    // The two cannot be told together: a log that never opened has its reason in m_logUnusable,
    // otherwise the log itself knows what failed while writing.
    const QString logFailure = m_logUnusable.isEmpty() ? m_log.failure() : m_logUnusable;
    if (!logFailure.isEmpty())
        t.insert(QStringLiteral("logFailure"), logFailure);
    return t;
}

// Builds the log's last note. The code is handed in and not asked from exitCode, because the
// checks at the end may have raised it.
QString SyncReport::logEnd(int code) const {
    // One decimal is kept: 12 345 ms become 12.3.
    const QString seconds = QString::number(double(m_clock.elapsed()) / 1000.0, 'f', 1);
    if (m_options.dryRun)
        return fillPlaceholders(
            QCoreApplication::translate(
                "ordovinsync",
                "Ende des Probelaufs: %d Dateien zu kopieren (%s Bytes), %d abgelehnt; %d "
                "Konflikte, %d besondere Dateien, %d Ordner nicht lesbar; %d Einträge in den "
                "Papierkorb; %s s; Rückgabewert %d",
                "log_end_dry"),
            {number(m_planned - m_refused), formatSize(m_plannedBytes - m_refusedBytes),
             number(m_refused), number(m_conflictCount), number(m_specialCount),
             number(m_unreadableCount), number(m_trash), seconds, number(code)});
    // The values have to stand in the order of the text, as they are filled in by place: copied,
    // planned, bytes, refused, not started, then conflicts, special files, folders, trash, time
    // and code.
    return fillPlaceholders(
        QCoreApplication::translate(
            "ordovinsync",
            "Ende: %d von %d Dateien kopiert (%s Bytes), %d abgelehnt, %d nicht begonnen; %d "
            "Konflikte, %d besondere Dateien, %d Ordner nicht lesbar; %d von %d Einträgen in den "
            "Papierkorb; %s s; Rückgabewert %d",
            "log_end"),
        {number(m_copied), number(m_planned), formatSize(m_copiedBytes), number(m_refused),
         number(m_notStarted), number(m_conflictCount), number(m_specialCount),
         number(m_unreadableCount), number(m_trashed), number(m_trash), seconds, number(code)});
}

// Output a caller cannot read is no success: said, and the exit code at least 1.
int SyncReport::outputChecked(int code) {
    // Writes out what is still buffered first, so that an error of this last write is known when
    // the failure is asked for.
    Console::flushOut();
    const QString failure = Console::outFailure();
    if (failure.isEmpty())
        return code;
    Console::message(fillPlaceholders(
        QCoreApplication::translate(
            "ordovinsync", "Die Standardausgabe ließ sich nicht schreiben: %s", "stdout_failed"),
        {failure}));
    // Only a 0 is changed: it becomes 1, while 24 stays 24.
    return qMax(code, 1);
}

// Ends the run in an order that matters: spools and log are flushed so that their failures show,
// the messages are printed, the exit code is worked out, the document is closed, and the log's
// last note is written when the code is final. Returns the code for the process.
int SyncReport::finish() {
    // A list that could not be written to its file is kept in memory, whole.
    for (Spool* spool :
         {&m_unreadable, &m_specialFiles, &m_linksNotHeld, &m_notCopiedList, &m_notTrashedList,
          &m_conflicts, &m_trashEntries, &m_refusedEntries, &m_unreadableJson, &m_specialJson}) {
        spool->flush();
        // Several spools can fail for the same reason, such as a full disk; the same text is told
        // only once.
        if (!spool->failure().isEmpty() && !m_runFailures.contains(spool->failure()))
            runFailure(spool->failure());
    }
    // Has to come before printMessages, which tells whether the log is incomplete and would miss a
    // failure of this last write.
    m_log.flush();
    printMessages();
    // A list cut short on its way back from its file is no success either.
    for (Spool* spool :
         {&m_unreadable, &m_specialFiles, &m_linksNotHeld, &m_notCopiedList, &m_notTrashedList})
        if (spool->readFailed() && !m_runFailures.contains(spool->failure())) {
            // Only reading a list back shows this failure, so printMessages is already over and
            // the text is printed right here. It still comes before exitCode, which has to count
            // it.
            runFailure(spool->failure());
            Console::message(EscapedText::message(spool->failure()));
        }
    // Asked only now, as the lines above may have added failures.
    int code = exitCode();
    // Reads the spools of the JSON entries back into the document. These are others than the lists
    // checked above, so their failures are looked at here.
    if (m_options.json && !m_json.finish(tail(), spooledArrays())) {
        // A list could not be read back whole: the document says which.
        code = qMax(code, 1);
        for (const auto& [name, spool] : spooledArrays())
            if (spool->readFailed())
                Console::message(spool->failure());
    }
    // Comes after the document, so that its output is checked as well, and before the log's last
    // note, which names the code.
    code = outputChecked(code);
    if (m_log.isOpen()) {
        // The log gets the same words as the console, ahead of its closing note.
        if (m_stopAsked)
            m_log.note(stopMessage());
        m_log.note(logEnd(code));
        m_log.flush();
    }
    return code;
}

// Fills the record of the last run from the counters, and looks for one failure to name, if there
// is any.
void SyncReport::fillRecord(LastRun& run) const {
    run.exitCode = exitCode();
    run.planned = m_planned;
    run.copied = m_copied;
    // A known conflict is left out of what was not copied: 2 refused, 1 not started and 5
    // conflicts with 4 of them known make 4.
    run.notCopied = m_refused + m_notStarted + m_conflictCount - m_knownConflicts;
    run.trashed = m_trashed;
    run.notTrashed = m_notTrashed;
    run.unreadableFolders = m_unreadableCount;
    run.conflicts = m_conflictCount;
    run.knownConflicts = m_knownConflicts;
    // The first failed line comes first. Only when there is none do the failures of the run, the
    // other failures and at last the stop get their turn, each step looking whether the text is
    // still empty.
    run.firstFailure = m_firstFailure;
    if (run.firstFailure.isEmpty() && !m_runFailures.isEmpty())
        run.firstFailure = m_runFailures.constFirst();
    if (run.firstFailure.isEmpty() && !m_otherFailures.isEmpty())
        run.firstFailure = m_otherFailures.constFirst();
    if (run.firstFailure.isEmpty() && m_stopAsked)
        run.firstFailure = QCoreApplication::translate(
            "ordovinsync", "Auf Anfrage angehalten (SIGINT oder SIGTERM).", "stop_asked_short");
}

// Ends a run that could not go on, with the exit code and error code of the caller. It takes the
// place of finish: the message goes to the console, into the JSON document and into the log, but
// no lists or summary are printed. The code returned is at least 1 if standard output failed.
int SyncReport::fail(int exitCode, const QByteArray& code, const QString& message) {
    m_log.flush();
    // Done before the message, so that the progress line does not stand in its way.
    Console::progress(QString());
    Console::message(message);
    if (m_options.json) {
        // If the document was begun, its head already names the profile, and the usual end with
        // the counts so far follows. Otherwise the document is small: the profile, if there is
        // one, the error and the exit code.
        QJsonObject t = m_json.begun() ? tail() : QJsonObject();
        if (!m_name.isEmpty() && !m_json.begun())
            t.insert(QStringLiteral("profile"), m_name);
        QString text = message;
        // The document has plain line breaks on every platform; the console was given the message
        // as it came.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.insert(QStringLiteral("error"),
                 QJsonObject{{QStringLiteral("code"), QString::fromLatin1(code)},
                             {QStringLiteral("message"), text}});
        // Replaces the code that tail may have put in, which knows nothing of this failure.
        t.insert(QStringLiteral("exitCode"), exitCode);
        // The entries gathered so far belong to a document that was begun; one that was not gets
        // no arrays at all.
        m_json.finish(t, m_json.begun() ? spooledArrays() : QList<std::pair<QString, Spool*>>());
    }
    // Checked after the document is written and before the log, so that the log's note names the
    // code really returned.
    exitCode = outputChecked(exitCode);
    if (m_log.isOpen()) {
        // Does nothing if start has already written the log's first note.
        writeLogStart();
        QString text = message;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_log.line(EscapedText::message(text).toLocal8Bit() + '\n');
        m_log.note(fillPlaceholders(QCoreApplication::translate("ordovinsync",
                                                                "Ende mit Fehler; Rückgabewert %d",
                                                                "log_end_failed"),
                                    {QString::number(exitCode)}));
        m_log.flush();
    }
    return exitCode;
}

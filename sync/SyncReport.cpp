// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncReport.h"

#include "catalogue/FolderStatus.h"
#include "catalogue/SizeFormatter.h"
#include "options/PascalFormat.h"
#include "profiles/LastRun.h"
#include "sync/Console.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QString decoded(const QByteArray& path) {
    return QFile::decodeName(path);
}

} // namespace

SyncReport::SyncReport(const SyncOptions& options) : m_options(options) {
    m_clock.start();
}

QString SyncReport::openLog() {
    if (m_options.logFile.isEmpty())
        return QString();
    return m_log.open(m_options.logFile);
}

void SyncReport::setName(const QString& name) {
    m_name = name;
    // A log file says whose run it is once, at its start.
    if (!m_options.logFile.isEmpty() || name.isEmpty())
        return;
    Console::setMessagePrefix(name + QStringLiteral(": "));
}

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
        m_log.note(PascalFormat(text, left ? QStringList{m_options.left, m_options.right}
                                           : QStringList{m_options.right, m_options.left}));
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
    m_log.note(PascalFormat(text, {m_name}));
}

void SyncReport::start(const PlanRoots& roots) {
    m_roots = roots;
    writeLogStart();
    if (!m_options.json)
        return;
    m_json.begin(QJsonObject{
        {QStringLiteral("profile"), m_name.isEmpty() ? QJsonValue() : QJsonValue(m_name)},
        {QStringLiteral("from"),
         m_options.from == Side::Left ? QStringLiteral("left") : QStringLiteral("right")},
        {QStringLiteral("sourceRoot"), decoded(roots.source)},
        {QStringLiteral("targetRoot"), decoded(roots.target)},
        {QStringLiteral("dryRun"), m_options.dryRun},
        {QStringLiteral("mirror"), m_options.mirror}});
}

QJsonObject SyncReport::entry(const SyncLine& line) {
    QJsonObject e{{QStringLiteral("relativePath"), decoded(line.relativePath)},
                  {QStringLiteral("mark"), QString(QLatin1Char(line.mark))}};
    if (line.refused()) {
        e.insert(QStringLiteral("reason"), line.reason);
        e.insert(QStringLiteral("reasonCode"), QString::fromLatin1(line.code));
        if (line.error)
            e.insert(QStringLiteral("error"), SyncJson::errorName(line.error));
    }
    return e;
}

void SyncReport::line(const SyncLine& line) {
    const bool dry = m_options.dryRun;
    const bool json = m_options.json;
    // Most lines are neither kept nor written as JSON: nothing is made for them.
    const auto listed = [&] { return Listed{line.relativePath, line.reason}; };
    switch (line.kind) {
    case SyncLine::Kind::Copy:
        ++m_planned;
        m_plannedBytes += line.bytes;
        if (line.refused()) {
            ++m_notCopied;
            m_notCopiedLines << listed();
        } else if (!dry) {
            ++m_copied;
            m_copiedBytes += line.bytes;
        }
        if (json) {
            QJsonObject e = entry(line);
            e.insert(QStringLiteral("source"), decoded(line.source));
            e.insert(QStringLiteral("target"), decoded(line.target));
            e.insert(QStringLiteral("bytes"), line.bytes);
            if (!dry)
                e.insert(QStringLiteral("copied"), !line.refused());
            m_json.file(e);
        }
        break;
    case SyncLine::Kind::Conflict: {
        m_notCopiedLines << listed();
        ++m_conflictCount;
        if (line.known)
            ++m_knownConflicts;
        if (json) {
            QJsonObject e = entry(line);
            if (line.known)
                e.insert(QStringLiteral("known"), true);
            e.insert(QStringLiteral("source"), decoded(line.source));
            e.insert(QStringLiteral("target"), decoded(line.target));
            e.insert(QStringLiteral("bytes"), line.bytes);
            m_conflicts.append(SyncJson::record(e));
        }
        break;
    }
    case SyncLine::Kind::Special:
        m_specialFiles << line.relativePath;
        if (json) {
            m_specialJson.append(decoded(line.relativePath));
            QJsonObject e = entry(line);
            e.insert(QStringLiteral("path"), decoded(line.source));
            m_refused.append(SyncJson::record(e));
        }
        break;
    case SyncLine::Kind::LinkNotHeld:
        m_linksNotHeld << line.relativePath;
        if (json) {
            QJsonObject e = entry(line);
            e.insert(QStringLiteral("source"), decoded(line.source));
            e.insert(QStringLiteral("target"), decoded(line.target));
            m_refused.append(SyncJson::record(e));
        }
        break;
    case SyncLine::Kind::Unreadable: {
        QByteArray path = line.source;
        while (path.size() > 1 && path.endsWith('/'))
            path.chop(1);
        // As the window reports it: "path — reason".
        m_unreadable << decoded(path) + QStringLiteral(" — ") + FolderErrorText(line.error);
        if (json) {
            m_unreadableJson.append(m_unreadable.last());
            QJsonObject e = entry(line);
            e.insert(QStringLiteral("path"), decoded(path));
            e.insert(QStringLiteral("side"), line.side == m_options.from
                                                 ? QStringLiteral("source")
                                                 : QStringLiteral("target"));
            m_refused.append(SyncJson::record(e));
        }
        break;
    }
    case SyncLine::Kind::Trash:
        ++m_trash;
        if (line.refused()) {
            ++m_notTrashed;
            m_notTrashedLines << listed();
        } else if (!dry) {
            ++m_trashed;
        }
        if (json) {
            QJsonObject e = entry(line);
            e.insert(QStringLiteral("path"), decoded(line.target));
            e.insert(QStringLiteral("folder"), line.folder);
            if (!dry)
                e.insert(QStringLiteral("trashed"), !line.refused());
            m_trashEntries.append(SyncJson::record(e));
        }
        break;
    }
    // What the notice of a failed run names first.
    if (m_firstFailure.isEmpty() && line.refused() && !line.known &&
        line.kind != SyncLine::Kind::Special)
        m_firstFailure = line.kind == SyncLine::Kind::Unreadable
                             ? m_unreadable.last()
                             : decoded(line.relativePath) + QStringLiteral(" — ") + line.reason;
    if (dry && !json)
        Console::out(line.text());
    if (m_log.isOpen())
        m_log.line(line.text());
}

void SyncReport::runFailure(const QString& text) {
    m_runFailures << text;
    if (m_log.isOpen())
        m_log.line(text.toLocal8Bit() + '\n');
}

void SyncReport::vanished(const QByteArray& relativePath) {
    m_vanished << relativePath;
    if (m_log.isOpen())
        m_log.line(relativePath + " — " +
                   QCoreApplication::translate(
                       "ordovinsync", "verschwunden, während es gelesen wurde", "vanished_line")
                       .toLocal8Bit() +
                   '\n');
}

void SyncReport::notStarted(int files) {
    m_notStarted += files;
}

void SyncReport::trashNotStarted(int entries) {
    m_trash += entries;
    m_notTrashed += entries;
}

int SyncReport::exitCode() const {
    const bool incomplete = !m_unreadable.isEmpty() || !m_otherFailures.isEmpty() ||
                            m_conflictCount > m_knownConflicts || m_stopAsked || m_notCopied > 0 ||
                            m_notStarted > 0 || m_notTrashed > 0 || !m_log.failure().isEmpty() ||
                            !m_runFailures.isEmpty();
    // As rsync tells it: some source entries vanished, all else went well.
    return incomplete ? 1 : !m_vanished.isEmpty() ? 24 : 0;
}

QString SyncReport::summary() const {
    if (m_planned == 0 && m_trash == 0)
        return QCoreApplication::translate("ordovinsync", "Nichts zu kopieren.", "nothing_to_copy");
    const bool left = m_options.from == Side::Left;
    if (m_options.dryRun) {
        const bool one = m_planned == 1;
        QString text;
        if (left)
            text = one ? QCoreApplication::translate(
                             "ordovinsync",
                             "Probelauf: %d Datei, %s Bytes, würde von links nach rechts kopiert.",
                             "dry_run_left_one")
                       : QCoreApplication::translate("ordovinsync",
                                                     "Probelauf: %d Dateien, %s Bytes, würden von "
                                                     "links nach rechts kopiert.",
                                                     "dry_run_left");
        else
            text = one ? QCoreApplication::translate(
                             "ordovinsync",
                             "Probelauf: %d Datei, %s Bytes, würde von rechts nach links kopiert.",
                             "dry_run_right_one")
                       : QCoreApplication::translate("ordovinsync",
                                                     "Probelauf: %d Dateien, %s Bytes, würden von "
                                                     "rechts nach links kopiert.",
                                                     "dry_run_right");
        return PascalFormat(text, {QString::number(m_planned), FormatSize(m_plannedBytes)});
    }
    return PascalFormat(
        left ? QCoreApplication::translate(
                   "ordovinsync", "%d von %d Dateien von links nach rechts kopiert, %s Bytes.",
                   "copied_left")
             : QCoreApplication::translate(
                   "ordovinsync", "%d von %d Dateien von rechts nach links kopiert, %s Bytes.",
                   "copied_right"),
        {QString::number(m_copied), QString::number(m_planned), FormatSize(m_copiedBytes)});
}

QString SyncReport::trashSummary() const {
    if (m_options.dryRun)
        return PascalFormat(
            m_trash == 1
                ? QCoreApplication::translate(
                      "ordovinsync",
                      "Probelauf: %d Eintrag, der nur im Ziel steht, käme in den Papierkorb.",
                      "dry_run_trash_one")
                : QCoreApplication::translate(
                      "ordovinsync",
                      "Probelauf: %d Einträge, die nur im Ziel stehen, kämen in den Papierkorb.",
                      "dry_run_trash"),
            {QString::number(m_trash)});
    return PascalFormat(
        QCoreApplication::translate(
            "ordovinsync",
            "%d von %d Einträgen, die nur im Ziel standen, in den Papierkorb verschoben.",
            "trashed"),
        {QString::number(m_trashed), QString::number(m_trash)});
}

void SyncReport::printMessages() {
    const QString lineBreak = QStringLiteral("\n");
    if (!m_unreadable.isEmpty())
        Console::message(QCoreApplication::translate("ovnmainfrm",
                                                     "Diese Ordner konnten nicht gelesen werden:",
                                                     "rs_ordner_nicht_lesbar") +
                         lineBreak + m_unreadable.join(u'\n'));
    if (!m_specialFiles.isEmpty())
        Console::list(
            QCoreApplication::translate(
                "ordovinsync",
                "Besondere Dateien (FIFO, Socket, Gerät) werden nie kopiert:", "special_files"),
            m_specialFiles.size(), [this](qsizetype i) { return decoded(m_specialFiles[i]); });
    // Once for the run: a link is no failure, the target's disk has no links.
    if (!m_linksNotHeld.isEmpty())
        Console::list(QCoreApplication::translate(
                          "ordovinsync",
                          "Das Ziel kann keine Links aufnehmen (etwa FAT, exFAT); diese Links "
                          "wurden nicht kopiert:",
                          "links_not_held"),
                      m_linksNotHeld.size(),
                      [this](qsizetype i) { return decoded(m_linksNotHeld[i]); });
    const auto listed = [](const QList<Listed>& lines, qsizetype i) {
        return decoded(lines[i].path) + QStringLiteral(" — ") + lines[i].reason;
    };
    const qsizetype files = m_notCopiedLines.size();
    if (files + m_otherFailures.size() > 0)
        Console::list(QCoreApplication::translate("ordovinsync", "Nicht kopiert:", "not_copied"),
                      files + m_otherFailures.size(), [&](qsizetype i) {
                          return i < files ? listed(m_notCopiedLines, i)
                                           : m_otherFailures[i - files];
                      });
    if (!m_vanished.isEmpty())
        Console::list(QCoreApplication::translate("ordovinsync",
                                                  "Verschwunden, während sie gelesen wurden (ihr "
                                                  "Gegenstück bleibt, wo es ist):",
                                                  "vanished"),
                      m_vanished.size(), [this](qsizetype i) { return decoded(m_vanished[i]); });
    for (const QString& text : std::as_const(m_runFailures))
        Console::message(text);
    if (!m_notTrashedLines.isEmpty())
        Console::list(QCoreApplication::translate(
                          "ordovinsync", "Nicht in den Papierkorb verschoben:", "not_trashed"),
                      m_notTrashedLines.size(),
                      [&](qsizetype i) { return listed(m_notTrashedLines, i); });
    if (m_stopAsked) {
        QString text = QCoreApplication::translate(
            "ordovinsync",
            "Auf Anfrage angehalten (SIGINT oder SIGTERM): begonnene Dateien sind an "
            "ihrem Platz, keine weitere wurde begonnen.",
            "stop_asked");
        if (m_notStarted > 0)
            text += lineBreak +
                    PascalFormat(m_notStarted == 1
                                     ? QCoreApplication::translate(
                                           "ordovinsync", "%d Datei wurde nicht mehr begonnen.",
                                           "not_started_one")
                                     : QCoreApplication::translate(
                                           "ordovinsync", "%d Dateien wurden nicht mehr begonnen.",
                                           "not_started_count"),
                                 {QString::number(m_notStarted)});
        Console::message(text);
    }
    Console::message(summary());
    if (m_options.mirror && m_trash > 0)
        Console::message(trashSummary());
    if (!m_log.failure().isEmpty())
        Console::message(PascalFormat(
            QCoreApplication::translate(
                "ordovinsync", "Die Protokolldatei „%s“ ist unvollständig: %s", "log_incomplete"),
            {m_options.logFile, m_log.failure()}));
}

QJsonObject SyncReport::counts() const {
    QJsonObject c{{QStringLiteral("files"), m_planned},
                  {QStringLiteral("bytes"), m_plannedBytes},
                  {QStringLiteral("conflicts"), m_conflictCount},
                  {QStringLiteral("knownConflicts"), m_knownConflicts},
                  {QStringLiteral("unreadableFolders"), int(m_unreadable.size())},
                  {QStringLiteral("specialFiles"), int(m_specialFiles.size())},
                  {QStringLiteral("linksNotHeld"), int(m_linksNotHeld.size())}};
    if (m_options.dryRun) {
        c.insert(QStringLiteral("refused"), m_notCopied);
    } else {
        c.insert(QStringLiteral("copied"), m_copied);
        c.insert(QStringLiteral("copiedBytes"), m_copiedBytes);
        c.insert(QStringLiteral("notCopied"), m_notCopied + m_notStarted);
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

QList<std::pair<QString, Spool*>> SyncReport::spooledArrays() {
    QList<std::pair<QString, Spool*>> arrays{{QStringLiteral("conflicts"), &m_conflicts},
                                             {QStringLiteral("refused"), &m_refused}};
    if (m_options.mirror)
        arrays.append({QStringLiteral("trash"), &m_trashEntries});
    return arrays;
}

QJsonObject SyncReport::tail() const {
    QJsonObject t{{QStringLiteral("unreadableFolders"), m_unreadableJson},
                  {QStringLiteral("stopped"), m_stopAsked},
                  {QStringLiteral("counts"), counts()},
                  {QStringLiteral("exitCode"), exitCode()}};
    if (!m_specialJson.isEmpty())
        t.insert(QStringLiteral("specialFiles"), m_specialJson);
    if (!m_otherFailures.isEmpty())
        t.insert(QStringLiteral("otherFailures"), QJsonArray::fromStringList(m_otherFailures));
    if (!m_runFailures.isEmpty())
        t.insert(QStringLiteral("failures"), QJsonArray::fromStringList(m_runFailures));
    if (!m_vanished.isEmpty()) {
        QJsonArray vanished;
        for (const QByteArray& path : m_vanished)
            vanished.append(decoded(path));
        t.insert(QStringLiteral("vanished"), vanished);
    }
    return t;
}

int SyncReport::finish() {
    // A list that could not be written to its file is kept in memory, whole.
    for (const auto& [name, spool] : spooledArrays()) {
        spool->flush();
        if (!spool->failure().isEmpty())
            runFailure(spool->failure());
    }
    m_log.flush();
    printMessages();
    int code = exitCode();
    if (m_options.json && !m_json.finish(tail(), spooledArrays())) {
        // A list could not be read back whole: the document says which.
        code = 1;
        for (const auto& [name, spool] : spooledArrays())
            if (spool->readFailed())
                Console::message(spool->failure());
    }
    Console::flushOut();
    if (m_log.isOpen()) {
        const double seconds = double(m_clock.elapsed()) / 1000.0;
        m_log.note(PascalFormat(
            m_options.dryRun
                ? QCoreApplication::translate(
                      "ordovinsync",
                      "Ende des Probelaufs: %d Dateien zu kopieren (%s Bytes), %d abgelehnt, %d "
                      "in den Papierkorb; %s s; Rückgabewert %d",
                      "log_end_dry")
                : QCoreApplication::translate(
                      "ordovinsync",
                      "Ende: %d von %d Dateien kopiert (%s Bytes), %d nicht kopiert, %d nicht "
                      "begonnen, %d in den Papierkorb; %s s; Rückgabewert %d",
                      "log_end"),
            m_options.dryRun
                ? QStringList{QString::number(m_planned), FormatSize(m_plannedBytes),
                              QString::number(m_notCopied + m_conflictCount +
                                              int(m_specialFiles.size()) +
                                              int(m_unreadable.size())),
                              QString::number(m_trash), QString::number(seconds, 'f', 1),
                              QString::number(code)}
                : QStringList{QString::number(m_copied), QString::number(m_planned),
                              FormatSize(m_copiedBytes),
                              QString::number(m_notCopied + m_conflictCount),
                              QString::number(m_notStarted), QString::number(m_trashed),
                              QString::number(seconds, 'f', 1), QString::number(code)}));
        m_log.flush();
    }
    return code;
}

void SyncReport::fillRecord(LastRun& run) const {
    run.exitCode = exitCode();
    run.planned = m_planned;
    run.copied = m_copied;
    run.notCopied = m_notCopied + m_notStarted + m_conflictCount - m_knownConflicts;
    run.trashed = m_trashed;
    run.notTrashed = m_notTrashed;
    run.unreadableFolders = int(m_unreadable.size());
    run.conflicts = m_conflictCount;
    run.knownConflicts = m_knownConflicts;
    run.firstFailure = m_firstFailure;
    if (run.firstFailure.isEmpty() && !m_otherFailures.isEmpty())
        run.firstFailure = m_otherFailures.constFirst();
    if (run.firstFailure.isEmpty() && m_stopAsked)
        run.firstFailure = QCoreApplication::translate(
            "ordovinsync", "Auf Anfrage angehalten (SIGINT oder SIGTERM).", "stop_asked_short");
}

int SyncReport::fail(int exitCode, const QByteArray& code, const QString& message) {
    m_log.flush();
    Console::progress(QString());
    Console::message(message);
    if (m_options.json) {
        QJsonObject t = m_json.begun() ? tail() : QJsonObject();
        if (!m_name.isEmpty() && !m_json.begun())
            t.insert(QStringLiteral("profile"), m_name);
        QString text = message;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.insert(QStringLiteral("error"),
                 QJsonObject{{QStringLiteral("code"), QString::fromLatin1(code)},
                             {QStringLiteral("message"), text}});
        t.insert(QStringLiteral("exitCode"), exitCode);
        m_json.finish(t, m_json.begun() ? spooledArrays() : QList<std::pair<QString, Spool*>>());
    }
    Console::flushOut();
    if (m_log.isOpen()) {
        writeLogStart();
        QString text = message;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_log.line(text.toLocal8Bit() + '\n');
        m_log.note(PascalFormat(QCoreApplication::translate("ordovinsync",
                                                            "Ende mit Fehler; Rückgabewert %d",
                                                            "log_end_failed"),
                                {QString::number(exitCode)}));
        m_log.flush();
    }
    return exitCode;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/LastRunText.h"

#include "base/Placeholders.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Builds the German sentences that describe a LastRun, each passed through the translation
// catalogue and then filled with values. The functions keep no state: lines() puts the whole text
// together from headline(), counts(), the stored first failure and logHint(), while
// withoutRecord() makes a similar text when there is no record to draw on. Times are shown in
// local time, though the record file holds them in UTC.
QString when(const QDateTime& time) {
    // The window's own pattern for times, as its catalogue gives it.
    return time.toLocalTime().toString(
        QCoreApplication::translate("ovnmainfrm", "dd.MM.yyyy hh:mm", "rsdatumformat"));
}

// The journal itself adds this field to its entries, so the filter picks out one single run and
// not earlier runs of the same unit.
QString journalCommand(const QString& invocation) {
    return QStringLiteral("journalctl --user _SYSTEMD_INVOCATION_ID=") + invocation;
}

} // namespace

QString LastRunText::started(const LastRun& run) {
    return when(run.started);
}

// The missing end has to be tested first: exitCode starts as 0, so a killed run would otherwise
// read as "vollständig". Code 1 means incomplete, any other code but 0 failed.
QString LastRunText::outcome(const LastRun& run) {
    if (!run.ended())
        return QCoreApplication::translate("lastrun", "ohne Ergebnis beendet", "no_end");
    if (run.exitCode == 0)
        return QCoreApplication::translate("lastrun", "vollständig", "complete");
    if (run.exitCode == 1)
        return QCoreApplication::translate("lastrun", "nicht vollständig", "incomplete");
    return QCoreApplication::translate("lastrun", "fehlgeschlagen", "failed");
}

QString LastRunText::headline(const LastRun& run) {
    return fillPlaceholders(
        QCoreApplication::translate("lastrun", "Sicherung „%s“ vom %s: %s", "headline"),
        {run.profile, started(run), outcome(run)});
}

// Each further part appears only when its count is above zero, while the first is there even for 0
// of 0. With planned 12, copied 10, notCopied 2, knownConflicts 1 and the rest 0, the result is
// "10 von 12 Dateien kopiert, 2 nicht kopiert, 1 Konflikt schon gemeldet".
QString LastRunText::counts(const LastRun& run) {
    if (!run.ended() || run.exitCode > 1)
        return QString();
    QStringList parts{fillPlaceholders(
        QCoreApplication::translate("lastrun", "%d von %d Dateien kopiert", "copied"),
        {QString::number(run.copied), QString::number(run.planned)})};
    if (run.notCopied > 0)
        parts << fillPlaceholders(
            QCoreApplication::translate("lastrun", "%d nicht kopiert", "count_not_copied"),
            {QString::number(run.notCopied)});
    if (run.trashed > 0)
        parts << fillPlaceholders(QCoreApplication::translate("lastrun",
                                                              "%d in den Papierkorb verschoben",
                                                              "count_trashed"),
                                  {QString::number(run.trashed)});
    if (run.notTrashed > 0)
        parts << fillPlaceholders(
            QCoreApplication::translate("lastrun", "%d nicht in den Papierkorb verschoben",
                                        "count_not_trashed"),
            {QString::number(run.notTrashed)});
    if (run.unreadableFolders > 0)
        parts << fillPlaceholders(
            QCoreApplication::translate("lastrun", "%d Ordner nicht lesbar", "unreadable"),
            {QString::number(run.unreadableFolders)});
    // Singular and plural are separate catalogue entries, chosen here by the count.
    if (run.knownConflicts > 0)
        parts << fillPlaceholders(
            run.knownConflicts == 1
                ? QCoreApplication::translate("lastrun", "%d Konflikt schon gemeldet",
                                              "known_conflict")
                : QCoreApplication::translate("lastrun", "%d Konflikte schon gemeldet",
                                              "known_conflicts"),
            {QString::number(run.knownConflicts)});
    return parts.join(QStringLiteral(", "));
}

// The log file wins when both are known; the journal command is the fallback for a run under
// systemd.
QString LastRunText::logHint(const LastRun& run) {
    if (!run.logFile.isEmpty())
        return fillPlaceholders(QCoreApplication::translate("lastrun", "Protokoll: %s", "log_file"),
                                {QDir::toNativeSeparators(run.logFile)});
    if (!run.invocation.isEmpty())
        return fillPlaceholders(QCoreApplication::translate("lastrun", "Protokoll: %s", "log_file"),
                                {journalCommand(run.invocation)});
    return QString();
}

QStringList LastRunText::lines(const LastRun& run) {
    QStringList lines{headline(run)};
    // Empty parts are dropped, so a run that never ended gives the headline and perhaps a hint;
    // the headline is always the first line.
    for (const QString& line : {counts(run), run.firstFailure, logHint(run)})
        if (!line.isEmpty())
            lines << line;
    return lines;
}

// With no record there is no start time to show, so the headline does without one. The "log_file"
// text must stay the same as in logHint, as both share one catalogue entry.
QStringList LastRunText::withoutRecord(const QString& profile, const QString& invocation) {
    return {
        fillPlaceholders(QCoreApplication::translate("lastrun", "Sicherung „%s“: fehlgeschlagen",
                                                     "failed_without_record"),
                         {profile}),
        QCoreApplication::translate("lastrun", "Der Lauf endete, bevor er sein Ergebnis festhielt.",
                                    "no_record"),
        fillPlaceholders(QCoreApplication::translate("lastrun", "Protokoll: %s", "log_file"),
                         {journalCommand(invocation)})};
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/PlanSink.h"
#include "sync/Spool.h"
#include "sync/SyncJson.h"
#include "sync/SyncLine.h"
#include "sync/SyncLog.h"
#include "sync/SyncOptions.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QStringList>

// What a sync tells, as it goes and at its end. Standard output: for a dry
// run the plan, one marked line per entry (SyncLine::text), or with --json
// one JSON document (SyncJson) and nothing else. Standard error: the
// folders that could not be read, the files not copied with their reasons
// and a summary, each line with the run's name in front unless a log file
// is kept. The log file (--log-file): a line at the start, one per copied,
// trashed or refused entry, and a summary. Lines come final and in order;
// what the end needs of them is kept, the rest is not.
struct LastRun;

class SyncReport {
public:
    explicit SyncReport(const SyncOptions& options);

    // Opens the log file, where one is asked for: an empty text or why not.
    QString openLog();
    // The run's name (the profile's), once known.
    void setName(const QString& name);
    // The run has begun: its roots.
    void start(const PlanRoots& roots);
    // One line, final: a dry run's plan, or what became of an entry.
    void line(const SyncLine& line);
    // Files of the plan that a stop kept from being started: counted, not listed.
    void notStarted(int files);
    // Entries of a mirror that a stop kept from the trash.
    void trashNotStarted(int entries);
    // A stop was asked (SIGINT, SIGTERM) while the copy ran.
    void stopAsked() { m_stopAsked = true; }
    // A failure of the copy that names no entry.
    void otherFailure(const QString& text) { m_otherFailures << text; }
    // Something the run did not do, and why, in a sentence of its own (a
    // mirror held back, a temporary file that failed): exit code 1.
    void runFailure(const QString& text);
    // An entry of the source side that vanished between the listing of its
    // folder and the look at it: exit code 24 when nothing failed.
    void vanished(const QByteArray& relativePath);

    // Tells the end (messages, summary, JSON, log) and returns the exit code:
    // 0 when everything was done or nothing was to do (for a dry run: the
    // plan has no refusal); 1 when an entry was refused or not done, a
    // folder could not be read, the run was stopped or failed; else 24 when
    // source entries vanished.
    int finish();
    // Ends the run with a message and an exit code (2 for bad input, 1 for
    // a failure nobody foresaw); code names the reason for scripts.
    int fail(int exitCode, const QByteArray& code, const QString& message);
    // What the end tells so far, as exitCode() and the counts of run.
    int exitCode() const;
    void fillRecord(LastRun& run) const;

private:
    void writeLogStart();
    void printMessages();
    QString summary() const;
    QString trashSummary() const;
    QJsonObject counts() const;
    QJsonObject tail() const;
    QList<std::pair<QString, Spool*>> spooledArrays();
    static QJsonObject entry(const SyncLine& line);

    const SyncOptions m_options;
    QString m_name;
    PlanRoots m_roots;
    QElapsedTimer m_clock;
    SyncJson m_json;
    SyncLog m_log;
    bool m_logStarted = false;

    // Counts.
    int m_planned = 0;
    qint64 m_plannedBytes = 0;
    int m_copied = 0;
    qint64 m_copiedBytes = 0;
    int m_notCopied = 0; // refused (in a dry run: foreseen to be)
    int m_notStarted = 0;
    int m_trash = 0;
    int m_trashed = 0;
    int m_notTrashed = 0;
    int m_conflictCount = 0;
    int m_knownConflicts = 0; // of these, reported before (ConflictMemory)
    QString m_firstFailure;
    bool m_stopAsked = false;
    // What the end tells, one line each: a path (shared with its line) and
    // its reason (shared by all lines of one reason), made into text only
    // when it is printed.
    struct Listed {
        QByteArray path;
        QString reason;
    };
    QStringList m_unreadable; // "path — reason"
    QByteArrayList m_specialFiles;
    QByteArrayList m_linksNotHeld; // links the target could not hold
    QList<Listed> m_notCopiedLines;
    QList<Listed> m_notTrashedLines;
    QStringList m_otherFailures;
    QStringList m_runFailures;
    QByteArrayList m_vanished;
    // What the JSON document lists after its files.
    Spool m_conflicts;
    Spool m_trashEntries;
    Spool m_refused;
    QJsonArray m_unreadableJson;
    QJsonArray m_specialJson;
};

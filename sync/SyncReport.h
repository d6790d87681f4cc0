// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/PlanSink.h"
#include "sync/Spool.h"
#include "sync/SyncJson.h"
#include "sync/SyncLine.h"
#include "sync/SyncLog.h"
#include "sync/SyncOptions.h"

#include <QElapsedTimer>
#include <QStringList>

// What a sync tells, as it goes and at its end. Standard output: for a dry
// run the plan, one marked line per entry (SyncLine::text), or with --json
// one JSON document (SyncJson) and nothing else; with --verbose each entry
// of a real run as it is done. Standard error: the folders that could not
// be read, the files not copied with their reasons and a summary, each line
// with the run's name in front unless a log file is kept (with --quiet only
// what went wrong). The log file (--log-file): a line at the start, one per
// copied, trashed or refused entry, and a summary, each with the run's id.
// Lines come final and in order; what the end lists of them is kept in
// spool files, not in memory.
//
// The counts add up: the files the search selected are copied, refused or
// not started (a dry run: to be copied or refused); conflicts, special
// files, links the target cannot hold and folders that could not be read
// are counted apart.
struct LastRun;

class SyncReport {
public:
    explicit SyncReport(const SyncOptions& options);

    // The run's name (the profile's; empty without one). Opens the log file
    // where one is asked for; one that cannot be opened is told at once, and
    // the run goes on without it (exit code 1 at the end).
    void open(const QString& name);
    // The run has begun: its roots.
    void start(const PlanRoots& roots);
    // One line, final: a dry run's plan, or what became of an entry.
    void line(const SyncLine& line);
    // Files of the plan that a stop kept from being started: counted, not listed.
    void notStarted(int files);
    // Entries of a mirror that a stop kept from the trash.
    void trashNotStarted(int entries);
    // A stop was asked (SIGINT, SIGTERM) while the run went on; comparison:
    // it also ended the comparison before every folder was compared.
    void stopAsked(bool comparison);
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
    // folder could not be read, the run was stopped or failed, or its log
    // or standard output could not be written; else 24 when source entries
    // vanished.
    int finish();
    // Ends the run with a message and an exit code (2 for bad input, 1 for
    // a failure nobody foresaw); code names the reason for scripts.
    int fail(int exitCode, const QByteArray& code, const QString& message);
    // What the end tells so far, as exitCode() and the counts of run.
    int exitCode() const;
    void fillRecord(LastRun& run) const;

private:
    void writeLogStart();
    void tellEntry(const QByteArray& text);
    void printMessages();
    QStringList summary() const;
    QString trashSummary() const;
    QString stopMessage() const;
    QString logEnd(int code) const;
    QJsonObject counts() const;
    QJsonObject tail() const;
    QList<std::pair<QString, Spool*>> spooledArrays();
    int outputChecked(int code);
    QJsonObject entry(const SyncLine& line) const;

    const SyncOptions m_options;
    const QByteArray m_runId;
    QString m_name;
    PlanRoots m_roots;
    QElapsedTimer m_clock;
    SyncJson m_json;
    SyncLog m_log;
    QString m_logUnusable; // why the log file could not be opened
    bool m_logStarted = false;

    // Counts.
    int m_planned = 0; // the files the search selected
    qint64 m_plannedBytes = 0;
    int m_copied = 0;
    qint64 m_copiedBytes = 0;
    int m_refused = 0; // in a dry run: foreseen to be
    qint64 m_refusedBytes = 0;
    int m_notStarted = 0;
    int m_trash = 0;
    int m_trashed = 0;
    int m_notTrashed = 0;
    int m_conflictCount = 0;
    int m_knownConflicts = 0; // of these, reported before (ConflictMemory)
    int m_specialCount = 0;
    int m_linksNotHeldCount = 0;
    int m_unreadableCount = 0;
    bool m_stopAsked = false;
    bool m_comparisonStopped = false;
    QString m_firstFailure; // what the notice of a failed run names first
    // What the end lists, one record a line: the path's bytes, and after a
    // zero byte its reason (see SyncReport.cpp).
    Spool m_unreadable;
    Spool m_specialFiles;
    Spool m_linksNotHeld; // links the target could not hold
    Spool m_notCopiedList;
    Spool m_notTrashedList;
    QStringList m_otherFailures;
    QStringList m_runFailures;
    QByteArrayList m_vanished;
    // What the JSON document lists after its files.
    Spool m_conflicts;
    Spool m_trashEntries;
    Spool m_refusedEntries;
    Spool m_unreadableJson;
    Spool m_specialJson;
};

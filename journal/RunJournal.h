// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/ChangeLog.h"
#include "fs/FileSystem.h"
#include "journal/RunHeader.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <memory>
#include <mutex>

// The journal of one run that changes a tree, written as the run goes
// (JournalText): each change a line of its own, written with one call right
// before the change, so that a killed run's journal holds every change it
// may have made; flushed to the disk in batches (sync) and at the end. It
// is made in its pair's folder (JournalFolder) at the first change: a run
// that changes nothing leaves none. While the run goes on it holds a lock
// on it, so that nobody undoes a run still running.
class RunJournal : public ChangeLog {
public:
    // The journal goes on fs, where the pair's folder is (JournalFolder).
    explicit RunJournal(RunHeader header, FileSystem& fs = FileSystem::local());
    // Ends a journal not finished as incomplete.
    ~RunJournal() override;
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    // The changed side's root as the run found it, once known: before the
    // first change.
    void setRoot(const std::optional<FolderIdentity>& root);

    qint64 changing(const EntryChange& change) override;
    void notMade(qint64 number) override;

    // Whether lines wait to be flushed, and whether it is time: many lines,
    // or the oldest written a while ago.
    bool unsynced() const;
    bool syncDue() const;
    // Flushes what was written: before what it says is reported as done.
    void sync();

    enum class Outcome { Done, Incomplete, Stopped };
    // The run has ended: its end line, flushed; the pair's old journals
    // are pruned (RunHistory::prune).
    void finish(Outcome outcome);

    // Why the journal is missing or incomplete; empty when every change
    // went into it.
    QString failure() const;
    // The run's number, once its journal was made; 0 before.
    qint64 number() const;
    const RunHeader& header() const { return m_header; }
    // The changes written (a folder's time is none).
    int changes() const;

private:
    bool makeLocked();
    void writeLocked(const QByteArray& line);

    mutable std::mutex m_lock;
    FileSystem& m_fs;
    RunHeader m_header;
    std::unique_ptr<FolderHandle> m_pair;
    std::unique_ptr<FileHandle> m_file;
    qint64 m_written = 0; // the file's size: only this run writes it
    qint64 m_next = 1;
    int m_changes = 0;
    int m_unsynced = 0;
    bool m_folderUnsynced = false;
    QElapsedTimer m_oldestUnsynced;
    QSet<QByteArray> m_timed; // folders whose time is told
    QString m_failure;
    bool m_broken = false;
    bool m_finished = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/RunJournal.h"

#include "journal/JournalText.h"

#include <QCoreApplication>
#include <cerrno>

#include "fs/FileHandle.h"
#include "fs/FolderHandle.h"

#ifndef Q_OS_WIN
#include "journal/JournalFolder.h"
#include "journal/RunHistory.h"
#endif

namespace {

// A batch: this many lines, or lines this old, are flushed together.
constexpr int kSyncLines = 1024;
constexpr qint64 kSyncMs = 200;

#ifndef Q_OS_WIN
// How many numbers in a row are tried when other runs keep taking them first.
constexpr int kTries = 1000;

QString journalFailure(const QString& why) {
    return QCoreApplication::translate(
               "runjournal",
               "Das Journal des Laufs ließ sich nicht schreiben, er lässt sich nicht "
               "ganz rückgängig machen: %1",
               "journal_failed")
        .arg(why);
}
#endif

} // namespace

// No file is made yet, only the roots are brought to the form the pair's name is built from.
RunJournal::RunJournal(RunHeader header, FileSystem& fs) : m_fs(fs), m_header(std::move(header)) {
    m_header.left = RunHeader::normalRoot(m_header.left);
    m_header.right = RunHeader::normalRoot(m_header.right);
}

RunJournal::~RunJournal() {
    if (!m_finished)
        finish(Outcome::Incomplete);
}

// The caller holds m_lock. The journal is made at most once, and a failure sets m_broken for good:
// later changes do not try again, and m_failure keeps the reason.
bool RunJournal::makeLocked() {
    if (m_file || m_broken)
        return m_file != nullptr;
#ifdef Q_OS_WIN
    // The shell of Windows tells no changes: there is nothing to keep.
    m_broken = true;
    return false;
#else
    Result<std::unique_ptr<FolderHandle>> pair =
        JournalFolder::openPair(JournalFolder::pairName(m_header.left, m_header.right), true, m_fs);
    if (!pair) {
        m_broken = true;
        m_failure = journalFailure(pair.error().text());
        return false;
    }
    m_pair = std::move(*pair);
    const QList<qint64> numbers = JournalFolder::numbers(*m_pair);
    // Starts one past the last number there. EEXIST means that another run took the number in the
    // meantime, so the next one is tried: after 4 and 7 it tries 8, then 9. Any other error ends
    // the search.
    qint64 number = numbers.isEmpty() ? 1 : numbers.last() + 1;
    Error why = Error::fromCode(EEXIST);
    for (int i = 0; i < kTries && !m_file; ++i, ++number) {
        Result<std::unique_ptr<FileHandle>> file =
            m_pair->createFile(JournalFolder::fileName(number), 0600);
        if (file)
            m_file = std::move(*file);
        else if ((why = file.error()).code != EEXIST)
            break;
    }
    if (!m_file) {
        m_broken = true;
        m_failure = journalFailure(why.text());
        return false;
    }
    // Held until the end: a run still running is never undone.
    (void)m_file->tryLock();
    // The loop counts once more after the file is made: with 9 made, number is 10 here. The header
    // must carry the file's own number, or RunRecord::read rejects the journal.
    m_header.number = number - 1;
    m_folderUnsynced = true;
    writeLocked(JournalText::header(m_header));
    return !m_broken;
#endif
}

// The caller holds m_lock. Without a file, or after a failure, the line is dropped silently;
// failure() tells of it.
void RunJournal::writeLocked(const QByteArray& line) {
    if (m_broken || !m_file)
        return;
#ifdef Q_OS_WIN
    Q_UNUSED(line);
#else
    // One call per line: a kill keeps a line whole or leaves it out.
    const Result<void> written = m_file->writeAt(m_written, line.constData(), line.size());
    if (!written) {
        // Nothing is written after a failed line, so the journal ends there and has no gap in its
        // middle.
        m_broken = true;
        m_failure = journalFailure(written.error().text());
        return;
    }
    m_written += line.size();
#endif
    // Only the first line after a flush starts the timer, so it measures the age of the oldest
    // waiting line and not of the newest.
    if (m_unsynced++ == 0)
        m_oldestUnsynced.start();
}

void RunJournal::setRoot(const std::optional<FolderIdentity>& root) {
    const std::lock_guard<std::mutex> guard(m_lock);
    // The first change writes the header with the journal, so a root set after that does not get
    // into the file.
    m_header.root = root;
}

qint64 RunJournal::changing(const EntryChange& change) {
    const std::lock_guard<std::mutex> guard(m_lock);
    // Counted up even when nothing gets written, so each caller has a number of its own to give to
    // notMade.
    const qint64 number = m_next++;
    // A folder's time before the run: the first told is the one.
    const bool time = change.kind == EntryChange::FolderTime;
    if (time && m_timed.contains(change.path))
        return number;
    if (time)
        m_timed.insert(change.path);
    if (makeLocked()) {
        writeLocked(JournalText::change(number, change, m_header.changedRoot()));
        m_changes += !time;
    }
    return number;
}

void RunJournal::notMade(qint64 number) {
    const std::lock_guard<std::mutex> guard(m_lock);
    // The change's line stays in the file; this one takes it back by its number when
    // RunRecord::read goes through the journal.
    writeLocked(JournalText::notMade(number));
}

bool RunJournal::unsynced() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_unsynced > 0;
}

bool RunJournal::syncDue() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    // Three lines are due once the oldest is 200 ms old, 1024 lines at once. With none waiting the
    // timer is not asked, as it may never have been started.
    return m_unsynced >= kSyncLines || (m_unsynced > 0 && m_oldestUnsynced.elapsed() >= kSyncMs);
}

void RunJournal::sync() {
    const std::lock_guard<std::mutex> guard(m_lock);
    if (!m_file || m_unsynced == 0)
        return;
#ifndef Q_OS_WIN
    if (const Result<void> flushed = m_file->flush(FileHandle::Flush::Data);
        !flushed && !m_broken) {
        m_broken = true;
        m_failure = journalFailure(flushed.error().text());
    }
    // The journal's name too, once.
    if (m_folderUnsynced && m_pair) {
        (void)m_pair->flush();
        m_folderUnsynced = false;
    }
#endif
    m_unsynced = 0;
}

// Only the first call does anything. The first lock ends with its block because sync takes m_lock
// itself, and a std::mutex must not be locked twice by one thread.
void RunJournal::finish(Outcome outcome) {
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (m_finished)
            return;
        m_finished = true;
        const char* word = outcome == Outcome::Done      ? "done"
                           : outcome == Outcome::Stopped ? "stopped"
                                                         : "incomplete";
        writeLocked(JournalText::end(QDateTime::currentDateTime(), word));
    }
    sync();
#ifndef Q_OS_WIN
    const std::lock_guard<std::mutex> guard(m_lock);
    if (m_file) {
        // The file goes before prune runs, because prune takes a held lock as the sign of a run
        // still going on. The folder is needed for pruning and goes last.
        m_file.reset();
        RunHistory::prune(*m_pair);
    }
    m_pair.reset();
#endif
}

QString RunJournal::failure() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_failure;
}

qint64 RunJournal::number() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    // finish drops m_file, so m_finished keeps the number available after the end.
    return m_file || m_finished ? m_header.number : 0;
}

int RunJournal::changes() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_changes;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/RunJournal.h"

#include "journal/JournalText.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

#ifndef Q_OS_WIN
#include "journal/JournalFolder.h"
#include "journal/RunHistory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// A batch: this many lines, or lines this old, are flushed together.
constexpr int kSyncLines = 1024;
constexpr qint64 kSyncMs = 200;

#ifndef Q_OS_WIN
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

RunJournal::RunJournal(RunHeader header) : m_header(std::move(header)) {
    m_header.left = RunHeader::normalRoot(m_header.left);
    m_header.right = RunHeader::normalRoot(m_header.right);
}

RunJournal::~RunJournal() {
    if (!m_finished)
        finish(Outcome::Incomplete);
}

bool RunJournal::makeLocked() {
    if (m_fd >= 0 || m_broken)
        return m_fd >= 0;
#ifdef Q_OS_WIN
    // The shell of Windows tells no changes: there is nothing to keep.
    m_broken = true;
    return false;
#else
    QString why;
    m_pairFd =
        JournalFolder::openPair(JournalFolder::pairName(m_header.left, m_header.right), true, &why);
    if (m_pairFd < 0) {
        m_broken = true;
        m_failure = journalFailure(why);
        return false;
    }
    const QList<qint64> numbers = JournalFolder::numbers(m_pairFd);
    qint64 number = numbers.isEmpty() ? 1 : numbers.last() + 1;
    for (int i = 0; i < kTries && m_fd < 0; ++i, ++number) {
        m_fd = ::openat(m_pairFd, JournalFolder::fileName(number).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_broken = true;
        m_failure = journalFailure(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Held until the end: a run still running is never undone.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    m_header.number = number - 1;
    m_folderUnsynced = true;
    writeLocked(JournalText::header(m_header));
    return !m_broken;
#endif
}

void RunJournal::writeLocked(const QByteArray& line) {
    if (m_broken || m_fd < 0)
        return;
#ifdef Q_OS_WIN
    Q_UNUSED(line);
#else
    // One call per line: a kill keeps a line whole or leaves it out.
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(m_fd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_broken = true;
            m_failure = journalFailure(QString::fromLocal8Bit(std::strerror(n < 0 ? errno : EIO)));
            return;
        }
        done += n;
    }
#endif
    if (m_unsynced++ == 0)
        m_oldestUnsynced.start();
}

void RunJournal::setRoot(const std::optional<FolderIdentity>& root) {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_header.root = root;
}

qint64 RunJournal::changing(const EntryChange& change) {
    const std::lock_guard<std::mutex> guard(m_lock);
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
    writeLocked(JournalText::notMade(number));
}

bool RunJournal::unsynced() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_unsynced > 0;
}

bool RunJournal::syncDue() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_unsynced >= kSyncLines || (m_unsynced > 0 && m_oldestUnsynced.elapsed() >= kSyncMs);
}

void RunJournal::sync() {
    const std::lock_guard<std::mutex> guard(m_lock);
    if (m_fd < 0 || m_unsynced == 0)
        return;
#ifndef Q_OS_WIN
    if (::fdatasync(m_fd) != 0 && !m_broken) {
        m_broken = true;
        m_failure = journalFailure(QString::fromLocal8Bit(std::strerror(errno)));
    }
    // The journal's name too, once.
    if (m_folderUnsynced && m_pairFd >= 0) {
        ::fsync(m_pairFd);
        m_folderUnsynced = false;
    }
#endif
    m_unsynced = 0;
}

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
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        RunHistory::prune(m_pairFd);
    }
    if (m_pairFd >= 0) {
        ::close(m_pairFd);
        m_pairFd = -1;
    }
#endif
}

QString RunJournal::failure() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_failure;
}

qint64 RunJournal::number() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_fd >= 0 || m_finished ? m_header.number : 0;
}

int RunJournal::changes() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_changes;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/RunHistory.h"

#ifndef Q_OS_WIN

#include "journal/JournalFolder.h"

#include "fs/FileHandle.h"
#include "fs/FolderHandle.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace {

// Every entry a run touched and every folder above one: a later entry at
// one of them, or below one the run touched, is the same entry or holds it.
struct Touched {
    QSet<QByteArray> entries;
    QSet<QByteArray> above;

    // For /a/b/c this notes /a/b/c as an entry and /a/b and /a as folders above it. The loop stops
    // before the slash at 0, so the root folder is left out, and a search from -1, which would
    // start again at the end of the path, cannot happen.
    void add(const QByteArray& path) {
        entries.insert(path);
        for (qsizetype slash = path.lastIndexOf('/'); slash > 0;
             slash = path.lastIndexOf('/', slash - 1))
            above.insert(path.left(slash));
    }
    // Three ways to meet: the same path, a folder above a touched entry, or a path below one. With
    // /a/b/c touched, /a/b meets through above and /a/b/c/d through the loop over its own parents,
    // while /a/x does not meet.
    bool meets(const QByteArray& path) const {
        if (entries.contains(path) || above.contains(path))
            return true;
        for (qsizetype slash = path.lastIndexOf('/'); slash > 0;
             slash = path.lastIndexOf('/', slash - 1))
            if (entries.contains(path.left(slash)))
                return true;
        return false;
    }
};

// The folder kinds (made, removed, time) are not entries, so two runs that share nothing but these
// do not block each other in refusal.
bool isEntry(const EntryChange& c) {
    return c.kind == EntryChange::Made || c.kind == EntryChange::Replaced ||
           c.kind == EntryChange::Trashed || c.kind == EntryChange::Restored;
}

// Whose undo stands: an undo stands while no undo of it stands. Newest first.
void markUndone(QList<RunHistory::Run>& runs) {
    // From run number to place in the list. An undo whose target has no journal any more finds -1
    // below and marks nothing.
    QHash<qint64, qsizetype> at;
    for (qsizetype i = 0; i < runs.size(); ++i)
        at.insert(runs[i].record.header.number, i);
    // The order matters: an undo must be known as undone before its own turn comes. If 5 undoes 3
    // and 6 undoes 5, then 6 marks 5 first, 5 is skipped, and 3 stands again. Taken oldest first,
    // 3 would be marked wrongly.
    for (RunHistory::Run& run : runs) {
        if (run.record.header.kind != RunHeader::Undo || run.undone())
            continue;
        const qsizetype target = at.value(run.record.header.undoes, -1);
        // A target already marked keeps its mark, so of several undos of one run the newest that
        // stands is the one named.
        if (target < 0 || runs[target].undone())
            continue;
        runs[target].undoneBy = run.record.header.number;
        // An undo without an end line has an empty outcome, so a killed or still running one
        // counts as partial too.
        runs[target].partlyUndone = run.record.outcome != "done";
    }
}

QList<RunHistory::Run> readAll(FolderHandle& pair, RunRecord::Detail detail) {
    QList<RunHistory::Run> runs;
    const QList<qint64> numbers = JournalFolder::numbers(pair);
    // Walks the numbers from the end, because markUndone, newestNotUndone and prune rely on the
    // newest run being first. A journal that does not read as one is left out.
    for (qsizetype i = numbers.size(); i-- > 0;)
        if (std::optional<RunRecord> record = RunRecord::read(pair, numbers[i], detail))
            runs.append({std::move(*record), 0, false});
    markUndone(runs);
    return runs;
}

} // namespace

// Both roots are normalised just as RunJournal does it, so that reader and writer arrive at the
// same pair name. If the folder does not open, the history stays empty.
RunHistory RunHistory::of(const QByteArray& left, const QByteArray& right, bool counts) {
    RunHistory history;
    Result<std::unique_ptr<FolderHandle>> pair = JournalFolder::openPair(
        JournalFolder::pairName(RunHeader::normalRoot(left), RunHeader::normalRoot(right)), false);
    if (pair) {
        // Kept open for withChanges, which goes back to the folder after the list was read.
        history.m_pair = std::move(*pair);
        history.m_runs = readAll(*history.m_pair, counts ? RunRecord::Counts : RunRecord::Header);
    }
    return history;
}

// These are defaulted here and not in the header, where FolderHandle is only declared: destroying
// the unique_ptr to it needs the whole type.
RunHistory::RunHistory() = default;
RunHistory::~RunHistory() = default;
RunHistory::RunHistory(RunHistory&& other) noexcept = default;
RunHistory& RunHistory::operator=(RunHistory&& other) noexcept = default;

// The pointer leads into m_runs, so it must not outlive this history or its list.
const RunHistory::Run* RunHistory::find(qint64 number) const {
    for (const Run& run : m_runs)
        if (run.record.header.number == number)
            return &run;
    return nullptr;
}

// Undo runs count as well: when 4 has undone 3, the answer is 4.
const RunHistory::Run* RunHistory::newestNotUndone() const {
    for (const Run& run : m_runs)
        if (!run.undone())
            return &run;
    return nullptr;
}

std::optional<RunRecord> RunHistory::withChanges(qint64 number) const {
    // Read anew from the journal, since the runs in the list carry no changes.
    return m_pair ? RunRecord::read(*m_pair, number, RunRecord::Changes) : std::nullopt;
}

QString RunHistory::refusal(qint64 number) const {
    const Run* run = find(number);
    if (!run)
        return QCoreApplication::translate("runhistory", "Einen Lauf %1 gibt es nicht.",
                                           "no_such_run")
            .arg(number);
    if (run->record.running)
        return QCoreApplication::translate("runhistory", "Lauf %1 läuft noch.", "run_running")
            .arg(number);
    // A run undone only in part passes, so that the rest can be undone by another run.
    if (run->undone() && !run->partlyUndone)
        return QCoreApplication::translate(
                   "runhistory", "Lauf %1 ist schon rückgängig gemacht (Lauf %2).", "run_undone")
            .arg(number)
            .arg(run->undoneBy);
    // Later runs that stand: each may have touched what this one left.
    // An undo stands for a run undone, which does not stand: neither counts.
    QList<const Run*> later;
    for (const Run& other : m_runs) {
        const RunHeader& h = other.record.header;
        if (h.number > number && h.side == run->record.header.side && !other.undone() &&
            h.kind != RunHeader::Undo)
            later.append(&other);
    }
    // The journals are read in full only when a later run stands on the same side.
    if (later.isEmpty())
        return QString();
    const std::optional<RunRecord> own = withChanges(number);
    if (!own)
        return QString();
    Touched touched;
    for (const EntryChange& c : own->changes)
        if (isEntry(c))
            touched.add(c.path);
    // The list is still newest first, so the newest run in the way is named. If 6 and 7 both
    // touched what 5 left, 7 is named, and 6 once 7 is undone.
    for (const Run* other : later) {
        const std::optional<RunRecord> changes = withChanges(other->record.header.number);
        if (!changes)
            continue;
        for (const EntryChange& c : changes->changes)
            if (isEntry(c) && touched.meets(c.path))
                return QCoreApplication::translate(
                           "runhistory",
                           "Lauf %1 hat danach dieselben Einträge geändert (%2); erst ihn "
                           "rückgängig machen.",
                           "later_run_touched")
                    .arg(other->record.header.number)
                    .arg(QString::fromLocal8Bit(c.path));
    }
    return QString();
}

void RunHistory::prune(FolderHandle& pair) {
    const QList<Run> runs = readAll(pair, RunRecord::Header);
    // A run killed before it wrote its header left an empty journal.
    QSet<qint64> read;
    for (const Run& run : runs)
        read.insert(run.record.header.number);
    // Only numbers that gave no readable run are looked at here, and of those only empty files go;
    // one with unreadable content stays.
    for (const qint64 number : JournalFolder::numbers(pair)) {
        if (read.contains(number))
            continue;
        const Result<std::unique_ptr<FileHandle>> file = JournalFolder::openJournal(pair, number);
        if (!file)
            continue;
        const Result<EntryStatus> st = (*file)->status();
        // A size of 0 also fits a run that has made its file but not yet written its header. Once
        // that run holds its lock, tryLock does not succeed and the file stays.
        const Result<bool> free = st && st->size == 0 ? (*file)->tryLock() : Result<bool>(false);
        if (free && *free)
            (void)pair.remove(JournalFolder::fileName(number));
    }
    const QDateTime oldest = QDateTime::currentDateTime().addDays(-KeptDays);
    bool newestNotUndoneSeen = false;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        // With 25 finished runs, all standing and all recent, 25 to 6 are kept by their place (0
        // to 19) and 5 to 1 go. A newest standing run from 100 days ago is kept in spite of its
        // age.
        const bool keep = run.record.running || (!run.undone() && !newestNotUndoneSeen) ||
                          (i < KeptRuns && run.record.header.started >= oldest);
        // Updated only after keep is settled; the other way round the newest standing run would
        // count as already seen and lose its protection.
        newestNotUndoneSeen = newestNotUndoneSeen || !run.undone();
        if (!keep)
            (void)pair.remove(JournalFolder::fileName(run.record.header.number));
    }
}

#endif

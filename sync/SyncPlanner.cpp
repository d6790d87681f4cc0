// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncPlanner.h"

#include "base/PathBelow.h"
#include "base/Placeholders.h"
#include "catalogue/FolderPath.h"
#include "catalogue/FolderStatus.h"
#include "fileops/CopyReason.h"
#include "fileops/CopyStream.h"
#include "fileops/FileOperations.h"
#include "fileops/TargetTree.h"
#include "fs/FolderBeneath.h"
#include "journal/RunJournal.h"
#include "session/SessionTexts.h"
#include "sync/ConflictMemory.h"
#include "sync/SyncProgress.h"
#include "sync/SyncReport.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QHash>

namespace {

// Entries a mirror moves at a time, each batch from the spool.
constexpr qsizetype kTrashBatch = 4096;

// An item with what the search saw in it, depth first.
void write(QDataStream& out, const TrashItem& item) {
    // read takes the fields in exactly this order, so both must change together. The identity's
    // two numbers are written even when there is none, as zeros behind a false flag, which gives
    // every item the same layout. The count of the items inside comes last, right before those
    // items.
    out << item.path << item.folder << item.mtime << item.bytes << item.fingerprint
        << item.id.has_value() << (item.id ? item.id->dev : 0) << (item.id ? item.id->ino : 0)
        << item.entries << item.contentSeen << quint64(item.inside.size());
    for (const TrashItem& in : item.inside)
        write(out, in);
}

// The counterpart of write, calling itself for each item inside. The loop also checks the stream's
// state, so a record that ends early stops it instead of adding empty items up to the count it was
// told.
void read(QDataStream& in, TrashItem& item) {
    bool hasId = false;
    quint64 dev = 0, ino = 0, inside = 0;
    in >> item.path >> item.folder >> item.mtime >> item.bytes >> item.fingerprint >> hasId >>
        dev >> ino >> item.entries >> item.contentSeen >> inside;
    // The flag decides, not the numbers: zeros that stand for no identity must not become one.
    if (hasId)
        item.id = FolderIdentity{dev, ino};
    for (quint64 i = 0; i < inside && in.status() == QDataStream::Ok; ++i)
        read(in, item.inside.emplace_back());
}

QByteArray recordOf(const TrashItem& item) {
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    write(out, item);
    return record;
}

TrashItem itemOf(const QByteArray& record) {
    QDataStream in(record);
    TrashItem item;
    read(in, item);
    return item;
}

// Below root; the root itself is "./".
QByteArray below(const QByteArray& path, const QByteArray& root) {
    const QByteArray rel = pathBelow(path, root);
    return rel.isEmpty() ? QByteArrayLiteral("./") : rel;
}

} // namespace

SyncPlanner::SyncPlanner(const SyncOptions& options, const CopyRules& rules, SyncReport& report,
                         SyncProgress& progress)
    : m_options(options), m_rules(rules), m_report(report), m_progress(progress),
      m_conflictReason(SessionTexts::conflictReason()),
      m_knownConflictReason(
          fillPlaceholders(QCoreApplication::translate(
                               "ordovinsync", "%s (schon gemeldet, unverändert)", "conflict_known"),
                           {m_conflictReason})),
      m_specialReason(QCoreApplication::translate(
          "ordovinsync", "besondere Datei (FIFO, Socket oder Gerät)", "special_file")) {}

SyncPlanner::~SyncPlanner() = default;

// Only the mark and the three fields of the reason change. The kind stays, so a refused copy is
// still a Copy to whoever reads the line.
void SyncPlanner::refuse(SyncLine& line, const QByteArray& code, const QString& reason, int error) {
    line.mark = SyncLine::Refused;
    line.code = code;
    line.reason = reason;
    line.error = error;
}

// Has to run before entries are handed in: the relative paths are worked out from these roots, and
// copy needs the stream made here. A dry run returns before that, so m_stream stays null and the
// other methods check for it.
void SyncPlanner::roots(const PlanRoots& roots) {
    m_roots = roots;
    m_report.start(roots);
    if (m_options.dryRun)
        return;
    if (m_journal)
        m_journal->setRoot(roots.targetSeen);
    m_stream = std::make_unique<CopyStream>(
        roots.target, roots.targetSeen, roots.source, m_rules, m_progress,
        [this](qint64 number, const OperationFailure* failure) { copied(number, failure); });
    // Kept instead of told at once: copy refuses each file with it, so every file gets a line of
    // its own.
    m_openError = m_stream->open();
}

void SyncPlanner::queue(SyncLine line, bool done) {
    if (m_options.dryRun) {
        m_report.line(line);
        return;
    }
    ++m_lines;
    // A final line behind a copy under way waits in a file, not in memory.
    if (done && !m_waiting.empty()) {
        // The line is counted on the newest waiting entry and told right after it. With copy A
        // under way, conflicts X and Y go to m_after and A's linesAfter becomes 2; once A is done,
        // A, X and Y come out in that order.
        m_after.push(line);
        ++m_waiting.back().linesAfter;
        return;
    }
    m_waiting.push_back({std::move(line), done, true});
    tellDone();
}

// Tells lines from the front and stops at the first one not done, which keeps the order of the
// plan although copies may end in another. If the second of three copies ends first, nothing is
// told; when the first ends too, both are.
void SyncPlanner::tellDone(bool last) {
    // What a line says is done is in the journal on the disk first; the
    // lines wait for a batch of them.
    if (m_journal && !m_waiting.empty() && m_waiting.front().done && m_journal->unsynced()) {
        // The lines stay queued until a later call finds a batch due. With last set there is no
        // later call, so the journal is synced whatever its size.
        if (!last && !m_journal->syncDue())
            return;
        m_journal->sync();
    }
    while (!m_waiting.empty() && m_waiting.front().done) {
        const Waiting& front = m_waiting.front();
        // An entry that was never started gets no line, but the lines counted behind it are still
        // taken from m_after; otherwise the following entries would get the wrong ones.
        if (front.started)
            m_report.line(front.line);
        for (qint64 i = 0; i < front.linesAfter; ++i)
            m_report.line(m_after.pop());
        m_waiting.pop_front();
        // Counts the entries taken off the front, so that a line's number minus this stays its
        // index in m_waiting.
        ++m_firstWaiting;
    }
}

void SyncPlanner::unreadableFolder(Side side, const QByteArray& path, int error) {
    SyncLine line;
    line.kind = SyncLine::Kind::Unreadable;
    line.side = side;
    line.folder = true;
    line.source = path;
    // The source can be either side, so the root to cut off depends on the option and not on left
    // or right.
    const bool source = side == m_options.from;
    line.relativePath = withSeparator(below(path, source ? m_roots.source : m_roots.target));
    refuse(line, "unreadable-folder",
           fillPlaceholders(
               source ? QCoreApplication::translate("ordovinsync", "Quellordner nicht lesbar: %s",
                                                    "source_folder_unreadable")
                      : QCoreApplication::translate("ordovinsync", "Zielordner nicht lesbar: %s",
                                                    "target_folder_unreadable"),
               {folderErrorText(error)}),
           error);
    queue(std::move(line), true);
}

SyncLine SyncPlanner::copyLine(const CopyItem& item, bool targetReadOnly) const {
    SyncLine line;
    line.kind = SyncLine::Kind::Copy;
    // Whether the search found a target decides between ">" and "+"; a refusal below overwrites
    // either.
    line.mark = item.expect == CopyItem::TargetPresent ? SyncLine::Replace : SyncLine::New;
    line.relativePath = below(item.source, m_roots.source);
    line.source = item.source;
    line.target = item.target;
    line.bytes = item.bytes;
    // What the copy is sure to refuse as things stand; a real run lets the
    // disk decide when the file's turn comes.
    if (m_options.dryRun && targetReadOnly && !m_options.allowReadOnly)
        refuse(line, failureCodeName(FailureCode::TargetReadOnly), CopyReason::targetReadOnly());
    return line;
}

void SyncPlanner::copy(const CopyItem& item, bool targetReadOnly) {
    SyncLine line = copyLine(item, targetReadOnly);
    if (m_options.dryRun) {
        m_report.line(line);
        return;
    }
    // The target root cannot be had: every file is refused for it.
    if (m_openError) {
        // NotSearched is a value of CopyStream's own and gets its own failure code; any other
        // value is passed on as the system's error.
        const OperationFailure why =
            m_openError == CopyStream::NotSearched
                ? CopyReason::failure(FailureCode::TargetRootGone, item.target)
                : CopyReason::systemFailure(FailureCode::WriteError, item.target, m_openError);
        refuse(line, failureCodeName(why.code), why.reason, why.error);
        queue(std::move(line), true);
        return;
    }
    // The line's number since the start of the run: those already taken off plus those waiting.
    // With 10 gone and 3 waiting it is 13, and it stays valid when more leave the front, unlike an
    // index.
    const qint64 at = m_firstWaiting + qint64(m_waiting.size());
    m_waiting.push_back({std::move(line), false, true});
    ++m_lines;
    if (m_stream->stopped()) {
        // Marked done but not started: the entry does not block the queue, is not told, and is
        // counted for finish instead.
        m_waiting.back().done = true;
        m_waiting.back().started = false;
        ++m_notStarted;
        tellDone();
        return;
    }
    // Entered before add, so that copied finds the line even if it is called from within add.
    m_copyLine.push_back(at);
    if (m_stream->add(item, item.bytes)) {
        m_progress.planned(item.bytes);
    } else {
        // The stream did not take the file, so no copy number belongs to it. Left in, it would
        // shift the lines of all later copies by one.
        m_copyLine.pop_back();
        m_waiting.back().done = true;
        m_waiting.back().started = false;
        ++m_notStarted;
    }
    tellDone();
}

void SyncPlanner::copied(qint64 number, const OperationFailure* failure) {
    const qint64 at = m_copyLine[size_t(number - m_firstCopy)];
    Waiting& waiting = m_waiting[size_t(at - m_firstWaiting)];
    if (failure && failure->code == FailureCode::LinkNotHeld)
        waiting.line.kind = SyncLine::Kind::LinkNotHeld;
    if (failure)
        refuse(waiting.line, failureCodeName(failure->code), failure->reason, failure->error);
    waiting.done = true;
    // The numbers done from the oldest on are no longer needed.
    while (!m_copyLine.empty() && m_waiting[size_t(m_copyLine.front() - m_firstWaiting)].done) {
        // Done copies leave the front here, before tellDone can drop their lines. The front is
        // therefore a copy still open, and its line and all later ones are still in m_waiting,
        // which keeps the index above in range. A done copy behind an open one stays until its
        // turn.
        m_copyLine.pop_front();
        ++m_firstCopy;
    }
}

void SyncPlanner::conflict(const QByteArray& source, const QByteArray& target, qint64 bytes) {
    SyncLine line;
    line.kind = SyncLine::Kind::Conflict;
    line.relativePath = below(source, m_roots.source);
    line.source = source;
    line.target = target;
    line.bytes = bytes;
    // Without a conflict memory every conflict counts as new. The code is "conflict" in both
    // cases; only the flag and the words differ.
    line.known = m_conflictMemory && m_conflictMemory->knownAgain(source, target);
    refuse(line, "conflict", line.known ? m_knownConflictReason : m_conflictReason);
    queue(std::move(line), true);
}

void SyncPlanner::specialFile(const QByteArray& source) {
    SyncLine line;
    line.kind = SyncLine::Kind::Special;
    line.relativePath = below(source, m_roots.source);
    line.source = source;
    refuse(line, "special-file", m_specialReason);
    queue(std::move(line), true);
}

// Needs only the path and the folder flag of the item, which lets trashBatch use it for a bare
// path inside a folder as well.
SyncLine SyncPlanner::trashLine(const TrashItem& item) const {
    SyncLine line;
    line.kind = SyncLine::Kind::Trash;
    line.mark = SyncLine::Trashed;
    line.folder = item.folder;
    line.target = item.path;
    line.relativePath = below(item.path, m_roots.target);
    if (item.folder)
        line.relativePath = withSeparator(line.relativePath);
    return line;
}

void SyncPlanner::targetOnly(const TrashItem& item) {
    if (!m_options.mirror)
        return;
    // Adds the item's own entry count, not 1: mirrorHeldBack compares entries, while m_trash
    // counts items.
    m_trashEntries += item.entries;
    if (m_options.dryRun) {
        m_report.line(trashLine(item));
        return;
    }
    // Nothing is moved yet. The items wait in the spool because finish decides only after the
    // copies whether they may go.
    m_trash.append(recordOf(item));
}

void SyncPlanner::leftovers(const QByteArray& folder) {
    if (m_stream)
        m_stream->clearLeftoversIn(folder);
}

void SyncPlanner::vanished(const QByteArray& source) {
    m_report.vanished(below(source, m_roots.source));
}

void SyncPlanner::emptySource(const QByteArray& source, const QByteArray& target) {
    // Only collected here; finish tells them, in a dry run too.
    if (m_options.mirror)
        m_emptySources.append({withSeparator(below(source, m_roots.source)),
                               withSeparator(below(target, m_roots.target))});
}

void SyncPlanner::targetEntries(qint64 count) {
    m_targetEntries = count;
}

// Empty when the mirror may go ahead, otherwise the message why not. A limit from --max-delete, 0
// included, replaces the rule of one half entirely; a count equal to the limit is still allowed.
QString SyncPlanner::mirrorHeldBack() const {
    if (m_options.maxDelete >= 0) {
        if (m_trashEntries <= m_options.maxDelete)
            return QString();
        return fillPlaceholders(
            QCoreApplication::translate(
                "ordovinsync",
                "Nichts in den Papierkorb verschoben: %d Einträge, die nur im "
                "Ziel stehen, kämen hinein, mehr als --max-delete %d erlaubt.",
                "mirror_over_max_delete"),
            {QString::number(m_trashEntries), QString::number(m_options.maxDelete)});
    }
    // Half of the target, at most: more looks like a source gone missing.
    if (m_trashEntries * 2 <= m_targetEntries)
        return QString();
    // Doubling the count instead of halving the target keeps odd numbers exact: of 5 entries, 2
    // may go (4 <= 5) and 3 may not (6 > 5).
    return fillPlaceholders(
        QCoreApplication::translate(
            "ordovinsync",
            "Nichts in den Papierkorb verschoben: %d der %d Einträge des Ziels kämen hinein, mehr "
            "als die Hälfte. Fehlt ein Teil der Quelle? Mit --max-delete ANZAHL lässt sich mehr "
            "erlauben.",
            "mirror_over_half"),
        {QString::number(m_trashEntries), QString::number(m_targetEntries)});
}

void SyncPlanner::tellHeldBackFolders() {
    for (const auto& [source, target] : std::as_const(m_emptySources))
        m_report.runFailure(fillPlaceholders(
            QCoreApplication::translate("ordovinsync",
                                        "Der Quellordner „%s“ ist leer, der Zielordner „%s“ nicht: "
                                        "nichts darin kommt in den "
                                        "Papierkorb. Ist ein Datenträger nicht eingehängt?",
                                        "mirror_empty_source"),
            {QFile::decodeName(source), QFile::decodeName(target)}));
}

bool SyncPlanner::copyStopped() const {
    return m_stream && m_stream->stopped();
}

// The order matters: the copies end first, then the waiting lines are settled and told, and only
// then may the trash begin. A dry run leaves after the messages, as it has neither stream nor
// queue.
void SyncPlanner::finish(bool stopped) {
    tellHeldBackFolders();
    // Written to memory instead: nothing lost, but the run tells it.
    m_trash.flush();
    if (!m_trash.failure().isEmpty())
        m_report.runFailure(m_trash.failure());
    // Worked out before the dry run returns, so that it warns of the same limit a real run would
    // meet.
    const QString heldBack = m_trashEntries > 0 ? mirrorHeldBack() : QString();
    if (m_options.dryRun) {
        if (!heldBack.isEmpty())
            m_report.runFailure(heldBack);
        return;
    }
    if (m_stream) {
        // Has to come before the loop over m_waiting: copies that end in here still mark their
        // lines done through copied, and the loop counts the rest as not started.
        m_stream->finish();
        for (const OperationFailure& f : m_stream->failures())
            if (f.path.isEmpty())
                m_report.otherFailure(f.reason);
    }
    // What is still waiting was never started.
    for (Waiting& w : m_waiting) {
        if (!w.done) {
            w.done = true;
            w.started = false;
            ++m_notStarted;
        }
    }
    // The last call, so the journal is synced even if no batch is due; otherwise finished lines
    // could stay untold.
    tellDone(true);
    m_report.notStarted(m_notStarted);
    if (m_trash.isEmpty())
        return;
    // After the copies, and only after all of them: a stopped run takes nothing away.
    if (stopped) {
        m_report.trashNotStarted(int(m_trash.count()));
        return;
    }
    if (!heldBack.isEmpty()) {
        m_report.runFailure(heldBack);
        m_report.trashNotStarted(int(m_trash.count()));
        return;
    }
    trash();
}

// Reads the spool back in batches, so that no more than kTrashBatch items are in memory at once:
// 10000 items go as 4096, 4096 and 1808.
void SyncPlanner::trash() {
    m_progress.trashPlanned(m_trash.count());
    QList<TrashItem> batch;
    qint64 handed = 0;
    bool stopped = false;
    // After a stop the spool is still read to its end, but the batches are only counted, so that
    // each item is reported as either handled or not started.
    const auto move = [&] {
        if (stopped) {
            m_report.trashNotStarted(int(batch.size()));
        } else {
            trashBatch(batch);
            // Looked at between batches; a stop in the middle of one is sorted out by trashBatch
            // itself.
            stopped = m_progress.stopped();
        }
        batch.clear();
    };
    const bool whole = m_trash.forEach([&](const QByteArray& record) {
        batch.append(itemOf(record));
        // Counts the records read back, whether moved or not. If reading breaks off after 9000 of
        // 10000, the 1000 left are told below.
        ++handed;
        if (batch.size() >= kTrashBatch)
            move();
        return true;
    });
    // The last, smaller batch. It is moved also when reading broke off, since these records were
    // read.
    if (!batch.isEmpty())
        move();
    if (!whole) {
        m_report.runFailure(m_trash.failure());
        // What could not be read back is not known: it stays where it is.
        const int rest = int(m_trash.count() - handed);
        m_report.runFailure(fillPlaceholders(
            QCoreApplication::translate(
                "ordovinsync", "Darum kamen %d Einträge nicht in den Papierkorb.", "spool_rest"),
            {QString::number(rest)}));
        m_report.trashNotStarted(rest);
    }
}

// Moves one batch and then matches the failures to its items by path, because a line can be told
// only when its outcome is known. Positions in items, lines and failed are the same throughout.
void SyncPlanner::trashBatch(const QList<TrashItem>& items) {
    TrashPlan plan;
    plan.root = m_roots.target;
    plan.rootSeen = m_roots.targetSeen;
    plan.items = items;
    // The folders the entries leave keep their source folders' times, also
    // after a kill (see TargetTree::touch); the moves are on the disk before
    // they are told.
#ifndef Q_OS_WIN
    TargetTree tree(m_roots.target, m_roots.targetSeen);
    // If the tree cannot be opened, the entries are moved all the same; only the handling of the
    // folder times falls away.
    const bool treeOpen = tree.open() == 0;
    if (treeOpen)
        tree.setChangeLog(m_progress.changeLog());
    if (treeOpen)
        for (const TrashItem& item : items) {
            QByteArray rel;
            if (!tree.relativeOf(item.path, &rel))
                continue;
            QByteArray folder, name;
            // For "a/b/c" the folder is "a/b", which is paired with the same folder below the
            // source. An entry directly in the root has an empty folder and is paired with the
            // source root itself.
            FolderBeneath::split(rel, &folder, &name);
            tree.touch(folder,
                       folder.isEmpty() ? m_roots.source : withSeparator(m_roots.source) + folder);
        }
#endif
    SyncProgress& progress = m_progress;
    moveItemsToTrash(plan, progress);
    if (m_journal)
        m_journal->sync();
#ifndef Q_OS_WIN
    if (const int err = treeOpen && tree.stillThere() ? tree.finish() : 0)
        m_report.otherFailure(CopyReason::notOnDisk(err).reason);
#endif
    QList<SyncLine> lines;
    lines.reserve(items.size());
    QHash<QByteArray, qsizetype> byPath;
    for (qsizetype i = 0; i < items.size(); ++i) {
        lines.append(trashLine(items[i]));
        byPath.insert(items[i].path, i);
    }
    QList<bool> failed(items.size(), false);
    // What stayed inside a folder that did not go whole, after its line.
    QHash<qsizetype, QList<SyncLine>> inside;
    for (const OperationFailure& f : progress.failures()) {
        // A failure either names an item itself, or something inside a folder that was an item, or
        // neither; the three cases follow in this order.
        qsizetype i = byPath.value(f.path, -1);
        if (i >= 0) {
            refuse(lines[i], failureCodeName(f.code), f.reason, f.error);
            failed[i] = true;
            continue;
        }
        // Climbs one folder at a time until a path is an item of the batch: for "/t/a/b/c" it
        // tries "/t/a/b", then "/t/a", then "/t".
        for (qsizetype up = f.path.lastIndexOf('/'); up > 0 && i < 0;
             up = f.path.lastIndexOf('/', up - 1))
            i = byPath.value(f.path.left(up), -1);
        if (i < 0) {
            m_report.otherFailure(QFile::decodeName(f.path) + QStringLiteral(": ") + f.reason);
            continue;
        }
        TrashItem part;
        part.path = f.path;
        SyncLine line = trashLine(part);
        refuse(line, failureCodeName(f.code), f.reason, f.error);
        inside[i].append(std::move(line));
    }
    int notStarted = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Items past the number started were not reached and get no line, only a count. One with a
        // failure is told in any case, as its reason would be lost otherwise.
        if (i >= progress.filesStarted() && !failed[i]) {
            ++notStarted;
            continue;
        }
        m_report.line(lines[i]);
        for (const SyncLine& part : inside.value(i))
            m_report.line(part);
    }
    m_report.trashNotStarted(notStarted);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncPlanner.h"

#include "catalogue/FolderPath.h"
#include "catalogue/FolderStatus.h"
#include "journal/RunJournal.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"
#include "session/ComparisonSession.h"
#include "shellops/CopyReason.h"
#include "shellops/CopyStream.h"
#include "shellops/FolderBeneath.h"
#include "shellops/ShellOps.h"
#include "shellops/TargetTree.h"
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

QByteArray recordOf(const TrashItem& item) {
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out << item.path << item.folder << item.mtime << item.bytes << item.fingerprint
        << item.id.has_value() << (item.id ? item.id->dev : 0) << (item.id ? item.id->ino : 0);
    return record;
}

TrashItem itemOf(const QByteArray& record) {
    QDataStream in(record);
    TrashItem item;
    bool hasId = false;
    quint64 dev = 0, ino = 0;
    in >> item.path >> item.folder >> item.mtime >> item.bytes >> item.fingerprint >> hasId >>
        dev >> ino;
    if (hasId)
        item.id = FolderIdentity{dev, ino};
    return item;
}

// Below root; the root itself is "./".
QByteArray below(const QByteArray& path, const QByteArray& root) {
    const QByteArray rel = ProgramOptions::RelativePath(path, root);
    return rel.isEmpty() ? QByteArrayLiteral("./") : rel;
}

} // namespace

SyncPlanner::SyncPlanner(const SyncOptions& options, const CopyRules& rules, SyncReport& report,
                         SyncProgress& progress)
    : m_options(options), m_rules(rules), m_report(report), m_progress(progress),
      m_conflictReason(ComparisonSession::conflictReason()),
      m_knownConflictReason(
          PascalFormat(QCoreApplication::translate(
                           "ordovinsync", "%s (schon gemeldet, unverändert)", "conflict_known"),
                       {m_conflictReason})),
      m_specialReason(QCoreApplication::translate(
          "ordovinsync", "besondere Datei (FIFO, Socket oder Gerät)", "special_file")) {}

SyncPlanner::~SyncPlanner() = default;

void SyncPlanner::refuse(SyncLine& line, const QByteArray& code, const QString& reason, int error) {
    line.mark = SyncLine::Refused;
    line.code = code;
    line.reason = reason;
    line.error = error;
}

void SyncPlanner::roots(const PlanRoots& roots) {
    m_roots = roots;
    m_report.start(roots);
    if (m_options.dryRun)
        return;
    if (m_journal)
        m_journal->setRoot(roots.targetSeen);
    m_stream = std::make_unique<CopyStream>(
        roots.target, roots.targetSeen, roots.source, m_rules, m_progress,
        [this](qint64 number, const ShellFailure* failure) { copied(number, failure); });
    m_openError = m_stream->open();
}

void SyncPlanner::queue(SyncLine line, bool done) {
    if (m_options.dryRun) {
        m_report.line(line);
        return;
    }
    m_waiting.push_back({std::move(line), done, true});
    ++m_lines;
    tellDone();
}

void SyncPlanner::tellDone(bool last) {
    // What a line says is done is in the journal on the disk first; the
    // lines wait for a batch of them.
    if (m_journal && !m_waiting.empty() && m_waiting.front().done && m_journal->unsynced()) {
        if (!last && !m_journal->syncDue())
            return;
        m_journal->sync();
    }
    while (!m_waiting.empty() && m_waiting.front().done) {
        if (m_waiting.front().started)
            m_report.line(m_waiting.front().line);
        m_waiting.pop_front();
        ++m_firstWaiting;
    }
}

void SyncPlanner::unreadableFolder(Side side, const QByteArray& path, int error) {
    SyncLine line;
    line.kind = SyncLine::Kind::Unreadable;
    line.side = side;
    line.folder = true;
    line.source = path;
    const bool source = side == m_options.from;
    line.relativePath = WithSeparator(below(path, source ? m_roots.source : m_roots.target));
    refuse(line, "unreadable-folder",
           PascalFormat(
               source ? QCoreApplication::translate("ordovinsync", "Quellordner nicht lesbar: %s",
                                                    "source_folder_unreadable")
                      : QCoreApplication::translate("ordovinsync", "Zielordner nicht lesbar: %s",
                                                    "target_folder_unreadable"),
               {FolderErrorText(error)}),
           error);
    queue(std::move(line), true);
}

SyncLine SyncPlanner::copyLine(const CopyItem& item, bool targetReadOnly) const {
    SyncLine line;
    line.kind = SyncLine::Kind::Copy;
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
        const ShellFailure why =
            m_openError == CopyStream::NotSearched
                ? CopyReason::failure(FailureCode::TargetRootGone, item.target)
                : CopyReason::systemFailure(FailureCode::WriteError, item.target, m_openError);
        refuse(line, failureCodeName(why.code), why.reason, why.error);
        queue(std::move(line), true);
        return;
    }
    const qint64 at = m_firstWaiting + qint64(m_waiting.size());
    m_waiting.push_back({std::move(line), false, true});
    ++m_lines;
    if (m_stream->stopped()) {
        m_waiting.back().done = true;
        m_waiting.back().started = false;
        ++m_notStarted;
        tellDone();
        return;
    }
    m_copyLine.push_back(at);
    if (!m_stream->add(item, item.bytes)) {
        m_copyLine.pop_back();
        m_waiting.back().done = true;
        m_waiting.back().started = false;
        ++m_notStarted;
    }
    tellDone();
}

void SyncPlanner::copied(qint64 number, const ShellFailure* failure) {
    const qint64 at = m_copyLine[size_t(number - m_firstCopy)];
    Waiting& waiting = m_waiting[size_t(at - m_firstWaiting)];
    if (failure)
        refuse(waiting.line, failureCodeName(failure->code), failure->reason, failure->error);
    waiting.done = true;
    // The numbers done from the oldest on are no longer needed.
    while (!m_copyLine.empty() && m_waiting[size_t(m_copyLine.front() - m_firstWaiting)].done) {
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

SyncLine SyncPlanner::trashLine(const TrashItem& item) const {
    SyncLine line;
    line.kind = SyncLine::Kind::Trash;
    line.mark = SyncLine::Trashed;
    line.folder = item.folder;
    line.target = item.path;
    line.relativePath = below(item.path, m_roots.target);
    if (item.folder)
        line.relativePath = WithSeparator(line.relativePath);
    return line;
}

void SyncPlanner::targetOnly(const TrashItem& item) {
    if (!m_options.mirror)
        return;
    if (m_options.dryRun) {
        m_report.line(trashLine(item));
        return;
    }
    m_trash.append(recordOf(item));
}

void SyncPlanner::leftovers(const QByteArray& folder) {
    if (m_stream)
        m_stream->clearLeftoversIn(folder);
}

bool SyncPlanner::copyStopped() const {
    return m_stream && m_stream->stopped();
}

void SyncPlanner::finish(bool stopped) {
    if (m_options.dryRun)
        return;
    if (m_stream) {
        m_stream->finish();
        for (const ShellFailure& f : m_stream->failures())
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
    tellDone(true);
    m_report.notStarted(m_notStarted);
    if (m_trash.isEmpty())
        return;
    // After the copies, and only after all of them: a stopped run takes nothing away.
    if (stopped) {
        m_report.trashNotStarted(int(m_trash.count()));
        return;
    }
    trash();
}

void SyncPlanner::trash() {
    QList<TrashItem> batch;
    qint64 left = m_trash.count();
    bool stopped = false;
    m_trash.forEach([&](const QByteArray& record) {
        batch.append(itemOf(record));
        --left;
        if (batch.size() < kTrashBatch && left > 0)
            return true;
        if (stopped) {
            m_report.trashNotStarted(int(batch.size()));
        } else {
            trashBatch(batch);
            stopped = m_progress.stopped();
        }
        batch.clear();
        return true;
    });
}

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
    const bool treeOpen = tree.open() == 0;
    if (treeOpen)
        tree.setChangeLog(m_progress.changeLog());
    if (treeOpen)
        for (const TrashItem& item : items) {
            QByteArray rel;
            if (!tree.relativeOf(item.path, &rel))
                continue;
            QByteArray folder, name;
            FolderBeneath::split(rel, &folder, &name);
            tree.touch(folder,
                       folder.isEmpty() ? m_roots.source : WithSeparator(m_roots.source) + folder);
        }
#endif
    SyncProgress& progress = m_progress;
    ShellTrashItems(plan, progress);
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
    for (const ShellFailure& f : progress.failures()) {
        const qsizetype i = byPath.value(f.path, -1);
        if (i < 0) {
            m_report.otherFailure(QFile::decodeName(f.path) + QStringLiteral(": ") + f.reason);
            continue;
        }
        refuse(lines[i], failureCodeName(f.code), f.reason, f.error);
        failed[i] = true;
    }
    int notStarted = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i >= progress.filesStarted() && !failed[i])
            ++notStarted;
        else
            m_report.line(lines[i]);
    }
    m_report.trashNotStarted(notStarted);
}

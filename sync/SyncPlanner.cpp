// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncPlanner.h"

#include "catalogue/FolderPath.h"
#include "catalogue/FolderStatus.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"
#include "session/ComparisonSession.h"
#include "shellops/CopyReason.h"
#include "sync/SyncReport.h"

#include <QCoreApplication>

namespace {

// Below root; the root itself is "./".
QByteArray below(const QByteArray& path, const QByteArray& root) {
    const QByteArray rel = ProgramOptions::RelativePath(path, root);
    return rel.isEmpty() ? QByteArrayLiteral("./") : rel;
}

} // namespace

SyncPlanner::SyncPlanner(const SyncOptions& options, SyncReport& report)
    : m_options(options), m_report(report) {}

void SyncPlanner::refuse(SyncLine& line, const QByteArray& code, const QString& reason, int error) {
    line.mark = SyncLine::Refused;
    line.code = code;
    line.reason = reason;
    line.error = error;
}

void SyncPlanner::tell(const SyncLine& line) {
    if (m_options.dryRun)
        m_report.line(line);
    else
        lines.append(line);
}

void SyncPlanner::roots(const PlanRoots& roots) {
    m_roots = roots;
    m_report.start(roots);
    copyPlan.sourceRoot = roots.source;
    copyPlan.targetRoot = roots.target;
    copyPlan.targetRootSeen = roots.targetSeen;
    trashPlan.root = roots.target;
    trashPlan.rootSeen = roots.targetSeen;
}

SyncLine SyncPlanner::unreadableLine(Side side, const QByteArray& path, int error) const {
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
    return line;
}

void SyncPlanner::unreadableFolder(Side side, const QByteArray& path, int error) {
    tell(unreadableLine(side, path, error));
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
    const SyncLine line = copyLine(item, targetReadOnly);
    if (!m_options.dryRun) {
        copyLines.append(lines.size());
        copyPlan.items.append(item);
    }
    tell(line);
}

SyncLine SyncPlanner::conflictLine(const QByteArray& source, const QByteArray& target,
                                   qint64 bytes) const {
    SyncLine line;
    line.kind = SyncLine::Kind::Conflict;
    line.relativePath = below(source, m_roots.source);
    line.source = source;
    line.target = target;
    line.bytes = bytes;
    refuse(line, "conflict", ComparisonSession::conflictReason());
    return line;
}

void SyncPlanner::conflict(const QByteArray& source, const QByteArray& target, qint64 bytes) {
    tell(conflictLine(source, target, bytes));
}

SyncLine SyncPlanner::specialLine(const QByteArray& source) const {
    SyncLine line;
    line.kind = SyncLine::Kind::Special;
    line.relativePath = below(source, m_roots.source);
    line.source = source;
    refuse(line, "special-file",
           QCoreApplication::translate("ordovinsync", "besondere Datei (FIFO, Socket oder Gerät)",
                                       "special_file"));
    return line;
}

void SyncPlanner::specialFile(const QByteArray& source) {
    tell(specialLine(source));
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
    trashPlan.items.append(item);
    trashLines.append(trashLine(item));
}

void SyncPlanner::leftovers(const QByteArray& folder) {
    copyPlan.foldersWithLeftovers.append(folder);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/RunRecord.h"

#ifndef Q_OS_WIN

#include "journal/JournalFolder.h"
#include "journal/JournalText.h"

#include "fs/FileHandle.h"
#include "fs/FolderHandle.h"

#include <QSet>

namespace {

// A header is short; so is the end line.
constexpr qint64 kHeaderBytes = 16384;
constexpr qint64 kEndBytes = 4096;

// A negative count reads to the end of the file. Short reads are carried on: of 16384 bytes wanted
// with 10000 delivered, the next call asks for 6384 at from + 10000. An error ends the loop like
// the end of the file does, with what was read so far.
QByteArray readAt(FileHandle& file, qint64 from, qint64 bytes) {
    QByteArray out;
    char buf[65536];
    while (bytes < 0 || out.size() < bytes) {
        const qint64 want =
            bytes < 0 ? qint64(sizeof buf) : qMin<qint64>(sizeof buf, bytes - out.size());
        const Result<qint64> n = file.readAt(from + out.size(), buf, want);
        if (!n || *n <= 0)
            break;
        out.append(buf, qsizetype(*n));
    }
    return out;
}

} // namespace

std::optional<RunRecord> RunRecord::read(FolderHandle& pair, qint64 number, Detail detail) {
    Result<std::unique_ptr<FileHandle>> opened = JournalFolder::openJournal(pair, number);
    if (!opened)
        return std::nullopt;
    FileHandle& file = **opened;
    RunRecord run;
    // Its run holds the journal while it goes on.
    const Result<bool> free = file.tryLock(FileHandle::Lock::Shared);
    // A lock that cannot be tried counts as held: prune then keeps the journal and refusal turns
    // the undo down. The lock asked for is a shared one, so that two readers do not take each
    // other for the run.
    if (!free || !*free)
        run.running = true;
    const Result<EntryStatus> st = file.status();
    if (!st)
        return std::nullopt;
    // For the header alone, a long journal is read at both ends: of 40000 bytes, the first 16384
    // and then those from 35904 on. A short one is read in one go.
    const bool whole = detail != Header || st->size <= kHeaderBytes;
    QByteArray text = readAt(file, 0, whole ? -1 : kHeaderBytes);
    // A last line without its break was cut by a kill (or by the read).
    text.truncate(text.lastIndexOf('\n') + 1);
    qsizetype at = 0;
    // Relies on text being empty or ending in a line break, which the truncation ensures, so a
    // break is always found from at onwards.
    auto nextLine = [&](QByteArray* line) {
        if (at >= text.size())
            return false;
        const qsizetype eol = text.indexOf('\n', at);
        *line = text.mid(at, eol - at);
        at = eol + 1;
        return true;
    };
    QByteArray line;
    if (!nextLine(&line) || line != JournalText::Magic)
        return std::nullopt;
    bool inHeader = true;
    while (inHeader && nextLine(&line)) {
        if (line == "changes")
            inHeader = false;
        else
            JournalText::readHeaderLine(line, &run.header);
    }
    // Without the "changes" line the header was cut short. A number other than the file's own
    // means that this is not the journal asked for.
    if (inHeader || run.header.number != number)
        return std::nullopt;
    if (!whole) {
        // Only the end line, if there is one.
        QByteArray tail = readAt(file, qMax<qint64>(0, st->size - kEndBytes), kEndBytes);
        tail.truncate(tail.lastIndexOf('\n') + 1);
        text = tail;
        // Searching from size - 2 passes over the final break and finds the one before the last
        // line. In "abc\nend x\n" that is 3, so reading goes on at 4.
        at = qMax<qsizetype>(0, text.lastIndexOf('\n', text.size() - 2) + 1);
    }
    QList<std::pair<qint64, EntryChange>> changes;
    QSet<qint64> notMade;
    while (nextLine(&line)) {
        // The last line of a killed run may be a change; it is passed over, and ended stays empty.
        if (!whole && !line.startsWith("end "))
            continue;
        const std::optional<JournalText::Line> read =
            JournalText::read(line, run.header.changedRoot());
        if (!read)
            continue;
        switch (read->kind) {
        case JournalText::Line::Change:
            // A short journal is read whole even for the header alone; its changes are dropped
            // here, so the counts stay 0 whatever the size.
            if (detail != Header)
                changes.append({read->number, read->change});
            break;
        case JournalText::Line::NotMade:
            notMade.insert(read->number);
            break;
        case JournalText::Line::End:
            run.ended = read->ended;
            run.outcome = read->outcome;
            break;
        case JournalText::Line::Other:
            break;
        }
    }
    // Counting waits until all lines are read, because a change is taken back by a line that comes
    // after it.
    for (auto& [n, change] : changes) {
        if (notMade.contains(n))
            continue;
        switch (change.kind) {
        case EntryChange::Made:
            ++run.made;
            break;
        case EntryChange::Restored:
            ++run.restored;
            break;
        case EntryChange::Replaced:
            ++run.replaced;
            break;
        case EntryChange::Trashed:
            ++run.trashed;
            break;
        case EntryChange::FolderMade:
        case EntryChange::FolderRemoved:
        case EntryChange::FolderTime:
            break;
        }
        // Folder changes are not counted above but are kept here, as an undo needs them too.
        if (detail == Changes)
            run.changes.append(std::move(change));
    }
    return run;
}

#endif

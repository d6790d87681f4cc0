// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/RunRecord.h"

#ifndef Q_OS_WIN

#include "journal/JournalFolder.h"
#include "journal/JournalText.h"

#include <QHash>
#include <QSet>
#include <sys/file.h>
#include <unistd.h>

std::optional<RunRecord> RunRecord::read(int pairFd, qint64 number, bool withChanges) {
    const int fd = JournalFolder::openJournal(pairFd, number);
    if (fd < 0)
        return std::nullopt;
    RunRecord run;
    // Its run holds the journal while it goes on.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        run.running = true;
    QByteArray text;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        text.append(buf, n);
    ::close(fd);
    // A last line without its break was cut by a kill.
    const qsizetype end = text.lastIndexOf('\n');
    text.truncate(end + 1);
    qsizetype at = 0;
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
    if (inHeader || run.header.number != number)
        return std::nullopt;
    QList<std::pair<qint64, EntryChange>> changes;
    QSet<qint64> notMade;
    while (nextLine(&line)) {
        const std::optional<JournalText::Line> read =
            JournalText::read(line, run.header.changedRoot());
        if (!read)
            continue;
        switch (read->kind) {
        case JournalText::Line::Change:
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
    for (auto& [n, change] : changes) {
        if (notMade.contains(n))
            continue;
        switch (change.kind) {
        case EntryChange::Made:
        case EntryChange::Restored:
            ++run.made;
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
        if (withChanges)
            run.changes.append(std::move(change));
    }
    return run;
}

#endif

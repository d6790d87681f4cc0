// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/UndoPlanner.h"

#ifndef Q_OS_WIN

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// The order of the steps: the trash first, so that what comes back finds
// its place free; the folders' times last.
int phase(UndoStep::Action action) {
    switch (action) {
    case UndoStep::ToTrash:
    case UndoStep::Leave:
        return 0;
    case UndoStep::RemoveFolder:
        return 1;
    case UndoStep::MakeFolder:
        return 2;
    case UndoStep::Restore:
        return 3;
    case UndoStep::FolderTime:
        return 4;
    }
    return 4;
}

} // namespace

UndoPlanner::UndoPlanner(const RunRecord& run) {
    m_plan.root = run.header.changedRoot();
    m_plan.rootSeen = run.header.root;
    QHash<QByteArray, qint64> entryAt;
    QList<UndoStep> steps;
    // The first time of a folder is the one before the run. A folder the
    // run removed gets it (or the one it had then) on its new inode.
    QHash<QByteArray, qsizetype> timeStep;
    for (const EntryChange& c : run.changes)
        if (c.kind == EntryChange::FolderTime && !timeStep.contains(c.path)) {
            UndoStep s;
            s.action = UndoStep::FolderTime;
            s.path = c.path;
            s.expected = c.state;
            timeStep.insert(c.path, steps.size());
            steps.append(s);
        }
    for (const EntryChange& c : run.changes) {
        if (c.kind != EntryChange::FolderRemoved)
            continue;
        if (!timeStep.contains(c.path)) {
            UndoStep s;
            s.action = UndoStep::FolderTime;
            s.path = c.path;
            s.expected = c.state;
            timeStep.insert(c.path, steps.size());
            steps.append(s);
        }
        steps[timeStep.value(c.path)].expected.ino = 0;
    }
    // The newest change is undone first.
    auto entry = [&](const QByteArray& path, char mark, bool folder) {
        if (const auto it = entryAt.constFind(path); it != entryAt.constEnd()) {
            // The same place twice in one run (an undo's replaced file): one entry.
            Entry& e = m_entries[*it];
            if (e.mark != mark)
                e.mark = '>';
            return *it;
        }
        m_entries.append({mark, path, folder});
        entryAt.insert(path, m_entries.size() - 1);
        return qint64(m_entries.size() - 1);
    };
    QSet<QByteArray> goingToTrash;
    for (qsizetype i = run.changes.size(); i-- > 0;) {
        const EntryChange& c = run.changes[i];
        UndoStep s;
        s.path = c.path;
        switch (c.kind) {
        case EntryChange::Made:
        case EntryChange::Restored:
            s.action = UndoStep::ToTrash;
            s.expected = c.state;
            s.entry = entry(c.path, '-', c.state.kind == EntryState::Folder);
            goingToTrash.insert(c.path);
            steps.append(s);
            break;
        case EntryChange::Replaced:
            s.entry = entry(c.path, '>', false);
            if (c.kept.where == KeptPlace::Nowhere) {
                s.action = UndoStep::Leave;
                s.leave = FailureCode::NoKeptVersion;
                steps.append(s);
                break;
            }
            s.action = UndoStep::ToTrash;
            s.expected = c.state;
            // The old one still there (identity aside: a copy kept it): the
            // replacement never came.
            s.before = c.keptState;
            s.before.ino = 0;
            steps.append(s);
            goingToTrash.insert(c.path);
            s.action = UndoStep::Restore;
            s.expected = c.keptState;
            s.before = EntryState();
            s.from = c.kept;
            s.afterTrash = true;
            steps.append(s);
            break;
        case EntryChange::Trashed:
            s.action = UndoStep::Restore;
            s.expected = c.state;
            s.from = c.kept;
            s.entry = entry(c.path, '+', c.state.kind == EntryState::Folder);
            steps.append(s);
            break;
        case EntryChange::FolderMade:
            s.action = UndoStep::RemoveFolder;
            steps.append(s);
            break;
        case EntryChange::FolderRemoved:
            s.action = UndoStep::MakeFolder;
            s.expected = c.state;
            steps.append(s);
            break;
        case EntryChange::FolderTime:
            break;
        }
    }
    // What comes back where something goes to the trash first waits for it.
    for (UndoStep& s : steps)
        if (s.action == UndoStep::Restore && goingToTrash.contains(s.path))
            s.afterTrash = true;
    std::stable_sort(steps.begin(), steps.end(), [](const UndoStep& a, const UndoStep& b) {
        return phase(a.action) < phase(b.action);
    });
    m_plan.steps = std::move(steps);
    m_plan.entries = m_entries.size();
}

int UndoPlanner::count(char mark) const {
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [mark](const Entry& e) { return e.mark == mark; }));
}

#endif

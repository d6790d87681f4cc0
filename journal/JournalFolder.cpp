// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/JournalFolder.h"

#ifndef Q_OS_WIN

#include "base/StateFolder.h"
#include "fs/FileSystem.h"
#include "fs/ListedBatch.h"
#include "fs/PathFolders.h"
#include "fs/ProcessOwner.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <cerrno>

namespace {

// Finds, makes and opens the folders that hold the journals of runs, and lists what they contain.
// stateFolder picks a base that belongs to the effective user, openRuns goes from there to the
// folder of all pairs, and openPair goes one level further, with privateFolder checking owner and
// mode at each of these levels. No state is kept between calls, so the base is worked out anew
// each time. A caller opens a pair first and hands that folder to numbers and openJournal.
constexpr char kRuns[] = "runs";
constexpr char kSuffix[] = ".journal";

// The folder name below parent, made for the user alone where missing,
// opened without following a link: one of the user's, for them alone.
Result<std::unique_ptr<FolderHandle>> privateFolder(FolderHandle& parent, const QByteArray& name,
                                                    bool make) {
    if (make) {
        const Result<void> made = parent.makeFolder(name, 0700);
        // EEXIST is no failure: a folder from an earlier run is opened and judged below just like
        // a new one.
        if (!made && made.code() != EEXIST)
            return made.error();
    }
    Result<std::unique_ptr<FolderHandle>> folder = parent.openFolder(name);
    if (!folder)
        return folder;
    Result<EntryStatus> st = (*folder)->status();
    // A folder of the user's own that is open to others is tightened, not refused: 0755 & 077
    // leaves 055, so the mode is set to 0700 and the status read again for the check below.
    if (st && st->owner == ProcessOwner::user() && (st->mode & 077) != 0 &&
        parent.setModeAt(name, 0700))
        st = (*folder)->status();
    // The status comes from the opened handle, so the folder checked is the one returned. A status
    // that can't be read counts as a refusal.
    if (!st || st->owner != ProcessOwner::user() || (st->mode & 077) != 0)
        return Error::fromCode(EACCES, name);
    return folder;
}

// The owner of the nearest entry at or above path that is there (a link
// followed); -1 for none.
qint64 nearestOwner(FileSystem& fs, QByteArray path) {
    while (!path.isEmpty()) {
        Result<std::unique_ptr<FolderHandle>> folder = fs.openFolder(path, FolderUse::Walk);
        if (folder) {
            if (const Result<EntryStatus> st = (*folder)->status())
                return qint64(st->owner);
        } else if (folder.code() != ENOENT) {
            // The entry may be there without opening as a folder, so its owner is asked for by
            // path. If that fails too, the search goes on with the parent.
            if (const Result<EntryStatus> st = fs.statusOf(path))
                return qint64(st->owner);
        }
        // "/a/b" becomes "/a", then "/", then empty, which ends the loop.
        const qsizetype slash = path.lastIndexOf('/');
        path =
            slash <= 0 ? (path == "/" ? QByteArray() : QByteArrayLiteral("/")) : path.left(slash);
    }
    return -1;
}

// The program's state folder, the effective user's own: run as root with
// another user's HOME (as sudo -E leaves it), root's home from the user
// database; nothing is ever made in a folder of another user.
QByteArray stateFolder(FileSystem& fs) {
    const QByteArray wanted = QFile::encodeName(StateFolder::path());
    if (!wanted.isEmpty() && nearestOwner(fs, wanted) == qint64(ProcessOwner::user()))
        return wanted;
    const QByteArray home = ProcessOwner::home();
    if (home.isEmpty())
        return QByteArray();
    QByteArray folder;
    QByteArray name;
    // Only the last name of the wanted path is kept: with home "/root" and name "Ordovin" the
    // result is "/root/.local/state/Ordovin". A home of "/" is emptied first so that the path does
    // not start with two slashes.
    PathFolders::split(wanted.isEmpty() ? QByteArray("/Ordovin") : wanted, &folder, &name);
    const QByteArray own = (home == "/" ? QByteArray() : home) + "/.local/state/" + name;
    return nearestOwner(fs, own) == qint64(ProcessOwner::user()) ? own : QByteArray();
}

// The folder of all pairs, reached as openPair reaches a pair's.
Result<std::unique_ptr<FolderHandle>> openRuns(FileSystem& fs, bool make) {
    const QByteArray state = stateFolder(fs);
    if (state.isEmpty())
        return Error::fromCode(EACCES);
    // Above the program's folder the user decides; below it nothing is a link.
    QByteArray home;
    QByteArray name;
    PathFolders::split(state, &home, &name);
    if (make)
        if (const Result<void> made = PathFolders::make(fs, home); !made)
            return made.error();
    Result<std::unique_ptr<FolderHandle>> at = fs.openFolder(home);
    // Each step opens the child through its parent's handle, which is released only when the child
    // takes its place in at. The first error ends the loop and is what the caller gets.
    for (const QByteArray& next : {name, QByteArray(kRuns)}) {
        if (!at)
            break;
        at = privateFolder(**at, next, make);
    }
    return at;
}

} // namespace

QByteArray JournalFolder::path() {
    const QByteArray state = stateFolder(FileSystem::local());
    return state.isEmpty() ? QByteArray() : state + '/' + kRuns;
}

QByteArray JournalFolder::pairName(const QByteArray& left, const QByteArray& right) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(left);
    // The zero byte marks where left ends: without it "/a" with "/b/c" and "/a/b" with "/c" would
    // hash the same bytes. The order of the roots counts as well.
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(right);
    // SHA-256 gives 64 hex digits, of which the first 32 are kept; pairs() looks for exactly this
    // length, so the two must change together.
    return hash.result().toHex().left(32);
}

Result<std::unique_ptr<FolderHandle>> JournalFolder::openPair(const QByteArray& pair, bool make,
                                                              FileSystem& fs) {
    Result<std::unique_ptr<FolderHandle>> runs = openRuns(fs, make);
    if (!runs)
        return runs;
    return privateFolder(**runs, pair, make);
}

namespace {

// Every name of folder, handed to take.
template <typename Take> void eachName(const FolderHandle& folder, Take take) {
    // Lists through a handle of its own, since readNames is not const and moves through the
    // listing; the caller's handle keeps its place.
    Result<std::unique_ptr<FolderHandle>> own = folder.openFolder(QByteArray());
    if (!own)
        return;
    ListedBatch batch;
    for (bool more = true; more;) {
        batch.clear();
        const Result<bool> read = (*own)->readNames(batch, 1024);
        if (!read)
            return;
        more = *read;
        // Each name is copied out of the batch, so take may keep it after the batch is cleared for
        // the next round.
        for (const ListedBatch::Entry& e : batch.entries)
            take(QByteArray(batch.name(e), qsizetype(e.nameLength)));
    }
}

} // namespace

QList<QByteArray> JournalFolder::pairs() {
    QList<QByteArray> out;
    const Result<std::unique_ptr<FolderHandle>> runs = openRuns(FileSystem::local(), false);
    if (!runs)
        return out;
    eachName(**runs, [&](const QByteArray& name) {
        if (name.size() == 32 && !name.startsWith('.'))
            out << name;
    });
    return out;
}

QByteArray JournalFolder::fileName(qint64 number) {
    return QByteArray::number(number) + kSuffix;
}

QList<qint64> JournalFolder::numbers(const FolderHandle& pair) {
    QList<qint64> out;
    eachName(pair, [&](const QByteArray& name) {
        if (!name.endsWith(kSuffix))
            return;
        bool ok = false;
        // sizeof counts the closing zero of kSuffix, hence the minus 1: "12.journal" loses 8
        // characters and leaves "12".
        const qint64 n = name.chopped(qsizetype(sizeof kSuffix - 1)).toLongLong(&ok);
        // Only names that fileName itself would write count: "007.journal" parses as 7, but
        // fileName(7) is "7.journal", so it is left out.
        if (ok && n > 0 && fileName(n) == name)
            out << n;
    });
    std::sort(out.begin(), out.end());
    return out;
}

Result<std::unique_ptr<FileHandle>> JournalFolder::openJournal(FolderHandle& pair, qint64 number) {
    Result<std::unique_ptr<FileHandle>> file = pair.openFile(fileName(number));
    if (!file)
        return file;
    const Result<EntryStatus> st = (*file)->status();
    if (!st || !st->isFile() || st->owner != ProcessOwner::user())
        return Error::fromCode(EACCES, fileName(number));
    return file;
}

#endif

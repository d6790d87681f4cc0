// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"
#include "fileops/TargetJournal.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <mutex>
#include <optional>

#ifndef Q_OS_WIN

class ChangeLog;

// The target side of one copy: the folder every target lies below, opened
// once by its path (which may well be a link), and the folders below it,
// each reached from that descriptor without following any link
// (FolderBeneath); several threads may use it at once. A link where a folder is expected, made by
// another user or swapped in while the copy runs, would lead a write out of the tree. Missing
// folders below the root are made with the protection of the source folders they stand for; the
// root itself and what lies above it are never made: a root that is missing or no longer the folder
// that was searched (a medium unmounted, another one mounted in its place) takes no write.
class TargetTree {
public:
    // seen: the root's identity when it was searched; none to take what is there.
    TargetTree(QByteArray root, std::optional<FolderIdentity> seen);
    ~TargetTree();
    TargetTree(const TargetTree&) = delete;
    TargetTree& operator=(const TargetTree&) = delete;

    const QByteArray& root() const { return m_root; }

    // Opens the root. Returns 0, an errno value, or NotSearched.
    int open();
    static constexpr int NotSearched = -1;
    // The root's path still leads to the folder that was opened.
    bool stillThere() const;
    // From now on every folder made, and every folder's time before the
    // tree first changes it (the root's with the first), is written down in
    // log before; none: nowhere. Set after open.
    void setChangeLog(ChangeLog* log);

    // The part of target below the root; false when it does not lie below
    // it or would leave it ("." or ".." components).
    bool relativeOf(const QByteArray& target, QByteArray* relative) const;

    // Opens the folder at relative below the root (O_PATH), without making
    // anything. -1 with errno set: ELOOP or ENOTDIR when a link or a file
    // stands where a folder is expected, ENOENT when one is missing.
    int find(const QByteArray& relative) const;
    // The same, making every missing folder on the way. The folders of
    // sourceFile's path stand for them, level by level from the end:
    // each made one gets their protection.
    int make(const QByteArray& relative, const QByteArray& sourceFile);

    // The folder relative below the root is about to be made or written
    // into; its source folder's modification time is to be put on it at the
    // end. Each is written down in the tree's journal first (TargetJournal).
    void touch(const QByteArray& relative, const QByteArray& sourceFolder);
    // Named temporaries are about to be made in the folder relative.
    void noteTemporaries(const QByteArray& relative);
    // The file relative takes its place by a rename, which may move its
    // modification time away from mtime.
    void noteTimes(const QByteArray& relative, const struct timespec& mtime, qint64 size);
    // The times of a file could not be put right: the journal stays for the
    // next copy to do it.
    void keepJournal();
    // Gives every folder touched its source folder's modification time, as
    // the copy's own writes moved it, flushes the target's file system
    // (through FUSE too) and removes the journal. Folders not touched are
    // left alone. 0, or the error of the flush.
    int finish();

    // Removes the leftovers of killed copies in these folders (absolute
    // paths at or below the root), also where no file of this copy goes.
    void clearLeftovers(const QList<QByteArray>& folders) const;

private:
    void touchLocked(const QByteArray& relative, const QByteArray& sourceFolder);
    void noteTime(const QByteArray& relative);
    QByteArray pathOf(const QByteArray& relative) const;
    int makeBelow(int parentFd, const QByteArray& name, const QByteArray& sourceFolder,
                  const QByteArray& relative);

    QByteArray m_root;
    std::optional<FolderIdentity> m_seen;
    int m_fd = -1;
    FolderIdentity m_opened;
    QHash<QByteArray, QByteArray> m_touched; // below the root: its source folder
    QHash<QByteArray, bool> m_withTemporaries;
    TargetJournal m_journal;
    bool m_keepJournal = false;
    ChangeLog* m_changes = nullptr;
    // make() and touch() may be called from several threads; find() and
    // stillThere() change nothing.
    std::mutex m_lock;
};

#endif

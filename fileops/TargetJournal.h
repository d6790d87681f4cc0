// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <ctime>

#ifndef Q_OS_WIN

// What a copy is about to leave half done in a target tree, written down in
// a file of the tree's root before it is done: folders whose times it
// changes, folders where it makes named temporaries, files whose times a
// file system may move as they take their place. A copy that ends removes
// its journal; one that is killed leaves it, and the next copy into the
// tree (or move to its trash) finishes the work: it removes those
// temporaries, puts the times right and removes the journal. The journal
// carries Ordovin's mark (TemporaryName): it is never listed or copied. Its
// copy holds an exclusive flock on it, so that a journal of a copy still
// running is left alone.
class TargetJournal {
public:
    TargetJournal() = default;
    ~TargetJournal();
    TargetJournal(const TargetJournal&) = delete;
    TargetJournal& operator=(const TargetJournal&) = delete;

    // Finishes the work of every journal of a killed copy in the root rootFd.
    static void recover(int rootFd);

    // Each adds a line before the work it names; the journal is made in
    // rootFd at the first. relative: below the root ("" for the root).
    // A folder whose time is to be its source folder's.
    void folderTouched(int rootFd, const QByteArray& relative, const QByteArray& sourceFolder);
    // A folder where named temporaries are made.
    void temporariesIn(int rootFd, const QByteArray& relative);
    // A file that takes its place by a rename and is to carry mtime.
    void timesOf(int rootFd, const QByteArray& relative, const struct timespec& mtime, qint64 size);

    // A journal was made (the root's time moved with it).
    bool made() const { return m_fd >= 0; }
    // Flushes the file system of the journal (reaching the disk also
    // through FUSE, where a flush of the whole file system does not).
    int flush();
    // The work is done: the journal goes.
    void remove(int rootFd);

private:
    void add(int rootFd, const QByteArray& record);

    int m_fd = -1;
    QByteArray m_name;
};

#endif

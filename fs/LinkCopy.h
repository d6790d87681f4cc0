// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>

#ifndef Q_OS_WIN

// The copy of a symbolic link, made as a link with the same text, as cp -a
// and rsync -a make it: never what it points to. It is made beside its
// target under a marked name (TemporaryName) with the link's own times and,
// run as root, its owner, and only then renamed into the target's place, as
// a file's copy is. It is made right before that rename, not with the
// copies of the files: a link has no content to flush, and no lock tells
// that a copy still holds it, so a marked link is a leftover once it is a
// minute old (CopyTemporary::removeAbandoned).
class LinkCopy {
public:
    // What is to be made: text, read from the source link whose status is st.
    void take(QByteArray text, const struct stat& st);

    // Makes the marked link in the folder dirFd for the target named
    // targetName: 0 or an errno value (see notHeld).
    int create(int dirFd, const QByteArray& targetName);
    // Renames it to target, where no entry of that name may be: 0, EEXIST
    // when one is, or another errno value. The marked name is gone either way.
    int placeNew(int dirFd, const QByteArray& target);
    // Renames it over the entry target: 0 or an errno value.
    int placeOver(int dirFd, const QByteArray& target);
    // Removes the marked link, if there is one.
    void discard(int dirFd);
    // Its marked name in its folder, while it has one.
    const QByteArray& name() const { return m_name; }

    // The error of create() says that the file system holds no links (FAT,
    // exFAT): no failure of the copy, only a note.
    static bool notHeld(int error);

private:
    int placed(int dirFd, int error);

    QByteArray m_text;
    struct timespec m_times[2] = {};
    uid_t m_owner = 0;
    gid_t m_group = 0;
    QByteArray m_name; // the marked name, while it is there
};

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shellops/ShellFailure.h"

#include <QByteArray>
#include <QString>
#include <sys/types.h>

#ifndef Q_OS_WIN

// The desktop's trash, laid out as the file managers of Linux desktops keep
// it, of the file system a file lies on: the home trash for the home's file system, the
// volume's own one (".Trash/<uid>" where the volume has a shared sticky
// ".Trash", else ".Trash-<uid>") elsewhere. Each file put there gets its
// record (original path, date), so that any file manager restores it. Where
// no trash can be had, nothing is put there: a file is never deleted for
// good. A volume that forgets its content (tmpfs) has no trash.
class XdgTrash {
public:
    XdgTrash() = default;
    ~XdgTrash();
    XdgTrash(const XdgTrash&) = delete;
    XdgTrash& operator=(const XdgTrash&) = delete;

    // Finds (and makes where missing) the trash for entries of the folder
    // dirFd, whose absolute path is folder. False with why set when there
    // is none.
    bool open(int dirFd, const QByteArray& folder, QString* why);

    // Moves the entry name of the folder opened with (its path folder) to
    // the trash, with its record: 0 or an errno value.
    int moveIn(int dirFd, const QByteArray& folder, const QByteArray& name);
    // Puts the file name of that folder into the trash, with its record, and
    // leaves it where it is: a version about to be replaced. A second name
    // where the file system has hard links, a flushed copy elsewhere. 0 or
    // an errno value.
    int keepVersion(int dirFd, const QByteArray& folder, const QByteArray& name);

    // Moves path to the trash. Below root (empty: the path's own folder) no
    // link is followed on the way. False with failure filled in otherwise.
    static bool moveToTrash(const QByteArray& path, ShellFailure* failure,
                            const QByteArray& root = QByteArray());

private:
    bool openHome(QString* why);
    bool openVolume(const QByteArray& top, QString* why);
    bool openParts(int trashFd, QString* why);
    void close();
    // Writes the record for the original at path under a free name, which it
    // returns in stored: 0 or an errno value.
    int record(const QByteArray& path, QByteArray* stored);
    QByteArray recordedPath(int dirFd, const QByteArray& folder, const QByteArray& name) const;

    dev_t m_device = 0;
    bool m_open = false;
    bool m_home = false;
    QByteArray m_top; // the volume's top folder (real path) for a volume's trash
    int m_files = -1;
    int m_info = -1;
};

#endif

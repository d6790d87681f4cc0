// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/OperationFailure.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/types.h>

#ifndef Q_OS_WIN

class ChangeLog;

// The desktop's trash, laid out as the file managers of Linux desktops keep
// it, of the file system a file lies on: the home trash for the home's file system, the
// volume's own one (".Trash/<uid>" where the volume has a shared sticky
// ".Trash", else ".Trash-<uid>") elsewhere. Each file put there gets its
// record (original path, date), so that any file manager restores it. Where
// no trash can be had, nothing is put there: a file is never deleted for
// good. A volume that forgets its content (tmpfs) has no trash.
//
// The volume's top is its mount point, from the mount table; where that
// cannot be told there is no trash. The home is the effective user's own:
// run as root with another user's HOME (sudo -E), root's home from the user
// database is taken, and no folder is ever made in a folder of another user.
// A record is complete before it has its name; a marker beside it proves it
// Ordovin's until its entry arrived, so that the next opening removes a
// record whose entry never came (a killed run) and nothing else.
class XdgTrash {
public:
    XdgTrash() = default;
    // Flushes what was moved in.
    ~XdgTrash();
    XdgTrash(const XdgTrash&) = delete;
    XdgTrash& operator=(const XdgTrash&) = delete;

    // Finds (and makes where missing) the trash for entries of the folder
    // dirFd, whose absolute path is folder. root, where known, is the
    // profile's folder the entries lie below: a trash is never made inside
    // it except at the medium's top. False with why set when there is none.
    bool open(int dirFd, const QByteArray& folder, QString* why,
              const QByteArray& root = QByteArray());

    // The open trash's folder, which holds files/ and info/.
    const QByteArray& path() const { return m_path; }

    // Told the name an entry gets in files/, right before it goes there.
    using BeforeMove = std::function<void(const QByteArray& stored)>;
    // Moves the entry name of the folder opened with (its path folder) to
    // the trash, with its record: 0 or an errno value.
    int moveIn(int dirFd, const QByteArray& folder, const QByteArray& name,
               const BeforeMove& before = {});
    // Puts the file name of that folder into the trash, with its record, and
    // leaves it where it is: a version about to be replaced. A second name
    // where the file system has hard links, a flushed copy elsewhere, named
    // only once complete. 0 or an errno value; stored (when given) is set
    // to its name in files/.
    int keepVersion(int dirFd, const QByteArray& folder, const QByteArray& name,
                    QByteArray* stored = nullptr);

    // Moves path to the trash. Below root (empty: the path's own folder) no
    // link is followed on the way. False with failure filled in otherwise.
    // The move is written down in log, where given.
    static bool moveToTrash(const QByteArray& path, OperationFailure* failure,
                            const QByteArray& root = QByteArray(), ChangeLog* log = nullptr);

    // The longest name the trash gives an entry of its own; longer names are
    // shortened there (the record keeps the whole path).
    static constexpr qsizetype MaxStoredName = 203;

private:
    // A record in place, and the marker that is its proof until the entry arrived.
    struct Claim {
        QByteArray stored;
        QByteArray marker;
        int markerFd = -1;
    };

    bool openHome(const QByteArray& home, bool homeFromEnvironment, QString* why);
    bool openVolume(const QByteArray& top, QString* why);
    bool openParts(int trashFd, QString* why);
    void close();
    // Writes the record for the original at path under a free name: 0 or an
    // errno value.
    int claim(const QByteArray& path, Claim* claim);
    // Ends a claim: the record stays only where its entry arrived.
    void settle(Claim& claim, bool arrived);
    // Removes the records of killed runs whose entries never came, and the
    // pieces of copies they left.
    void clearAbandoned();
    QByteArray recordedPath(const QByteArray& folder, const QByteArray& name) const;

    dev_t m_device = 0;
    quint64 m_mount = 0; // the mount id of the folder's mount; 0: not known
    bool m_open = false;
    bool m_home = false;
    bool m_moved = false;
    QByteArray m_top;  // the volume's top folder (real path) for a volume's trash
    QByteArray m_path; // the trash's own folder
    int m_files = -1;
    int m_info = -1;
};

#endif

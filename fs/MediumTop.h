// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#ifndef Q_OS_WIN

// The top folder of the medium an open folder lies on, as the mount table
// says it: the mount point of the folder's mount, never a guess from walking
// up until a call fails (a transient error there would put a medium's trash
// inside a backup).
namespace MediumTop {

// The mount point (a path of this process's view) of the mount that holds
// the folder dirFd, checked to lead to that very mount; empty when the
// table cannot be read or does not name it.
QByteArray of(int dirFd);

// The mount's own id of what fd is open on; 0 where the kernel gives none.
quint64 mountId(int fd);

} // namespace MediumTop

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shellops/ShellFailure.h"

#include <QByteArray>

// Moves files and folders to the desktop's trash (the freedesktop.org trash:
// the home trash for the home volume, the volume's own trash elsewhere), with
// the record that lets the desktop restore them. Where no trash can be had it
// refuses; it never deletes for good.
class XdgTrash {
public:
    static bool moveToTrash(const QByteArray& path, ShellFailure* failure);
};

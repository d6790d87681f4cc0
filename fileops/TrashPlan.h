// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"

#include <QByteArray>
#include <QList>
#include <optional>
#include <vector>

// One entry to move to the trash as the search saw it: the move finds the
// same entry there, or leaves what it finds.
struct TrashItem {
    QByteArray path; // absolute, no trailing separator
    bool folder = false;
    qint64 mtime = 0; // seconds since 1970, UTC
    // A file's size and FileFingerprint (0: not known).
    qint64 bytes = 0;
    quint32 fingerprint = 0;
    // A folder's identity on disk, where it was read.
    std::optional<FolderIdentity> id;
    // How many entries it stands for: itself and, for a folder, all below it.
    qint64 entries = 1;
    // A folder read whole: contentSeen, and inside holds what the search saw
    // in it, each entry by its name alone (path), a folder with its own. It
    // goes whole only while all of that is still there as seen and nothing
    // else is; otherwise what is unchanged goes and the rest stays. A folder
    // whose content was never read is taken as it is.
    bool contentSeen = false;
    std::vector<TrashItem> inside;
};

// Entries of one side to move to the trash, all below root, which the move
// opens once and never leaves, following no link below it.
struct TrashPlan {
    QByteArray root;
    // The root as it was searched: another folder there (a medium unmounted
    // or replaced) takes nothing from it. None: what is there.
    std::optional<FolderIdentity> rootSeen;
    QList<TrashItem> items;
};

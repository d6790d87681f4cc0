// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Comparison.h"
#include "catalogue/FolderIdentity.h"
#include "catalogue/FolderStatus.h"
#include "catalogue/Side.h"
#include "session/SessionSettings.h"

#include <QByteArray>
#include <vector>

// What a folder pair's reading decides for its comparison, from what became
// of its two folders (a side without a folder has a FolderStatus of
// nothing): the same for the window's rows and the unattended walk.
namespace FolderRules {

// Where either folder ignores case, Notes.txt copied over opens notes.txt:
// the two are one file. Where both keep case apart they are two; ignoreCase
// pairs them all the same (SessionSettings::ignoreCase).
NameMatch nameMatch(const PerSide<FolderStatus>& status, bool ignoreCase);

// The roots of both sides and every folder above them. A link to a root or
// above it would read a side into itself or into the other: such folders
// are never entered.
std::vector<FolderIdentity> rootsAndAbove(const SessionSettings& settings);
// What a folder below the pairs on the way down must not be: one of them
// (each as its own reading identified it), a root or a folder above one.
std::vector<FolderIdentity> notToEnter(const std::vector<FolderIdentity>& rootsAndAbove,
                                       const std::vector<FolderIdentity>& onTheWay);

// Either folder could not be read. Opposite it every file would look new
// and be copied into it: nothing below the pair is compared on either side
// (for the roots: neither side shows anything).
bool unreadable(const PerSide<FolderStatus>& status);
// The pair's entries are compared: both folders were read, and entered.
bool compared(const PerSide<FolderStatus>& status);
// The folder was not listed whole: entries the settings leave out, or not
// entered at all (a link back up the tree). Such a folder never goes as a
// whole.
inline bool incomplete(const FolderStatus& status) {
    return status.leftOut || status.notEntered;
}

} // namespace FolderRules

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <cstddef>

// Ordovin's temporary copies: ".<name>.ovn-XXXXXX" beside their target. The
// copy that writes one holds an exclusive flock on it until it is about to
// take the target's place or is removed; one that nobody holds was left by a
// copy that was killed. Neither kind is ever shown as a file of a folder.
class CopyTemporary {
public:
    // True for a name of that form (a name in a folder, not a path).
    static bool isTemporaryName(const char* name, size_t length);
    static bool isTemporaryName(const char* name);

    // Makes a new temporary for a target named targetName in folder and locks
    // it. Returns its descriptor and sets path, or returns -1 with errno set.
    // The lock lasts until the descriptor is closed.
    static int create(const QByteArray& folder, const QByteArray& targetName, QByteArray* path);

    // Removes every temporary in folder that no running copy holds, in this
    // process or another, except empty ones made within the last minute,
    // whose copy may not have taken its lock yet. Nothing else is touched;
    // failures are ignored.
    static void removeAbandoned(const QByteArray& folder);
};

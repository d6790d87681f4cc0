// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

// A copy keeps the protection of what it copies: its permission bits, and
// when run as root its owner and group, as cp -a does. Bits that would give
// the copy's owner more than the original's (set-user-ID, set-group-ID) are
// dropped where the owner or the group cannot be kept. A file system that
// stores no owners or permission bits (FAT, exFAT, some shares) is no fault
// of the copy: it keeps what that file system gives.
namespace FileProtection {

// Gives the open file or folder fd the protection of source. current is
// what fd holds now, when known. Returns 0 or the errno value of a real
// failure.
int apply(int fd, const struct stat& source, const struct stat* current = nullptr);

// True for an error by which a file system says it stores no such thing.
bool notStored(int err);

} // namespace FileProtection

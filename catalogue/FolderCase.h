// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueEntry.h"

#include <QtGlobal>
#include <span>

class FolderHandle;

// The file system a side's root lies on, so that the folders below it on the
// same device need not ask for it again.
struct RootFileSystem {
    quint64 dev = 0;
    qint64 type = 0; // statfs's f_type; 0: not known
    // How the device takes letter case, where one answer holds for all of
    // it (folderIgnoresCase): 1 ignores it, 0 keeps it apart, -1 not known.
    qint8 ignoresCase = -1;
};

// Whether the open folder (null: none), on device dev, takes names differing only in
// ASCII case for one name. The folder itself is asked, so that FUSE, SMB
// and casefold folders pair as their disks pair: does one of its entries
// answer to its name with the case of its letters changed, as the same
// entry (or, where that spelling is not listed, as any entry at all: FUSE
// gives each spelling a number of its own)? Two entries listed whose names
// differ only in case answer it without asking. entries are the folder's,
// sorted (compareEntries); whole tells that none was left out. On ext4,
// f2fs and tmpfs the folder's casefold flag answers. Where the folder has
// no name to ask with, its file system's kind decides (FAT, exFAT, NTFS and
// SMB ignore case). Always true on Windows.
//
// type gets the file system's type, taken from root when the device is
// root's. deviceAnswer gets the answer where it holds for the whole device
// (a disk of its own whose case rule is the volume's, not a share, nor
// FUSE on a share, nor a file system with casefold folders), else -1; a
// folder on root's device takes root's answer instead of asking.
bool folderIgnoresCase(const FolderHandle* folder, quint64 dev, const RootFileSystem& root,
                       std::span<const CatalogueEntry> entries, bool whole, qint64& type,
                       qint8& deviceAnswer);

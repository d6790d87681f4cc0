// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FileTime.h"

#include <QtGlobal>

// What an entry is, looked at by itself: a link is a link, never what it
// points to.
enum class EntryType : quint8 { None, File, Folder, Link, Other };

// An entry's status as its file system keeps it. Fields a file system does
// not keep stay 0 (identity, owner), or say what it shows instead (a file
// system without modes gives each entry the bits it is shown with).
struct EntryStatus {
    EntryType type = EntryType::None;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;      // a link: the length of its text (0 where not kept)
    qint64 allocated = 0; // bytes taken on disk, for finding holes; 0: not known
    FileTime modified;    // the last write
    FileTime changed;     // the last change of the entry itself (ctime)
    FileTime accessed;
    quint32 mode = 0; // the permission bits (07777)
    quint32 owner = 0;
    quint32 group = 0;
    quint32 links = 1; // the names it has

    bool isFile() const { return type == EntryType::File; }
    bool isFolder() const { return type == EntryType::Folder; }
    bool isLink() const { return type == EntryType::Link; }
    // No write permission for anyone.
    bool readOnly() const { return (mode & 0222) == 0; }
};

// Where an entry lives: two names are one entry when both are equal (and
// not 0).
struct EntryIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const EntryIdentity&) const = default;
    static EntryIdentity of(const EntryStatus& s) { return {s.device, s.inode}; }
};

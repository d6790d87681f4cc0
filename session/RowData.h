// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueEntry.h"

#include <QByteArray>
#include <QString>

// What one tree row carries: a copy of its catalogue entry, taken at the
// scan. The partner row is the same row pair seen from the other side.
// Paths are not held but built from the row's place in the tree
// (RowPairTree::allPath), and the texts are made when a row is painted:
// a path per row was a third of the memory of a large tree, the texts of
// every row another third.
struct RowData {
    QByteArray name;
    qint64 mtime = 0; // last write, seconds since 1970, UTC: compared on one clock
    qint64 bytes = 0;
    // The small fields last, in one word: a large tree has a million rows.
    EntryKind kind = EntryKind::Folder;
    qint8 icon = 0; // an EntryIcon
    bool differs : 1 = false;
    bool loaded : 1 = false;
    bool special : 1 = false;  // a FIFO, a socket or a device
    bool link : 1 = false;     // a symbolic link, taken and copied as itself
    bool readOnly : 1 = false; // no write permission for anyone
    EntryColor color = EntryColor::Newer;
    // What the search saw beyond size and time (FileFingerprint); 0: not known.
    quint32 fingerprint = 0;

    bool isFolder() const { return kind == EntryKind::Folder; }
    // A real file: counted by the selection counters.
    bool isCounted() const { return kind == EntryKind::File && color != EntryColor::Placeholder; }
    // A file a search selects when it is to be copied: special files never are.
    bool isCopyable() const { return isCounted() && !special; }
    // Local time, "dd.mm.yyyy hh:mm"; empty for a placeholder.
    QString timeText() const { return EntryTimeText(name, mtime); }
    // With thousands separators; empty for a folder and for a placeholder.
    QString sizeText() const { return isFolder() ? QString() : EntrySizeText(kind, name, bytes); }
};

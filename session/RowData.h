// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueEntry.h"

#include <QByteArray>
#include <QString>
#include <utility>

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
    // Local time, "dd.mm.yyyy hh:mm"; empty for a placeholder.
    QString timeText() const { return entryTimeText(name, mtime); }
    // With thousands separators; empty for a folder and for a placeholder.
    QString sizeText() const { return isFolder() ? QString() : entrySizeText(kind, name, bytes); }

    // Takes an entry fresh from a comparison. The name moves over (the
    // catalogue is refilled before its next use); a row's paths follow from
    // where it stands, its texts from its data.
    void take(CatalogueEntry& item);
    // Makes this the row opposite an entry of kind that stands alone.
    void makePlaceholder(EntryKind of);
};

// Inline: a search takes a million entries.
inline void RowData::take(CatalogueEntry& item) {
    kind = item.kind;
    icon = item.icon;
    name = std::move(item.name);
    mtime = item.mtime;
    bytes = item.bytes;
    differs = item.differs;
    special = item.special;
    link = item.link;
    readOnly = item.readOnly;
    color = item.color;
    fingerprint = item.fingerprint;
    loaded = false;
}

inline void RowData::makePlaceholder(EntryKind of) {
    kind = of;
    differs = true;
    if (of == EntryKind::File) {
        color = EntryColor::Placeholder;
        icon = ImgPlaceholder;
    }
}

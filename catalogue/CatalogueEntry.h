// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Comparison.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Kind of a catalogue entry.
enum class EntryKind : quint8 {
    Folder = 0,
    File = 1,
    Equal = 2, // a file equal to its counterpart: gets no tree row
};

// Comparison colour of a file ("grün", "rot", "blau", "grau", and a colour
// of its own for a conflict); Newer until the comparison sets it.
enum class EntryColor : quint8 {
    Newer = 0,       // newer than its counterpart
    Older = 1,       // older than its counterpart
    Orphan = 2,      // present on this side only
    Placeholder = 3, // stands for an entry missing on this side
    Conflict = 4,    // the very same time as its counterpart, another size
};

// Row icons the catalogue hands to the trees.
enum EntryIcon : qint32 {
    ImgFolder = 0,
    ImgFile = 2, // as scanned, and newer than its counterpart
    ImgOlder = 3,
    ImgOrphan = 4,
    ImgPlaceholder = 5,
    ImgConflict = 6, // none of the six row images: the trees show a warning sign
};

// The date text of an entry: its last write (seconds since 1970, UTC) in
// local time, "dd.mm.yyyy hh:mm"; empty for a placeholder (no name).
QString entryTimeText(const QByteArray& name, qint64 mtime);
// The size text of an entry: bytes with the locale's thousands separators,
// "0" for a folder; empty for a placeholder (no name).
QString entrySizeText(EntryKind kind, const QByteArray& name, qint64 bytes);

// One entry of one directory level. Names are the bytes the file system gave
// (UTF-8 as a rule, but not checked), so that every file stays reachable;
// turn them into text only for display and for the filter. The texts are
// made when asked for: a search reads far more entries than anyone looks
// at, and most of them are equal files that are never shown. The paths
// follow from the catalogue's directory (Catalogue::allPath).
struct CatalogueEntry {
    QByteArray name; // bare name; empty for a placeholder
    // Last write, seconds since 1970, UTC, as listed: compared on one clock,
    // so a change of daylight-saving time between two files shifts nothing.
    qint64 mtime = 0;
    qint64 bytes = 0; // 0 for a folder
    // The small fields last, in one word: a large folder has a million entries.
    EntryKind kind = EntryKind::Folder;
    qint8 icon = 0; // an EntryIcon
    bool differs : 1 = false;
    // A FIFO, a socket or a device: listed, never selected nor opened.
    bool special : 1 = false;
    // A symbolic link, taken as it is (a file of its own, whatever it points
    // to): its size is that of its text, its time its own; copied as a link.
    bool link : 1 = false;
    // No write permission for anyone: a copy does not replace such a target
    // unless allowed (CopyRules::allowReadOnlyTargets).
    bool readOnly : 1 = false;
    EntryColor color = EntryColor::Newer;
    // FileFingerprint as listed; 0 where not known.
    quint32 fingerprint = 0;
    // The last write's nanoseconds within its second, as listed.
    qint32 mtimeNs = 0;

    FileTime time() const { return {mtime, mtimeNs}; }
    // Local time, "dd.mm.yyyy hh:mm"; empty for a placeholder.
    QString timeText() const { return entryTimeText(name, mtime); }
    // With thousands separators; "0" for a folder; empty for a placeholder.
    QString sizeText() const { return entrySizeText(kind, name, bytes); }
};

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Kind of a catalogue entry.
enum class EntryKind : qint32 {
    Folder = 0,
    File = 1,
    Equal = 2, // a file equal to its counterpart: gets no tree row
};

// Comparison colour of a file ("grün", "rot", "blau", "grau"); Newer until
// the comparison sets it.
enum class EntryColor : qint32 {
    Newer = 0,       // newer than its counterpart
    Older = 1,       // older than its counterpart
    Orphan = 2,      // present on this side only
    Placeholder = 3, // stands for an entry missing on this side
};

// Row icons the catalogue hands to the trees.
enum EntryIcon : qint32 {
    ImgFolder = 0,
    ImgFile = 2, // as scanned, and newer than its counterpart
    ImgOlder = 3,
    ImgOrphan = 4,
    ImgPlaceholder = 5,
};

// One entry of one directory level. Names and paths are the bytes the file
// system gave (UTF-8 as a rule, but not checked), so that every file stays
// reachable; turn them into text only for display and for the filter.
struct CatalogueEntry {
    EntryKind kind = EntryKind::Folder;
    qint32 icon = 0;
    QByteArray name; // bare name; empty for a placeholder
    // Last write, seconds since 1970, UTC, as listed: compared on one clock,
    // so a change of daylight-saving time between two files shifts nothing.
    qint64 mtime = 0;
    QString timeText;   // local time, "dd.mm.yyyy hh:mm"
    qint64 bytes = 0;   // bytes; 0 for a folder
    QString sizeText;   // with thousands separators; "0" for a folder
    QByteArray path;    // file: full path; folder: the scanned directory
    QByteArray relPath; // the scanned directory below the root of its side
    bool differs = false;
    EntryColor color = EntryColor::Newer;
};

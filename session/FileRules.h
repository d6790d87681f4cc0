// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"
#include "session/RowData.h"

// What a search of one side makes of a file row.
enum class FileVerdict : quint8 {
    Leave,    // equal, older, or not there: nothing to do
    Copy,     // an orphan or a newer file: selected and copied
    Conflict, // the very same time and another size: never selected
    Special,  // a FIFO, a socket or a device that would be: never opened
};

// The rules for one file row of a folder pair, entry and counterpart side
// by side: the same for the window's search and the unattended walk.
namespace FileRules {

// What a search of from makes of row's file there.
inline FileVerdict judge(const PerSide<RowData>& row, Side from) {
    const RowData& entry = row[from];
    if (entry.kind != EntryKind::File)
        return FileVerdict::Leave;
    if (entry.color == EntryColor::Orphan || entry.color == EntryColor::Newer)
        return entry.special ? FileVerdict::Special : FileVerdict::Copy;
    return entry.color == EntryColor::Conflict ? FileVerdict::Conflict : FileVerdict::Leave;
}

// The file a copy from from would replace has no write permission while
// its source has.
inline bool targetReadOnly(const PerSide<RowData>& row, Side from) {
    const RowData& partner = row[opposite(from)];
    return partner.isCounted() && partner.readOnly && !row[from].readOnly;
}

} // namespace FileRules

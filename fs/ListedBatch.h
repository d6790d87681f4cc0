// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <vector>

// A run of listed entries, names side by side in one buffer: what the listing
// hands to the entry builder.
struct ListedBatch {
    struct Entry {
        qint64 size;
        qint64 mtime; // last write, seconds since 1970, UTC
        quint32 nameOffset;
        quint32 nameLength;
        quint32 fingerprint; // FileFingerprint; 0 where not known
        qint32 mtimeNs;      // the last write's nanoseconds within its second
        bool isDir;
        bool isSpecial; // a FIFO, a socket or a device
        bool readOnly;  // no write permission for anyone
        bool isLink;    // a symbolic link, described by itself
        bool hidden;    // Windows' hidden attribute (Linux hides names by their dot)
    };
    std::vector<Entry> entries;
    std::vector<char> names; // each name followed by a zero

    void add(const char* name, size_t length, bool isDir = false, qint64 size = 0, qint64 mtime = 0,
             qint32 mtimeNs = 0) {
        entries.push_back({size, mtime, quint32(names.size()), quint32(length), 0, mtimeNs, isDir,
                           false, false, false, false});
        names.insert(names.end(), name, name + length + 1);
    }
    const char* name(const Entry& e) const { return names.data() + e.nameOffset; }
    void clear() {
        entries.clear();
        names.clear();
    }
};

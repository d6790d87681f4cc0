#pragma once

#include "catalogue/DirListing.h"

#include <QtGlobal>
#include <vector>

// A run of listed entries, names side by side in one buffer: what the listing
// hands to the entry builder.
struct TListedBatch {
    struct Entry {
        qint64 size;
        qint64 mtime;
        quint32 nameOffset;
        quint32 nameLength;
        bool isDir;
    };
    std::vector<Entry> entries;
    std::vector<char> names;

    void add(const TRawEntry& e) {
        entries.push_back({e.size, e.mtime, quint32(names.size()), quint32(e.nameLength), e.isDir});
        names.insert(names.end(), e.name, e.name + e.nameLength);
    }
    const char* name(const Entry& e) const { return names.data() + e.nameOffset; }
    void clear() {
        entries.clear();
        names.clear();
    }
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueEntry.h"

#include <QtGlobal>
#include <cstddef>
#include <vector>

// Puts entries into catalogue order (kind, name key, then the name's own
// bytes) without touching the entries themselves: most comparisons are
// settled by the first 16 bytes of the lowered key, held as two integers.
// Only a longer key keeps its bytes in a buffer, and only a name with ASCII
// capitals its own bytes, for the rare names that differ only in case.
// Entries can be sorted in runs as they come (sortAdded), so that little is
// left to do when the last one is in.
class NameKeyOrder {
public:
    void reserve(size_t entries, size_t keyBytes);
    // Adds the entry that has position count() (before the call).
    void add(EntryKind kind, const char* name, size_t length);
    size_t count() const { return m_keys.size(); }
    // Sorts what was added since the last call as one run and merges runs
    // of similar length.
    void sortAdded();
    // Sorts all added entries as one run.
    void sortAll();
    // The positions of all added entries in catalogue order.
    std::vector<quint32> sorted();
    // Both orders' entries in catalogue order, as positions in first's
    // entries followed by second's (those of second count from
    // first.count()).
    static std::vector<quint32> merged(NameKeyOrder& first, NameKeyOrder& second);

private:
    struct Key {
        quint64 prefix[2]; // first 16 key bytes, big-endian, zero-padded
        quint16 kind;
        quint16 cased; // has ASCII capitals: its own bytes are kept
        quint32 pos;
        quint32 offset; // in the buffer: the key if longer than 16, then the own bytes if cased
        quint32 length;
    };
    static size_t ownBytes(const Key& k) { return k.offset + (k.length > 16 ? k.length : 0); }
    static bool less(const Key& a, const unsigned char* aBytes, const Key& b,
                     const unsigned char* bBytes);
    // Keys longer than 16 bytes or equal: out of the way of the common case.
    Q_DECL_COLD_FUNCTION static bool lessAfterPrefix(const Key& a, const unsigned char* aBytes,
                                                     const Key& b, const unsigned char* bBytes);
    struct Less {
        const unsigned char* bytes;
        bool operator()(const Key& a, const Key& b) const { return less(a, bytes, b, bytes); }
    };
    void mergeLastRuns();

    std::vector<Key> m_keys;
    std::vector<unsigned char> m_bytes;
    std::vector<size_t> m_runStarts; // sorted runs, the last one ends at m_sortedEnd
    size_t m_sortedEnd = 0;
};

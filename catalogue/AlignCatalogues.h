// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Comparison.h"
#include "catalogue/NameKey.h"

#include <vector>

// The walk of the comparison over two sorted catalogues, for any consumer
// of its outcome: compareCatalogues builds two aligned catalogues from it,
// the tree builds its rows from it directly, without placeholders in
// between. The consumer (Sink) gets every row of the aligned sides in order:
//
//   sink.pair(a, b)          a (left) and b (right) stand in one row: two
//                            folders, or two files coloured by their times
//                            and sizes (both of kind Equal when equal);
//   sink.alone(item, left)   item stands alone, marked as such (a file is
//                            an orphan), opposite a placeholder of its kind.
//
// The entries are the consumer's to move from.
namespace align {

// Turns an empty entry into the placeholder of a folder or of a file.
inline void makePlaceholder(CatalogueEntry& p, EntryKind kind) {
    p.kind = kind;
    p.differs = true;
    if (kind == EntryKind::File) {
        p.color = EntryColor::Placeholder;
        p.icon = ImgPlaceholder;
    }
}

// Marks an entry without partner.
inline void markAlone(CatalogueEntry& item) {
    item.differs = true;
    if (item.kind == EntryKind::File) {
        item.color = EntryColor::Orphan;
        item.icon = ImgOrphan;
    }
}

inline void markOlder(CatalogueEntry& item) {
    item.color = EntryColor::Older;
    item.icon = ImgOlder;
    item.differs = true;
}

inline void markNewer(CatalogueEntry& item) {
    item.color = EntryColor::Newer;
    item.icon = ImgFile;
    item.differs = true;
}

// The very same time, another size: neither is newer.
inline void markConflict(CatalogueEntry& item) {
    item.color = EntryColor::Conflict;
    item.icon = ImgConflict;
    item.differs = true;
}

// Names whose keys are equal: the same but for ASCII case. Equal keys have
// equal lengths, and neighbours in a folder differ mostly near the end
// (numbers, extensions), so that is where the test starts.
inline bool sameNameKey(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(a.constData());
    const auto* q = reinterpret_cast<const unsigned char*>(b.constData());
    for (qsizetype k = a.size(); k-- > 0;)
        if (p[k] != q[k] && namekey::foldByte(p[k]) != namekey::foldByte(q[k]))
            return false;
    return true;
}

template <class Sink> void alone(CatalogueEntry& item, bool left, Sink& sink) {
    markAlone(item);
    sink.alone(item, left);
}

// One entry on each side, of one kind and one name: folders pair as they
// are, files are judged by their times and sizes (compareFiles).
template <class Sink>
void pairEntries(CatalogueEntry& a, CatalogueEntry& b, const TimeRules& rules, Sink& sink) {
    if (a.kind == EntryKind::File) {
        switch (compareFiles(a.time(), a.bytes, b.time(), b.bytes, rules)) {
        case FileRelation::Older:
            markOlder(a);
            markNewer(b);
            break;
        case FileRelation::Newer:
            markNewer(a);
            markOlder(b);
            break;
        case FileRelation::Conflict:
            markConflict(a);
            markConflict(b);
            break;
        case FileRelation::Equal:
            a.kind = EntryKind::Equal;
            b.kind = EntryKind::Equal;
            break;
        }
    }
    sink.pair(a, b);
}

// The entries of one kind and one name key on both sides, each side in byte
// order, where the names are not simply one on each side and the same (A.txt
// and a.txt on a file system that tells case apart). Byte-equal names pair
// first; names differing in case pair only where case is ignored and exactly
// one is left on each side, else each stands alone, so that no file is ever
// paired with its twin's counterpart. The rows follow the byte order of both
// sides merged.
template <class Sink>
void nameGroup(CatalogueEntry* a, size_t m, CatalogueEntry* b, size_t n, NameMatch match,
               const TimeRules& rules, Sink& sink) {
    size_t restA = 0, restB = 0, lastA = 0, lastB = 0;
    for (size_t p = 0, q = 0; p < m || q < n;) {
        const int c = p == m ? 1 : q == n ? -1 : compareNameBytes(a[p].name, b[q].name);
        if (c == 0) {
            ++p;
            ++q;
        } else if (c < 0) {
            lastA = p++;
            ++restA;
        } else {
            lastB = q++;
            ++restB;
        }
    }
    const bool casePair = match == NameMatch::IgnoreAsciiCase && restA == 1 && restB == 1;
    bool casePaired = false;
    for (size_t p = 0, q = 0; p < m || q < n;) {
        // The case pair takes the row of whichever of the two comes first.
        if (casePair && ((p < m && p == lastA) || (q < n && q == lastB))) {
            if (!casePaired)
                pairEntries(a[lastA], b[lastB], rules, sink);
            casePaired = true;
            (p < m && p == lastA) ? ++p : ++q;
            continue;
        }
        const int c = p == m ? 1 : q == n ? -1 : compareNameBytes(a[p].name, b[q].name);
        if (c == 0)
            pairEntries(a[p++], b[q++], rules, sink);
        else if (c < 0)
            alone(a[p++], true, sink);
        else
            alone(b[q++], false, sink);
    }
}

// Walks two sorted catalogues' entries side by side. Linear in the two counts.
template <class Sink>
void alignSorted(std::vector<CatalogueEntry>& l, std::vector<CatalogueEntry>& r, NameMatch match,
                 const TimeRules& rules, Sink& sink) {
    size_t i = 0, j = 0;
    while (i < l.size() && j < r.size()) {
        CatalogueEntry& a = l[i];
        CatalogueEntry& b = r[j];
        const bool folderA = a.kind == EntryKind::Folder;
        // Folders come first on both sides: a folder meeting a file, or the
        // smaller of two names, has no partner.
        const int c = folderA != (b.kind == EntryKind::Folder) ? (folderA ? -1 : 1)
                                                               : compareNameKeys(a.name, b.name);
        if (c < 0) {
            alone(a, true, sink);
            ++i;
            continue;
        }
        if (c > 0) {
            alone(b, false, sink);
            ++j;
            continue;
        }
        // Equal keys: as a rule one name on each side.
        size_t endA = i + 1, endB = j + 1;
        while (endA < l.size() && l[endA].kind == a.kind && sameNameKey(l[endA].name, a.name))
            ++endA;
        while (endB < r.size() && r[endB].kind == b.kind && sameNameKey(r[endB].name, b.name))
            ++endB;
        if (endA == i + 1 && endB == j + 1 &&
            (match == NameMatch::IgnoreAsciiCase || a.name == b.name))
            pairEntries(a, b, rules, sink);
        else
            nameGroup(&l[i], endA - i, &r[j], endB - j, match, rules, sink);
        i = endA;
        j = endB;
    }
    for (; i < l.size(); ++i)
        alone(l[i], true, sink);
    for (; j < r.size(); ++j)
        alone(r[j], false, sink);
}

} // namespace align

// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Comparison.h"

#include "catalogue/AlignCatalogues.h"
#include "catalogue/Catalogue.h"

#include <vector>

int compareFileTimes(qint64 a, qint64 b, const TimeRules& rules) {
    // Down to an even second, also before 1970 (two's complement).
    a &= ~qint64(1);
    b &= ~qint64(1);
    const qint64 s = a > b ? a - b : b - a;
    if (rules.ignoreHourShift && (s == 3600 || s == 3599))
        return 0;
    if (rules.ignoreSmallDiff && s < 3)
        return 0;
    return a < b ? -1 : (a > b ? 1 : 0);
}

FileRelation compareFiles(qint64 aTime, qint64 aBytes, qint64 bTime, qint64 bBytes,
                          const TimeRules& rules) {
    if (aBytes == bBytes) {
        const int d = compareFileTimes(aTime, bTime, rules);
        return d < 0 ? FileRelation::Older : d > 0 ? FileRelation::Newer : FileRelation::Equal;
    }
    if (aTime == bTime)
        return FileRelation::Conflict;
    return aTime < bTime ? FileRelation::Older : FileRelation::Newer;
}

namespace {

// Builds the aligned sides in one walk over the two sorted inputs: each row
// appends one position to both outputs, which gives the same result as
// inserting placeholders into the catalogues in place, without moving the
// tail on every insertion.
struct AlignedSides {
    std::vector<CatalogueEntry> left;
    std::vector<CatalogueEntry> right;

    void pair(CatalogueEntry& a, CatalogueEntry& b) {
        left.push_back(std::move(a));
        right.push_back(std::move(b));
    }
    // The placeholder is made in place: a temporary entry would cost as
    // much as the move itself.
    void alone(CatalogueEntry& item, bool itemIsLeft) {
        const EntryKind kind = item.kind;
        (itemIsLeft ? left : right).push_back(std::move(item));
        align::makePlaceholder((itemIsLeft ? right : left).emplace_back(), kind);
    }
};

// One side empty: the other keeps its entries where they are, only marked,
// and gets a column of placeholders opposite. A large folder met by an empty
// one is not moved entry by entry into a new catalogue.
void MirrorOneSide(std::vector<CatalogueEntry>& from, std::vector<CatalogueEntry>& opposite) {
    opposite.clear();
    opposite.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) {
        align::markAlone(from[i]);
        align::makePlaceholder(opposite[i], from[i].kind);
    }
}

std::vector<CatalogueEntry> takeItems(Catalogue& coll) {
    std::vector<CatalogueEntry> items;
    coll.swapItems(items);
    return items;
}

} // namespace

void compareCatalogues(Catalogue& left, Catalogue& right, NameMatch match, const TimeRules& rules) {
    if (left.count() == 0 && right.count() == 0)
        return;
    if (left.count() == 0 || right.count() == 0) {
        Catalogue& filled = left.count() == 0 ? right : left;
        Catalogue& empty = left.count() == 0 ? left : right;
        std::vector<CatalogueEntry> from = takeItems(filled);
        std::vector<CatalogueEntry> opposite = takeItems(empty);
        MirrorOneSide(from, opposite);
        filled.swapItems(from);
        empty.swapItems(opposite);
        return;
    }
    std::vector<CatalogueEntry> l = takeItems(left);
    std::vector<CatalogueEntry> r = takeItems(right);
    AlignedSides out;
    out.left.reserve(l.size() + r.size());
    out.right.reserve(l.size() + r.size());
    align::alignSorted(l, r, match, rules, out);
    left.swapItems(out.left);
    right.swapItems(out.right);
}

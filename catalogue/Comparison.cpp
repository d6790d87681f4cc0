// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Comparison.h"

#include "catalogue/AlignCatalogues.h"
#include "catalogue/Catalogue.h"

#include <vector>

namespace {

constexpr qint64 NsPerSecond = 1'000'000'000;

// a - b in nanoseconds, held at a day's worth beyond an hour: no more is
// ever asked of the difference than its sign and whether it is near 0 or
// near an hour.
qint64 nanosecondsApart(FileTime a, FileTime b) {
    constexpr qint64 Far = 3600 + 86400;
    const qint64 s = qBound(-Far, a.seconds - b.seconds, Far);
    return s * NsPerSecond + (a.nanoseconds - b.nanoseconds);
}

// Both times carry a fraction: the step the coarser was stored in, else 0.
qint64 fineStep(FileTime a, FileTime b) {
    const qint64 step = qMax(timeStepNs(a), timeStepNs(b));
    return step < NsPerSecond ? step : 0;
}

} // namespace

qint64 timeStepNs(FileTime t) {
    if (t.nanoseconds == 0)
        return (t.seconds & 1) == 0 ? 2 * NsPerSecond : NsPerSecond;
    qint64 step = 1;
    while (step < NsPerSecond / 10 && t.nanoseconds % (step * 10) == 0)
        step *= 10;
    return step;
}

int compareFileTimes(FileTime a, FileTime b, const TimeRules& rules) {
    const qint64 step = fineStep(a, b);
    if (step == 0)
        return compareFileTimes(a.seconds, b.seconds, rules);
    const qint64 d = nanosecondsApart(a, b);
    const qint64 apart = d < 0 ? -d : d;
    if (apart < step)
        return 0;
    if (rules.ignoreHourShift && qAbs(apart - 3600 * NsPerSecond) < step)
        return 0;
    return d < 0 ? -1 : 1;
}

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

FileRelation compareFiles(FileTime aTime, qint64 aBytes, FileTime bTime, qint64 bBytes,
                          const TimeRules& rules) {
    if (aBytes == bBytes) {
        const int d = compareFileTimes(aTime, bTime, rules);
        return d < 0 ? FileRelation::Older : d > 0 ? FileRelation::Newer : FileRelation::Equal;
    }
    const qint64 step = fineStep(aTime, bTime);
    const qint64 d = step == 0 ? aTime.seconds - bTime.seconds : nanosecondsApart(aTime, bTime);
    if (d == 0 || (step != 0 && qAbs(d) < step))
        return FileRelation::Conflict;
    return d < 0 ? FileRelation::Older : FileRelation::Newer;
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

std::vector<CatalogueEntry> takeItems(Catalogue& catalogue) {
    std::vector<CatalogueEntry> items;
    catalogue.swapItems(items);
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

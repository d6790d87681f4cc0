#include "catalogue/DirDatCompare.h"

#include "catalogue/DirDatColl.h"

#include <cmath>
#include <vector>

std::atomic<bool> IgnoreHourShift{true};
std::atomic<bool> IgnoreSmallDiff{true};

qint64 CompareDates(double a, double b) {
    // Half a millisecond absorbs the rounding of the day fractions.
    const qint64 s = qint64((std::fabs(a - b) + 1.0 / 172'800'000.0) * 86400.0);
    if (IgnoreHourShift && (s == 3600 || s == 3599))
        return 0;
    if (IgnoreSmallDiff && s < 3)
        return 0;
    if (a < b)
        return -1;
    return a > b ? 1 : 0;
}

int CompareFileTimes(qint64 a, qint64 b) {
    auto even = [](qint64 t) { return t - (t % 2 + 2) % 2; };
    a = even(a);
    b = even(b);
    const qint64 s = a > b ? a - b : b - a;
    if (IgnoreHourShift && (s == 3600 || s == 3599))
        return 0;
    if (IgnoreSmallDiff && s < 3)
        return 0;
    return a < b ? -1 : (a > b ? 1 : 0);
}

namespace {

// Builds the aligned sides in one walk over the two sorted inputs: each step
// appends one position to both outputs, which gives the same result as
// inserting placeholders into the catalogues in place, without moving the
// tail on every insertion.
struct AlignedSides {
    std::vector<TddItem> left;
    std::vector<TddItem> right;

    void reserve(size_t n) {
        left.reserve(n);
        right.reserve(n);
    }

    // Turns an empty entry into the placeholder of a folder or of a file.
    static void makePlaceholder(TddItem& p, TddItemTyp typ) {
        p.ddItemTyp = typ;
        p.ddChecked = true;
        if (typ == TDatei) {
            p.ddFarbcode = TGrau;
            p.ddImageIdx = ImgPlaceholder;
        }
    }

    static TddItem placeholderFolder() {
        TddItem p;
        makePlaceholder(p, TVerzeichnis);
        return p;
    }

    static TddItem placeholderFile() {
        TddItem p;
        makePlaceholder(p, TDatei);
        return p;
    }

    static void markOrphanFile(TddItem& item) {
        item.ddFarbcode = TBlau;
        item.ddImageIdx = ImgOrphan;
        item.ddChecked = true;
    }

    static void markOlder(TddItem& item) {
        item.ddFarbcode = TRot;
        item.ddImageIdx = ImgOlder;
        item.ddChecked = true;
    }

    static void markNewer(TddItem& item) {
        item.ddFarbcode = TGruen;
        item.ddImageIdx = ImgFile;
        item.ddChecked = true;
    }

    // An entry without partner: marks it and makes the empty entry opposite
    // the placeholder of its kind.
    static void orphan(TddItem& item, TddItem& opposite) {
        makePlaceholder(opposite, item.ddItemTyp);
        if (item.ddItemTyp == TDatei)
            markOrphanFile(item);
        else
            item.ddChecked = true;
    }

    void mirror(TddItem&& item, bool itemIsLeft) {
        TddItem opposite;
        orphan(item, opposite);
        put(std::move(item), std::move(opposite), itemIsLeft);
    }

    void put(TddItem&& item, TddItem&& opposite, bool itemIsLeft) {
        left.push_back(itemIsLeft ? std::move(item) : std::move(opposite));
        right.push_back(itemIsLeft ? std::move(opposite) : std::move(item));
    }
};

// A folder meets a folder: a pair when the keys are equal, else the smaller
// one stands alone. Returns which inputs were used up.
void CompareDirPair(TddItem& a, TddItem& b, AlignedSides& out, bool& takeA, bool& takeB) {
    const int c = CompareNameKeys(a.ddDatName, b.ddDatName);
    takeA = c <= 0;
    takeB = c >= 0;
    if (c < 0) {
        a.ddChecked = true;
        out.put(std::move(a), AlignedSides::placeholderFolder(), true);
    } else if (c > 0) {
        b.ddChecked = true;
        out.put(std::move(b), AlignedSides::placeholderFolder(), false);
    } else {
        out.put(std::move(a), std::move(b), true);
    }
}

// A file meets a file: an orphan opposite a placeholder, or a pair judged by
// time only.
void CompareFilePair(TddItem& a, TddItem& b, AlignedSides& out, bool& takeA, bool& takeB) {
    const int c = CompareNameKeys(a.ddDatName, b.ddDatName);
    takeA = c <= 0;
    takeB = c >= 0;
    if (c < 0) {
        AlignedSides::markOrphanFile(a);
        out.put(std::move(a), AlignedSides::placeholderFile(), true);
        return;
    }
    if (c > 0) {
        AlignedSides::markOrphanFile(b);
        out.put(std::move(b), AlignedSides::placeholderFile(), false);
        return;
    }
    const qint64 d = CompareDates(a.ddDatum, b.ddDatum);
    if (d < 0) {
        AlignedSides::markOlder(a);
        AlignedSides::markNewer(b);
    } else if (d > 0) {
        AlignedSides::markNewer(a);
        AlignedSides::markOlder(b);
    } else {
        a.ddItemTyp = THidden;
        b.ddItemTyp = THidden;
    }
    out.put(std::move(a), std::move(b), true);
}

// One side empty: the other keeps its entries where they are, only marked,
// and gets a column of placeholders opposite. A large folder met by an empty
// one is not moved entry by entry into a new catalogue.
void MirrorOneSide(std::vector<TddItem>& from, std::vector<TddItem>& opposite) {
    opposite.clear();
    opposite.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i)
        AlignedSides::orphan(from[i], opposite[i]);
}

std::vector<TddItem> takeItems(TddCollection& coll) {
    std::vector<TddItem> items;
    coll.swapItems(items);
    return items;
}

} // namespace

void CompareColls(TddCollection& left, TddCollection& right) {
    if (left.Count() == 0 && right.Count() == 0)
        return;
    if (left.Count() == 0 || right.Count() == 0) {
        TddCollection& filled = left.Count() == 0 ? right : left;
        TddCollection& empty = left.Count() == 0 ? left : right;
        std::vector<TddItem> from = takeItems(filled);
        std::vector<TddItem> opposite = takeItems(empty);
        MirrorOneSide(from, opposite);
        filled.swapItems(from);
        empty.swapItems(opposite);
        return;
    }
    std::vector<TddItem> l = takeItems(left);
    std::vector<TddItem> r = takeItems(right);
    AlignedSides out;
    out.reserve(l.size() + r.size());
    size_t i = 0, j = 0;
    while (i < l.size() || j < r.size()) {
        if (i == l.size()) {
            out.mirror(std::move(r[j++]), false);
            continue;
        }
        if (j == r.size()) {
            out.mirror(std::move(l[i++]), true);
            continue;
        }
        TddItem& a = l[i];
        TddItem& b = r[j];
        bool takeA = false, takeB = false;
        if (a.ddItemTyp == TVerzeichnis && b.ddItemTyp == TVerzeichnis) {
            CompareDirPair(a, b, out, takeA, takeB);
        } else if (a.ddItemTyp == TVerzeichnis) {
            a.ddChecked = true;
            out.put(std::move(a), AlignedSides::placeholderFolder(), true);
            takeA = true;
        } else if (b.ddItemTyp == TDatei) {
            CompareFilePair(a, b, out, takeA, takeB);
        } else {
            b.ddChecked = true;
            out.put(std::move(b), AlignedSides::placeholderFolder(), false);
            takeB = true;
        }
        i += takeA;
        j += takeB;
    }
    left.swapItems(out.left);
    right.swapItems(out.right);
}

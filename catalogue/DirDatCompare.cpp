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
    // Down to an even second, also before 1970 (two's complement).
    a &= ~qint64(1);
    b &= ~qint64(1);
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

    // The placeholder is made in place: a temporary entry would cost as
    // much as the move itself.
    void mirror(TddItem&& item, bool itemIsLeft) {
        TddItem& placed = (itemIsLeft ? left : right).emplace_back(std::move(item));
        orphan(placed, (itemIsLeft ? right : left).emplace_back());
    }

    void pair(TddItem&& a, TddItem&& b) {
        left.push_back(std::move(a));
        right.push_back(std::move(b));
    }
};

inline unsigned char keyByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// Names whose keys are equal: the same but for ASCII case. Equal keys have
// equal lengths, and neighbours in a folder differ mostly near the end
// (numbers, extensions), so that is where the test starts.
inline bool SameNameKey(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(a.constData());
    const auto* q = reinterpret_cast<const unsigned char*>(b.constData());
    for (qsizetype k = a.size(); k-- > 0;)
        if (p[k] != q[k] && keyByte(p[k]) != keyByte(q[k]))
            return false;
    return true;
}

// One entry on each side, of one kind and one name key: folders pair as they
// are, files are judged by their times only.
inline void PairEntries(TddItem& a, TddItem& b, AlignedSides& out) {
    if (a.ddItemTyp == TVerzeichnis) {
        out.pair(std::move(a), std::move(b));
        return;
    }
    const int d = CompareFileTimes(a.ddZeitUtc, b.ddZeitUtc);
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
    out.pair(std::move(a), std::move(b));
}

// The entries of one kind and one name key on both sides, each side in byte
// order, where at least one side holds more than one (A.txt and a.txt on a
// file system that tells case apart). Byte-equal names pair first; names
// differing in case pair only when exactly one is left on each side, else
// each stands alone, so that no file is ever paired with its twin's
// counterpart. The rows follow the byte order of both sides merged.
void AlignNameGroup(TddItem* a, size_t m, TddItem* b, size_t n, AlignedSides& out) {
    size_t restA = 0, restB = 0, lastA = 0, lastB = 0;
    for (size_t p = 0, q = 0; p < m || q < n;) {
        const int c = p == m ? 1 : q == n ? -1 : CompareNameBytes(a[p].ddDatName, b[q].ddDatName);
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
    const bool casePair = restA == 1 && restB == 1;
    bool casePaired = false;
    for (size_t p = 0, q = 0; p < m || q < n;) {
        // The case pair takes the row of whichever of the two comes first.
        if (casePair && ((p < m && p == lastA) || (q < n && q == lastB))) {
            if (!casePaired)
                PairEntries(a[lastA], b[lastB], out);
            casePaired = true;
            (p < m && p == lastA) ? ++p : ++q;
            continue;
        }
        const int c = p == m ? 1 : q == n ? -1 : CompareNameBytes(a[p].ddDatName, b[q].ddDatName);
        if (c == 0) {
            PairEntries(a[p++], b[q++], out);
        } else if (c < 0) {
            out.mirror(std::move(a[p++]), true);
        } else {
            out.mirror(std::move(b[q++]), false);
        }
    }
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
        const bool folderA = a.ddItemTyp == TVerzeichnis;
        // Folders come first on both sides: a folder meeting a file, or the
        // smaller of two names, has no partner.
        const int c = folderA != (b.ddItemTyp == TVerzeichnis)
                          ? (folderA ? -1 : 1)
                          : CompareNameKeys(a.ddDatName, b.ddDatName);
        if (c < 0) {
            out.mirror(std::move(a), true);
            ++i;
            continue;
        }
        if (c > 0) {
            out.mirror(std::move(b), false);
            ++j;
            continue;
        }
        // Equal keys: as a rule one name on each side.
        size_t endA = i + 1, endB = j + 1;
        while (endA < l.size() && l[endA].ddItemTyp == a.ddItemTyp &&
               SameNameKey(l[endA].ddDatName, a.ddDatName))
            ++endA;
        while (endB < r.size() && r[endB].ddItemTyp == b.ddItemTyp &&
               SameNameKey(r[endB].ddDatName, b.ddDatName))
            ++endB;
        if (endA == i + 1 && endB == j + 1)
            PairEntries(a, b, out);
        else
            AlignNameGroup(&l[i], endA - i, &r[j], endB - j, out);
        i = endA;
        j = endB;
    }
    left.swapItems(out.left);
    right.swapItems(out.right);
}

#include "catalogue/Comparison.h"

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

namespace {

// Builds the aligned sides in one walk over the two sorted inputs: each step
// appends one position to both outputs, which gives the same result as
// inserting placeholders into the catalogues in place, without moving the
// tail on every insertion.
struct AlignedSides {
    TimeRules rules;
    std::vector<CatalogueEntry> left;
    std::vector<CatalogueEntry> right;

    void reserve(size_t n) {
        left.reserve(n);
        right.reserve(n);
    }

    // Turns an empty entry into the placeholder of a folder or of a file.
    static void makePlaceholder(CatalogueEntry& p, EntryKind typ) {
        p.kind = typ;
        p.differs = true;
        if (typ == EntryKind::File) {
            p.color = EntryColor::Placeholder;
            p.icon = ImgPlaceholder;
        }
    }

    static void markOrphanFile(CatalogueEntry& item) {
        item.color = EntryColor::Orphan;
        item.icon = ImgOrphan;
        item.differs = true;
    }

    static void markOlder(CatalogueEntry& item) {
        item.color = EntryColor::Older;
        item.icon = ImgOlder;
        item.differs = true;
    }

    static void markNewer(CatalogueEntry& item) {
        item.color = EntryColor::Newer;
        item.icon = ImgFile;
        item.differs = true;
    }

    // An entry without partner: marks it and makes the empty entry opposite
    // the placeholder of its kind.
    static void orphan(CatalogueEntry& item, CatalogueEntry& opposite) {
        makePlaceholder(opposite, item.kind);
        if (item.kind == EntryKind::File)
            markOrphanFile(item);
        else
            item.differs = true;
    }

    // The placeholder is made in place: a temporary entry would cost as
    // much as the move itself.
    void mirror(CatalogueEntry&& item, bool itemIsLeft) {
        CatalogueEntry& placed = (itemIsLeft ? left : right).emplace_back(std::move(item));
        orphan(placed, (itemIsLeft ? right : left).emplace_back());
    }

    void pair(CatalogueEntry&& a, CatalogueEntry&& b) {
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
inline void PairEntries(CatalogueEntry& a, CatalogueEntry& b, AlignedSides& out) {
    if (a.kind == EntryKind::Folder) {
        out.pair(std::move(a), std::move(b));
        return;
    }
    const int d = compareFileTimes(a.mtime, b.mtime, out.rules);
    if (d < 0) {
        AlignedSides::markOlder(a);
        AlignedSides::markNewer(b);
    } else if (d > 0) {
        AlignedSides::markNewer(a);
        AlignedSides::markOlder(b);
    } else {
        a.kind = EntryKind::Equal;
        b.kind = EntryKind::Equal;
    }
    out.pair(std::move(a), std::move(b));
}

// The entries of one kind and one name key on both sides, each side in byte
// order, where at least one side holds more than one (A.txt and a.txt on a
// file system that tells case apart). Byte-equal names pair first; names
// differing in case pair only when exactly one is left on each side, else
// each stands alone, so that no file is ever paired with its twin's
// counterpart. The rows follow the byte order of both sides merged.
void AlignNameGroup(CatalogueEntry* a, size_t m, CatalogueEntry* b, size_t n, AlignedSides& out) {
    size_t restA = 0, restB = 0, lastA = 0, lastB = 0;
    for (size_t p = 0, q = 0; p < m || q < n;) {
        const int c = p == m ? 1 : q == n ? -1 : CompareNameBytes(a[p].name, b[q].name);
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
        const int c = p == m ? 1 : q == n ? -1 : CompareNameBytes(a[p].name, b[q].name);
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
void MirrorOneSide(std::vector<CatalogueEntry>& from, std::vector<CatalogueEntry>& opposite) {
    opposite.clear();
    opposite.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i)
        AlignedSides::orphan(from[i], opposite[i]);
}

std::vector<CatalogueEntry> takeItems(Catalogue& coll) {
    std::vector<CatalogueEntry> items;
    coll.swapItems(items);
    return items;
}

} // namespace

void compareCatalogues(Catalogue& left, Catalogue& right, const TimeRules& rules) {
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
    out.rules = rules;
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
        CatalogueEntry& a = l[i];
        CatalogueEntry& b = r[j];
        const bool folderA = a.kind == EntryKind::Folder;
        // Folders come first on both sides: a folder meeting a file, or the
        // smaller of two names, has no partner.
        const int c = folderA != (b.kind == EntryKind::Folder) ? (folderA ? -1 : 1)
                                                               : compareNameKeys(a.name, b.name);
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
        while (endA < l.size() && l[endA].kind == a.kind && SameNameKey(l[endA].name, a.name))
            ++endA;
        while (endB < r.size() && r[endB].kind == b.kind && SameNameKey(r[endB].name, b.name))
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

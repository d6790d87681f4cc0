/*
 * Holds the entries of one directory level and fills them from disk in catalogue order: folders
 * before files, and within a kind by name bytes with ASCII capitals lowered. ScanDir lists into
 * compact records, drops what the hidden setting and the name filter refuse, and only then builds
 * full entries. The order exists twice, in CompareItems for two entries and in sortedOrder for
 * bulk sorting; both must change together, since comparing two catalogues walks them by the same
 * name keys. Entries live in one vector, so adding or sorting can invalidate references handed out
 * earlier.
 */
#include "catalogue/DirDatColl.h"

#include "catalogue/DirListing.h"
#include "catalogue/LocalTimeText.h"
#include "options/OptionClass.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace {

// Windows takes either slash as a separator, so a path ending in "/" gets no second one there.
bool endsWithSeparator(const QByteArray& path) {
#ifdef Q_OS_WIN
    return path.endsWith('\\') || path.endsWith('/');
#else
    return path.endsWith('/');
#endif
}

#ifdef Q_OS_WIN
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

// Lowers ASCII letters only, whatever the locale: 'A' (65) becomes 'a' (97), while bytes from 0x80
// up, such as those of a UTF-8 umlaut, pass unchanged.
inline unsigned char keyByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// What the catalogue order needs of one entry.
struct SortRecord {
    qint32 typ;
    // The caller's own index; sortedOrder does not read it and returns positions within recs
    // instead.
    quint32 index;
    // Borrowed, not zero-terminated: the buffer behind it must stay in place until the sort is
    // done.
    const char* name;
    size_t length;
};

// Positions of recs in catalogue order (as CompareItems). Sorting small
// records with the lowered keys side by side in one buffer is many times
// faster than comparing the scattered names of the entries themselves.
std::vector<quint32> sortedOrder(const std::vector<SortRecord>& recs) {
    struct Key {
        qint32 typ;
        quint32 pos;
        quint64 prefix; // first 8 key bytes, big-endian, zero-padded
        size_t offset;
        size_t length;
    };
    const size_t n = recs.size();
    size_t total = 0;
    for (const SortRecord& r : recs)
        total += r.length;
    std::vector<unsigned char> keys(total);
    std::vector<Key> order(n);
    size_t offset = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto* src = reinterpret_cast<const unsigned char*>(recs[i].name);
        const size_t len = recs[i].length;
        quint64 prefix = 0;
        for (size_t k = 0; k < len; ++k) {
            const unsigned char c = keyByte(src[k]);
            keys[offset + k] = c;
            // The first byte lands in the top bits, so comparing two integers orders them as
            // comparing the bytes would: "Ab" gives 0x6162000000000000, less than "abc" with
            // 0x6162630000000000.
            if (k < 8)
                prefix |= quint64(c) << (56 - 8 * k);
        }
        order[i] = {recs[i].typ, quint32(i), prefix, offset, len};
        offset += len;
    }
    const unsigned char* base = keys.data();
    std::sort(order.begin(), order.end(), [base](const Key& a, const Key& b) {
        if (a.typ != b.typ)
            return a.typ < b.typ;
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        // Reached only when kind and prefix tie. If one name is the beginning of the other, the
        // shorter goes first.
        const int c = std::memcmp(base + a.offset, base + b.offset, std::min(a.length, b.length));
        return c != 0 ? c < 0 : a.length < b.length;
    });
    std::vector<quint32> result(n);
    for (size_t i = 0; i < n; ++i)
        result[i] = order[i].pos;
    return result;
}

} // namespace

// A result of 0 means equal but for ASCII case, not byte-equal. Bytes compare unsigned and
// lowered: "B.txt" comes after "a.txt" (98 against 97), although its raw byte 66 is the smaller.
int CompareNameKeys(const QByteArray& a, const QByteArray& b) {
    const auto* p = reinterpret_cast<const unsigned char*>(a.constData());
    const auto* q = reinterpret_cast<const unsigned char*>(b.constData());
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == q[i])
            continue;
        const unsigned char x = keyByte(p[i]);
        const unsigned char y = keyByte(q[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Kinds go by their enum value: folders (0), files (1), then hidden files (2).
int CompareItems(const TddItem& item1, const TddItem& item2) {
    if (item1.ddItemTyp != item2.ddItemTyp)
        return item1.ddItemTyp < item2.ddItemTyp ? -1 : 1;
    return CompareNameKeys(item1.ddDatName, item2.ddDatName);
}

TddCollection::TddCollection() {
    IgnoreHourShift = true;
    IgnoreSmallDiff = true;
}

TddItem& TddCollection::Items(int i) {
    Q_ASSERT(i >= 0 && i < Count());
    return m_items[size_t(i)];
}

const TddItem& TddCollection::Items(int i) const {
    Q_ASSERT(i >= 0 && i < Count());
    return m_items[size_t(i)];
}

TddItem& TddCollection::Add() {
    return m_items.emplace_back();
}

// An i equal to Count() appends; any smaller one shifts the entries behind it, so repeated
// insertion near the front of a large catalogue is slow.
TddItem& TddCollection::Insert(int i) {
    Q_ASSERT(i >= 0 && i <= Count());
    return *m_items.emplace(m_items.begin() + i);
}

// Meant for entries not yet lined up with another side: after a comparison, hidden files would
// move behind the others and nameless placeholders to the front of their kind, which takes the
// rows apart.
void TddCollection::Sort() {
    std::vector<SortRecord> recs(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        const QByteArray& name = m_items[i].ddDatName;
        recs[i] = {m_items[i].ddItemTyp, quint32(i), name.constData(), size_t(name.size())};
    }
    // The records point into the names of m_items, so the whole order must be known before the
    // first entry is moved out.
    const std::vector<quint32> order = sortedOrder(recs);
    std::vector<TddItem> sorted;
    sorted.reserve(m_items.size());
    for (quint32 i : order)
        sorted.push_back(std::move(m_items[i]));
    m_items.swap(sorted);
}

bool TddCollection::ScanDir(const QByteArray& path, bool leftSide) {
    Q_ASSERT(Options);
    const QByteArray root =
        QFile::encodeName(leftSide ? Options->aktLinks() : Options->aktRechts());
    const QByteArray relPath = TOptionClass::RelativePath(path, root);
    const bool allowHidden = Options->AllowHidden();

    // First only list, into compact records: the listing runs at the speed of
    // the bare system calls, and the entries are built once, in their place.
    struct Listed {
        // An offset, not a pointer: names may reallocate while the listing still grows it.
        size_t nameOffset;
        qsizetype nameLength;
        bool isDir;
        qint64 size;
        qint64 mtime;
    };
    std::vector<Listed> listed;
    std::vector<char> names;
    ListDirectory(path, [&](const TRawEntry& e) {
        if (e.hidden && !allowHidden)
            return;
        listed.push_back({names.size(), e.nameLength, e.isDir, e.size, e.mtime});
        names.insert(names.end(), e.name, e.name + e.nameLength);
    });

    TLocalTimeConverter times;
    TSizeFormatter sizes;
    const QString folderSize = QStringLiteral("0");
    QByteArray dirWithSep = path;
    if (!endsWithSeparator(dirWithSep))
        dirWithSep += Separator;
    // Appends one full entry. Callers reserve first, so that m_items does not reallocate in
    // between.
    const auto build = [&](const Listed& l) {
        TddItem& item = m_items.emplace_back();
        const char* name = names.data() + l.nameOffset;
        item.ddDatName = QByteArray(name, l.nameLength);
        times.convert(l.mtime, item.ddDatum, item.ddDatForm);
        item.ddRelPath = relPath;
        if (l.isDir) {
            item.ddItemTyp = TVerzeichnis;
            item.ddImageIdx = ImgFolder;
            item.ddSizeForm = folderSize;
            item.ddAllPath = path;
        } else {
            item.ddItemTyp = TDatei;
            item.ddImageIdx = ImgFile;
            item.ddGroesse = l.size;
            item.ddSizeForm = sizes.format(l.size);
            // Joins directory and name in a single allocation; the separator was added above if
            // needed, so "/data" and "/data/" both give "/data/a.txt".
            QByteArray all(dirWithSep.size() + l.nameLength, Qt::Uninitialized);
            std::memcpy(all.data(), dirWithSep.constData(), size_t(dirWithSep.size()));
            std::memcpy(all.data() + dirWithSep.size(), name, size_t(l.nameLength));
            item.ddAllPath = std::move(all);
        }
    };

    // The filter, in listing order. When it fails, the folders listed before
    // the first file are kept as they came, unsorted.
    std::vector<SortRecord> accepted;
    accepted.reserve(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        const Listed& l = listed[i];
        const char* name = names.data() + l.nameOffset;
        try {
            // Folders bypass the filter, which sees the bare name of files only.
            if (!l.isDir && !RegExFilterMatches(QByteArrayView(name, l.nameLength)))
                continue;
        } catch (...) {
            m_items.reserve(m_items.size() + accepted.size());
            for (const SortRecord& r : accepted)
                build(listed[r.index]);
            throw;
        }
        // names no longer grows from here on, so plain pointers into it stay valid for the sort.
        accepted.push_back(
            {l.isDir ? TVerzeichnis : TDatei, quint32(i), name, size_t(l.nameLength)});
    }

    if (!m_items.empty()) {
        // Appending to a filled catalogue: sort everything together.
        m_items.reserve(m_items.size() + accepted.size());
        for (const SortRecord& r : accepted)
            build(listed[r.index]);
        Sort();
        return true;
    }
    // With nothing there before, sorting the light records first lets each entry be built directly
    // in its final place and never moved.
    const std::vector<quint32> order = sortedOrder(accepted);
    m_items.reserve(order.size());
    // Two steps back to the listing: k is a position in accepted, whose index leads to listed. If
    // the filter dropped listed[0], accepted[0].index is 1 or more.
    for (quint32 k : order)
        build(listed[accepted[k].index]);
    return true;
}

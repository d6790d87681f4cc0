// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueText.h"
#include "DirFixture.h"
#include "TestEnv.h"
#include "catalogue/Catalogue.h"

#include <map>
#include <random>

namespace {

// The comparison as the rules read, quadratic, for checking the one walk on
// small inputs: entries of one kind and one name key form a group, the
// groups stand in catalogue order. Within a group byte-equal names pair
// first; where case is ignored, a name differing in case pairs only when it
// is the last one left on both sides; every other name stands alone
// opposite a placeholder. The rows
// of a group follow the smaller name of each row.
void referenceCompare(Catalogue& L, Catalogue& R, NameMatch match) {
    // The kind comes first in the key, so a folder and a file of one name never share a group.
    const auto key = [](const CatalogueEntry& it) {
        QByteArray k = it.name;
        // Only A to Z are folded. The bytes of an umlaut in UTF-8 lie outside that range, so "Ä"
        // and "ä" keep different keys.
        for (char& c : k)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return std::make_pair(int(it.kind), k);
    };
    // The map's order, kind and then folded name, is already the order in which the groups must
    // stand in the result.
    std::map<std::pair<int, QByteArray>,
             std::pair<std::vector<CatalogueEntry>, std::vector<CatalogueEntry>>>
        groups;
    for (const CatalogueEntry& it : L)
        groups[key(it)].first.push_back(it);
    for (const CatalogueEntry& it : R)
        groups[key(it)].second.push_back(it);

    // Stands opposite an entry that has no counterpart. For a file it reads "F:~ y5*" in the short
    // text; a folder's keeps the default colour and icon, "D:~ g0*".
    const auto placeholder = [](int kind) {
        CatalogueEntry p;
        p.kind = EntryKind(kind);
        p.differs = true;
        if (EntryKind(kind) == EntryKind::File) {
            p.color = EntryColor::Placeholder;
            p.icon = 5;
        }
        return p;
    };
    // Works on a copy and marks it as having no counterpart: a file becomes "b4*", while a folder
    // is only checked.
    const auto alone = [](CatalogueEntry f) {
        f.differs = true;
        if (f.kind == EntryKind::File) {
            f.color = EntryColor::Orphan;
            f.icon = 4;
        }
        return f;
    };
    struct Row {
        CatalogueEntry l, r;
        QByteArray order;
    };
    // The groups hold copies of all entries, so both catalogues can be emptied and filled again as
    // the output.
    L.clear();
    R.clear();
    for (auto& [k, sides] : groups) {
        auto& [ls, rs] = sides;
        std::vector<Row> rows;
        // Takes its entries by value, as it changes them and the caller erases the originals right
        // after the call.
        const auto pair = [&](CatalogueEntry a, CatalogueEntry b) {
            // The smaller name places the row: "A.txt" opposite "A.TXT" sorts as "A.TXT".
            const QByteArray order = std::min(a.name, b.name);
            // Paired folders skip the comparison and stay as they came, unchecked whatever their
            // times.
            if (a.kind == EntryKind::File) {
                // The tolerances for one size; another size: the exact
                // times, and the same time is a conflict.
                const int d = a.bytes == b.bytes ? compareFileTimes(a.mtime, b.mtime)
                                                 : (a.mtime > b.mtime) - (a.mtime < b.mtime);
                // For different sizes d is 0 only when the times are exactly the same. Neither
                // side can then be called newer, so both get the same mark.
                if (d == 0 && a.bytes != b.bytes) {
                    for (CatalogueEntry* e : {&a, &b}) {
                        e->color = EntryColor::Conflict;
                        e->icon = 6;
                        e->differs = true;
                    }
                } else if (d == 0) {
                    // Only the kind changes, which the short text shows as "H"; colour and icon
                    // stay, hence "H:x g2". The row keeps its place because the group was formed
                    // before.
                    a.kind = EntryKind::Equal;
                    b.kind = EntryKind::Equal;
                } else {
                    // A negative d means that the left time is the earlier one, so a is older and
                    // b newer.
                    CatalogueEntry& older = d < 0 ? a : b;
                    CatalogueEntry& newer = d < 0 ? b : a;
                    older.color = EntryColor::Older;
                    older.icon = 3;
                    older.differs = true;
                    newer.color = EntryColor::Newer;
                    newer.icon = 2;
                    newer.differs = true;
                }
            }
            rows.push_back({a, b, order});
        };
        // Byte-equal names are taken out first, so that what remains in both lists are the
        // candidates for a pair despite case.
        for (size_t x = 0; x < ls.size(); ++x)
            for (size_t y = 0; y < rs.size(); ++y)
                if (ls[x].name == rs[y].name) {
                    pair(ls[x], rs[y]);
                    // The index steps back because the next entry moves into the freed place. At 0
                    // it wraps round, which is defined for size_t, and the loop's ++x brings it
                    // back to 0.
                    ls.erase(ls.begin() + qsizetype(x--));
                    rs.erase(rs.begin() + qsizetype(y));
                    break;
                }
        // With "a.txt" and "A.txt" against "a.txt" and "A.TXT", the exact pair is gone by now and
        // one name is left on each side, so these two pair. Two left on either side would be
        // ambiguous, and none of them pairs.
        if (match == NameMatch::IgnoreAsciiCase && ls.size() == 1 && rs.size() == 1) {
            pair(ls[0], rs[0]);
        } else {
            for (const CatalogueEntry& a : ls)
                rows.push_back({alone(a), placeholder(k.first), a.name});
            for (const CatalogueEntry& b : rs)
                rows.push_back({placeholder(k.first), alone(b), b.name});
        }
        // As long as a name stands once per side and kind, no two rows of a group tie: equal names
        // on both sides have already become one row. The sort therefore need not be stable.
        std::sort(rows.begin(), rows.end(),
                  [](const Row& a, const Row& b) { return a.order < b.order; });
        // A row adds one entry to each side, which keeps the two catalogues equally long and
        // aligned by index.
        for (const Row& row : rows) {
            L.add() = row.l;
            R.add() = row.r;
        }
    }
}

// Adds times, size, formatted texts and path to the short text, so that two entries swapped
// between rows show up even when name and marks agree.
QString fullText(const Catalogue& c, const CatalogueEntry& it) {
    return entryText(it) + QStringLiteral(" t=%1 s=%2 %3 %4 %5")
                               .arg(it.mtime)
                               .arg(it.bytes)
                               .arg(it.timeText(), it.sizeText(), QString::fromUtf8(c.allPath(it)));
}

QStringList fullTexts(const Catalogue& c) {
    QStringList out;
    for (const CatalogueEntry& it : c)
        out << fullText(c, it);
    return out;
}

} // namespace

// The expected rows are written in the short form of entryText. Most tables build real folders and
// scan them, so they cover what the file system stores as well; the switches and the random rounds
// fill catalogues by hand.
class TestDirCompare : public QObject {
    Q_OBJECT

    // Scans the two folders of a fixture, "L" and "R", and compares them.
    static void scanAndCompare(const DirFixture& fx, Catalogue& l, Catalogue& r,
                               NameMatch match = NameMatch::IgnoreAsciiCase) {
        // Both sides have to be scanned before the comparison, which rewrites the two catalogues
        // in place. A test that passes no match compares with ASCII case ignored.
        l.scan(fx.path("L"), {fx.path("L")});
        r.scan(fx.path("R"), {fx.path("R")});
        compareCatalogues(l, r, match);
    }

    // Whether a list holds names differing only in case, which one folder
    // cannot hold where case is ignored.
    static bool holdsTwins(const QByteArrayList& list) {
        QSet<QByteArray> seen;
        for (const QByteArray& e : list) {
            const int at = e.indexOf('@');
            // Cuts off the kind and the time: "f:A.txt" and "f:a.txt@10" both give "a.txt", so the
            // second one is a twin. A folder "d:X" and a file "f:x" count as twins too, since they
            // would clash in one folder just the same.
            const QByteArray name = e.mid(2, at < 0 ? -1 : at - 2).toLower();
            if (seen.contains(name))
                return true;
            seen.insert(name);
        }
        return false;
    }

    // Entries "d:name" (folder) or "f:name[@seconds]" (file, time offset).
    static void build(const DirFixture& fx, const QByteArray& side, const QByteArrayList& list) {
        // The side's folder is made even for an empty list, so that the scan has something to
        // open.
        fx.dir(side);
        for (const QByteArray& e : list) {
            const int at = e.indexOf('@');
            const QByteArray name = e.mid(2, at < 0 ? -1 : at - 2);
            // "f:c@100" gives the name "c" and a time 100 s after the default; a negative number
            // such as "@-4" gives an earlier one.
            const time_t t = DirFixture::DefaultTime + (at < 0 ? 0 : e.mid(at + 1).toLongLong());
            e.startsWith("d:") ? fx.dir(side + '/' + name, t) : fx.file(side + '/' + name, t);
        }
    }

private slots:

    // The two expected lists of a row are equally long, and entries of the same index stand
    // opposite each other.
    void alignment_data() {
        QTest::addColumn<QByteArrayList>("left");
        QTest::addColumn<QByteArrayList>("right");
        QTest::addColumn<QStringList>("expectedLeft");
        QTest::addColumn<QStringList>("expectedRight");
        QTest::newRow("both empty")
            << QByteArrayList{} << QByteArrayList{} << QStringList{} << QStringList{};
        // What the left side lacks appears there as placeholders of the matching kind, folder
        // before file.
        QTest::newRow("left empty")
            << QByteArrayList{} << QByteArrayList{"d:F", "f:x"} << QStringList{"D:~ g0*", "F:~ y5*"}
            << QStringList{"D:F g0*", "F:x b4*"};
        QTest::newRow("right empty")
            << QByteArrayList{"d:F", "f:x"} << QByteArrayList{} << QStringList{"D:F g0*", "F:x b4*"}
            << QStringList{"D:~ g0*", "F:~ y5*"};
        // The names pair despite case, and the right file, 10 s later, is the newer one.
        QTest::newRow("ASCII case pairs")
            << QByteArrayList{"f:Readme.TXT@0"} << QByteArrayList{"f:readme.txt@10"}
            << QStringList{"F:Readme.TXT r3*"} << QStringList{"F:readme.txt g2*"};
        // Both names stand alone, in byte order: "Ä" is C3 84 and "ä" is C3 A4.
        QTest::newRow("umlaut case does not")
            << QByteArrayList{"f:Äpfel"} << QByteArrayList{"f:äpfel"}
            << QStringList{"F:Äpfel b4*", "F:~ y5*"} << QStringList{"F:~ y5*", "F:äpfel b4*"};
        // The same name does not pair across kinds; the folder's row comes first.
        QTest::newRow("folder x and file x")
            << QByteArrayList{"d:x"} << QByteArrayList{"f:x"} << QStringList{"D:x g0*", "F:~ y5*"}
            << QStringList{"D:~ g0*", "F:x b4*"};
        // The walk has to advance one side at a time, first past "a", then past "b", before "c"
        // meets "c". The left "c" is 100 s later and so the newer one.
        QTest::newRow("a c against b c")
            << QByteArrayList{"f:a", "f:c@100"} << QByteArrayList{"f:b", "f:c"}
            << QStringList{"F:a b4*", "F:~ y5*", "F:c g2*"}
            << QStringList{"F:~ y5*", "F:b b4*", "F:c r3*"};
        // "A" and "a" pair although their times differ by 50 s: a folder's time is not compared,
        // and a paired folder is not checked.
        QTest::newRow("same folders stay unchecked")
            << QByteArrayList{"d:A", "d:c"} << QByteArrayList{"d:a@50", "d:b"}
            << QStringList{"D:A g0", "D:~ g0*", "D:c g0*"}
            << QStringList{"D:a g0", "D:b g0*", "D:~ g0*"};
        // Once the right list has ended, the rest of the left must still come out, each entry
        // opposite a placeholder.
        QTest::newRow("right runs out of files")
            << QByteArrayList{"d:D", "f:a", "f:b", "f:c"} << QByteArrayList{"f:a@8"}
            << QStringList{"D:D g0*", "F:a r3*", "F:b b4*", "F:c b4*"}
            << QStringList{"D:~ g0*", "F:a g2*", "F:~ y5*", "F:~ y5*"};

        // Names differing only in case, where a folder ignores case (though
        // the other holds both). Byte-equal names pair first; a case pair
        // only when each side has just that one left; rows in byte order
        // ("A.TXT" < "A.txt" < "a.txt").
        QTest::newRow("file twins sending: exact pair, twin alone")
            << QByteArrayList{"f:A.txt", "f:a.txt@10"} << QByteArrayList{"f:a.txt"}
            << QStringList{"F:A.txt b4*", "F:a.txt g2*"} << QStringList{"F:~ y5*", "F:a.txt r3*"};
        // The row before with the sides changed over, so that neither side is favoured when twins
        // are sorted out.
        QTest::newRow("file twins receiving: exact pair, twin alone")
            << QByteArrayList{"f:a.txt@10"} << QByteArrayList{"f:A.txt", "f:a.txt"}
            << QStringList{"F:~ y5*", "F:a.txt g2*"} << QStringList{"F:A.txt b4*", "F:a.txt r3*"};
        // "a.txt" finds its equal first, which leaves "A.txt" and "A.TXT" as the only ones of
        // their sides. Their row sorts under "A.TXT", before "a.txt".
        QTest::newRow("exact pair, then the last two pair despite case")
            << QByteArrayList{"f:a.txt", "f:A.txt"} << QByteArrayList{"f:a.txt", "f:A.TXT@10"}
            << QStringList{"F:A.txt r3*", "H:a.txt g2"} << QStringList{"F:A.TXT g2*", "H:a.txt g2"};
        // "A.txt" could go with either name on the right, so it goes with neither, and the three
        // rows follow byte order.
        QTest::newRow("two candidates on one side: none pairs")
            << QByteArrayList{"f:A.txt"} << QByteArrayList{"f:a.txt", "f:A.TXT"}
            << QStringList{"F:~ y5*", "F:A.txt b4*", "F:~ y5*"}
            << QStringList{"F:A.TXT b4*", "F:~ y5*", "F:a.txt b4*"};
        // No names are byte-equal and two are left on each side, so four rows result: "A.TXT",
        // "A.txt", "a.TXT", "a.txt".
        QTest::newRow("two candidates on both sides: none pairs")
            << QByteArrayList{"f:a.TXT", "f:A.txt"} << QByteArrayList{"f:a.txt", "f:A.TXT"}
            << QStringList{"F:~ y5*", "F:A.txt b4*", "F:a.TXT b4*", "F:~ y5*"}
            << QStringList{"F:A.TXT b4*", "F:~ y5*", "F:~ y5*", "F:a.txt b4*"};
        // The undecided group of "b.txt" must not disturb its neighbours: "a" before it stands
        // alone and "c" after it still pairs as equal.
        QTest::newRow("twins among other names")
            << QByteArrayList{"f:c", "f:b.txt", "f:a", "f:B.txt"}
            << QByteArrayList{"f:c", "f:b.TXT"}
            << QStringList{"F:a b4*", "F:B.txt b4*", "F:~ y5*", "F:b.txt b4*", "H:c g2"}
            << QStringList{"F:~ y5*", "F:~ y5*", "F:b.TXT b4*", "F:~ y5*", "H:c g2"};
        // Folders follow the same rule as files: "docs" meets its exact name and stays unchecked
        // despite 50 s, and "Docs" is left alone.
        QTest::newRow("folder twins sending")
            << QByteArrayList{"d:docs", "d:Docs"} << QByteArrayList{"d:docs@50"}
            << QStringList{"D:Docs g0*", "D:docs g0"} << QStringList{"D:~ g0*", "D:docs g0"};
        QTest::newRow("folder twins receiving")
            << QByteArrayList{"d:docs"} << QByteArrayList{"d:docs", "d:Docs"}
            << QStringList{"D:~ g0*", "D:docs g0"} << QStringList{"D:Docs g0*", "D:docs g0"};
        // Twins of different kinds are in different groups, so the folders pair and the files
        // pair, each despite case.
        QTest::newRow("folder and file twins apart")
            << QByteArrayList{"d:X", "f:x"} << QByteArrayList{"d:x", "f:X"}
            << QStringList{"D:X g0", "H:x g2"} << QStringList{"D:x g0", "H:X g2"};
    }

    // Where case is ignored (as the rows with twins above assume).
    void alignment() {
        QFETCH(QByteArrayList, left);
        QFETCH(QByteArrayList, right);
        QFETCH(QStringList, expectedLeft);
        QFETCH(QStringList, expectedRight);
        DirFixture fx;
        // The lists are tested one by one because only names within one folder clash; the same
        // names spread over both sides can be built anywhere.
        if (fx.ignoresCase() && (holdsTwins(left) || holdsTwins(right)))
            QSKIP("names differing only in case cannot stand in one folder here");
        build(fx, "L", left);
        build(fx, "R", right);
        Catalogue l, r;
        scanAndCompare(fx, l, r);
        // Comparing whole lists also checks the number and order of the rows, not just their
        // marks.
        QCOMPARE(catalogueText(l), expectedLeft);
        QCOMPARE(catalogueText(r), expectedRight);
    }

    // Where both folders keep case apart, names pair by their bytes alone:
    // Notes.txt and notes.txt are two files, each opposite a placeholder, in
    // byte order.
    void alignmentKeepingCase_data() {
        QTest::addColumn<QByteArrayList>("left");
        QTest::addColumn<QByteArrayList>("right");
        QTest::addColumn<QStringList>("expectedLeft");
        QTest::addColumn<QStringList>("expectedRight");
        QTest::newRow("names differing in case: two files")
            << QByteArrayList{"f:Notes.txt@10"} << QByteArrayList{"f:notes.txt"}
            << QStringList{"F:Notes.txt b4*", "F:~ y5*"}
            << QStringList{"F:~ y5*", "F:notes.txt b4*"};
        // The same entries as in the table for ignored case, with the same result: an exact pair
        // does not depend on the mode.
        QTest::newRow("exact twin pairs, the other stands alone")
            << QByteArrayList{"f:A.txt", "f:a.txt@10"} << QByteArrayList{"f:a.txt"}
            << QStringList{"F:A.txt b4*", "F:a.txt g2*"} << QStringList{"F:~ y5*", "F:a.txt r3*"};
        // Here the modes part: "A.txt" and "A.TXT", the last two left, pair when case is ignored
        // but get a row each when it is kept.
        QTest::newRow("exact pair, the last two stay apart")
            << QByteArrayList{"f:a.txt", "f:A.txt"} << QByteArrayList{"f:a.txt", "f:A.TXT@10"}
            << QStringList{"F:~ y5*", "F:A.txt b4*", "H:a.txt g2"}
            << QStringList{"F:A.TXT b4*", "F:~ y5*", "H:a.txt g2"};
        QTest::newRow("folders differing in case: two folders")
            << QByteArrayList{"d:Docs"} << QByteArrayList{"d:docs"}
            << QStringList{"D:Docs g0*", "D:~ g0*"} << QStringList{"D:~ g0*", "D:docs g0*"};
        // Within a kind "X" sorts before "x", so the file rows begin with the right side's "X"
        // opposite a placeholder.
        QTest::newRow("folder and file twins apart")
            << QByteArrayList{"d:X", "f:x"} << QByteArrayList{"d:x", "f:X"}
            << QStringList{"D:X g0*", "D:~ g0*", "F:~ y5*", "F:x b4*"}
            << QStringList{"D:~ g0*", "D:x g0*", "F:X b4*", "F:~ y5*"};
        // The order still goes by the folded name, even though pairing goes by bytes: "b" and "c"
        // come before "Same", whose capital S would sort first as a byte.
        QTest::newRow("same names pair as ever")
            << QByteArrayList{"f:Same@10", "f:b"} << QByteArrayList{"f:Same", "f:c"}
            << QStringList{"F:b b4*", "F:~ y5*", "F:Same g2*"}
            << QStringList{"F:~ y5*", "F:c b4*", "F:Same r3*"};
    }

    void alignmentKeepingCase() {
        QFETCH(QByteArrayList, left);
        QFETCH(QByteArrayList, right);
        QFETCH(QStringList, expectedLeft);
        QFETCH(QStringList, expectedRight);
        DirFixture fx;
        if (fx.ignoresCase() && (holdsTwins(left) || holdsTwins(right)))
            QSKIP("names differing only in case cannot stand in one folder here");
        build(fx, "L", left);
        build(fx, "R", right);
        Catalogue l, r;
        // Asking for ExactBytes is the one difference from alignment(); the folders are built and
        // scanned in the same way.
        scanAndCompare(fx, l, r, NameMatch::ExactBytes);
        QCOMPARE(catalogueText(l), expectedLeft);
        QCOMPARE(catalogueText(r), expectedRight);
    }

    // The tolerances are for copies of one content: files of one size. For
    // different sizes the exact times decide, and the same time is a
    // conflict on both sides. The right file is later by seconds (the left
    // one at an even second, as FAT stores it).
    void sizeAndTime_data() {
        QTest::addColumn<bool>("sameSize");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        const QString equal = QStringLiteral("H:x g2"), older = QStringLiteral("F:x r3*"),
                      newer = QStringLiteral("F:x g2*"), conflict = QStringLiteral("F:x c6*");
        // Times are rounded down to even seconds first: 3 s becomes 2 and is still equal, 3599 s
        // becomes 3598 and misses the hour, 3601 s becomes 3600 and meets it.
        const struct {
            int seconds;
            bool sameSizeEqual; // within the tolerances
        } rows[] = {{0, true},     {1, true},    {2, true},   {3, true},
                    {3599, false}, {3600, true}, {3601, true}};
        for (const auto& row : rows) {
            QTest::addRow("same size, %d s", row.seconds)
                << true << row.seconds << (row.sameSizeEqual ? equal : older)
                << (row.sameSizeEqual ? equal : newer);
            // With another size no tolerance applies: 1 s, and 3600 s too, make the right file
            // newer, and only 0 s is a conflict.
            QTest::addRow("other size, %d s", row.seconds)
                << false << row.seconds << (row.seconds == 0 ? conflict : older)
                << (row.seconds == 0 ? conflict : newer);
        }
        // The loop only covers a right file that is later, so this row turns the direction round.
        QTest::newRow("other size, left later by 1 s") << false << -1 << newer << older;
    }

    void sizeAndTime() {
        QFETCH(bool, sameSize);
        QFETCH(int, seconds);
        QFETCH(QString, left);
        QFETCH(QString, right);
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.file("L/x", DirFixture::DefaultTime, 10);
        // The left file has 10 bytes, so 28 makes the sizes differ while the names still pair.
        fx.file("R/x", DirFixture::DefaultTime + seconds, sameSize ? 10 : 28);
        Catalogue l, r;
        scanAndCompare(fx, l, r);
        QCOMPARE(catalogueText(l), QStringList{left});
        QCOMPARE(catalogueText(r), QStringList{right});
    }

    // Where both times carry a fraction of a second, they are compared as
    // exactly as the coarser of the two was stored (100 ns on NTFS and SMB,
    // 10 ms on exFAT), not within two seconds: an edit a moment after a
    // backup is newer. Where either is a whole second (FAT, exFAT through
    // FUSE, sshfs), the two-second tolerance stays. The left file is at
    // DefaultTime + 0.123456789 s.
    void fineTimes_data() {
        QTest::addColumn<bool>("sameSize");
        QTest::addColumn<qint64>("rightSeconds"); // after DefaultTime
        QTest::addColumn<long>("rightNs");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        const QString equal = QStringLiteral("H:x g2"), older = QStringLiteral("F:x r3*"),
                      newer = QStringLiteral("F:x g2*"), conflict = QStringLiteral("F:x c6*");
        // The two texts of a row are the left file's result for equal and for different sizes. A
        // right fraction of .130000000 against .123456789 is 6.5 ms off, within a step of 10 ms,
        // and counts as the same time; 1 ns decides where both are kept to the nanosecond.
        const struct {
            const char* name;
            qint64 seconds;
            long ns;
            QString sameSize, otherSize;
        } rows[] = {
            {"the very same time", 0, 123456789, equal, conflict},
            {"0.6 s later", 0, 723456789, older, older},
            {"1.9 s later", 1, 923456789, older, older},
#ifdef Q_OS_WIN
            // The finest step NTFS keeps: 1 ns less is the very same time there.
            {"100 ns earlier", 0, 123456689, newer, newer},
#else
            {"1 ns earlier", 0, 123456788, newer, newer},
#endif
            {"0.6 s earlier", -1, 523456789, newer, newer},
            {"kept in 100 ns steps (NTFS, SMB)", 0, 123456700, equal, conflict},
            {"kept in 10 ms steps (exFAT)", 0, 120000000, equal, conflict},
            {"kept in 10 ms steps, 0.6 s later", 0, 720000000, older, older},
            {"rounded to 10 ms", 0, 130000000, equal, conflict},
            {"an hour later, to the nanosecond", 3600, 123456789, equal, older},
            {"an hour and 0.6 s later", 3600, 723456789, older, older},
            {"whole second, 1 s earlier (FAT)", -1, 0, equal, newer},
            {"whole second, same second", 0, 0, equal, conflict},
            {"whole second, 2 s later", 2, 0, equal, older},
            {"whole second, 4 s later", 4, 0, older, older},
        };
        for (const auto& row : rows) {
            // The right side's text follows from the left's: older and newer change places, while
            // equal and conflict are the same on both sides.
            QTest::addRow("same size, %s", row.name)
                << true << row.seconds << row.ns << row.sameSize
                << (row.sameSize == older   ? newer
                    : row.sameSize == newer ? older
                                            : row.sameSize);
            QTest::addRow("other size, %s", row.name)
                << false << row.seconds << row.ns << row.otherSize
                << (row.otherSize == older   ? newer
                    : row.otherSize == newer ? older
                                             : row.otherSize);
        }
    }

    void fineTimes() {
        QFETCH(bool, sameSize);
        QFETCH(qint64, rightSeconds);
        QFETCH(long, rightNs);
        QFETCH(QString, left);
        QFETCH(QString, right);
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.file("L/x", DirFixture::DefaultTime, 10, 123456789);
        // Seconds and fraction add up, also before the default time: -1 s with .523456789 is
        // 0.476543211 s before it, which is 0.6 s before the left file's .123456789.
        fx.file("R/x", time_t(DirFixture::DefaultTime + rightSeconds), sameSize ? 10 : 28, rightNs);
        Catalogue l, r;
        scanAndCompare(fx, l, r);
        QCOMPARE(catalogueText(l), QStringList{left});
        QCOMPARE(catalogueText(r), QStringList{right});
    }

    void tolerance_data() {
        QTest::addColumn<int>("seconds"); // right newer by this much
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("0") << 0 << "H:x g2"
                           << "H:x g2";
        // The default time is even, so a second later still rounds down to the same value.
        QTest::newRow("1 (same even second)") << 1 << "H:x g2"
                                              << "H:x g2";
        QTest::newRow("2") << 2 << "H:x g2"
                           << "H:x g2";
        QTest::newRow("4") << 4 << "F:x r3*"
                           << "F:x g2*";
        // With 3602 below it shows that the hour is not widened by the two seconds: after
        // rounding, only 3600 itself is tolerated.
        QTest::newRow("3598") << 3598 << "F:x r3*"
                              << "F:x g2*";
        QTest::newRow("3600") << 3600 << "H:x g2"
                              << "H:x g2";
        QTest::newRow("3602") << 3602 << "F:x r3*"
                              << "F:x g2*";
        // Negative values make the left file the later one, so the marks change sides, while the
        // tolerance of an hour holds in this direction as well.
        QTest::newRow("-4 (left newer)") << -4 << "F:x g2*"
                                         << "F:x r3*";
        QTest::newRow("-3600") << -3600 << "H:x g2"
                               << "H:x g2";
        QTest::newRow("a day") << 86400 << "F:x r3*"
                               << "F:x g2*";
    }

    void tolerance() {
        QFETCH(int, seconds);
        QFETCH(QString, left);
        QFETCH(QString, right);
        DirFixture fx;
        build(fx, "L", {"f:x"});
        // A negative number ends up as "f:x@-4", which build() reads with its sign.
        build(fx, "R", {"f:x@" + QByteArray::number(seconds)});
        Catalogue l, r;
        scanAndCompare(fx, l, r);
        // A list of one text also proves that the two files share one row; unpaired they would
        // give two.
        QCOMPARE(catalogueText(l), QStringList{left});
        QCOMPARE(catalogueText(r), QStringList{right});
    }

    void compareFileTimes_data() {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<int>("expected");
        const qint64 t = DirFixture::DefaultTime; // even
        // The rows give a, b and the sign expected: -1 when a is older, 1 when it is newer. Times
        // before 1970 check the direction of rounding: -3 must become -4, which is 4 from 0 and so
        // older; cut towards zero it would be -2 and count as equal.
        const struct {
            const char* name;
            qint64 a, b;
            int r;
        } rows[] = {
            {"equal", t, t, 0},
            {"odd second rounds down", t, t + 3, 0},
            {"4 apart", t, t + 4, -1},
            {"4 apart, newer first", t + 4, t, 1},
            {"3598 apart", t, t + 3598, -1},
            {"3599 rounds to 3598", t, t + 3599, -1},
            {"3600 apart", t, t + 3600, 0},
            {"3601 rounds to 3600", t + 1, t + 3601, 0},
            {"3602 apart", t, t + 3602, -1},
            {"two hours apart", t, t + 7200, -1},
            {"before 1970 rounds down too", -3, 1, -1},
            {"around 0", -1, 1, 0},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << row.a << row.b << row.r;
    }

    void compareFileTimes() {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(int, expected);
        // The leading colons are needed: inside the class the plain name means this test slot,
        // which hides the function.
        QCOMPARE(::compareFileTimes(a, b), expected);
    }

    // Times are compared on one clock: a change of daylight-saving time
    // between two files moves their local times, not their distance.
    void daylightSavingChange_data() {
        QTest::addColumn<QDateTime>("leftUtc");
        QTest::addColumn<int>("rightLater"); // seconds
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("texts");
        // All times are given in UTC, so the rows themselves do not depend on the zone the test
        // sets.
        const auto utc = [](int mo, int d, int h, int mi) {
            return QDateTime(QDate(2026, mo, d), QTime(h, mi), Qt::UTC);
        };
        // Clocks go back at 01:00 UTC: 02:30 summer time, 03:30 winter time.
        QTest::newRow("autumn, two hours apart: offered")
            << utc(10, 25, 0, 30) << 7200 << QStringList{"F:x r3*", "F:x g2*"}
            << QStringList{"25.10.2026 02:30", "25.10.2026 03:30"};
        // Both 02:30 on the wall, an hour apart: the tolerance of one hour.
        QTest::newRow("autumn, one hour apart: equal")
            << utc(10, 25, 0, 30) << 3600 << QStringList{"H:x g2", "H:x g2"}
            << QStringList{"25.10.2026 02:30", "25.10.2026 02:30"};
        // Clocks go forward at 01:00 UTC: 01:30 winter time, 03:30 summer time.
        QTest::newRow("spring, one hour apart: equal")
            << utc(3, 29, 0, 30) << 3600 << QStringList{"H:x g2", "H:x g2"}
            << QStringList{"29.03.2026 01:30", "29.03.2026 03:30"};
        // 00:30 UTC is 01:30 in winter time, and two hours later, 02:30 UTC, is 04:30 in summer
        // time. The clocks show three hours, but the real distance of two decides.
        QTest::newRow("spring, two hours apart: offered")
            << utc(3, 29, 0, 30) << 7200 << QStringList{"F:x r3*", "F:x g2*"}
            << QStringList{"29.03.2026 01:30", "29.03.2026 04:30"};
    }

    void daylightSavingChange() {
#ifdef Q_OS_WIN
        QSKIP("the zone named in TZ: POSIX; Windows' C library knows no zone names");
#endif
        QFETCH(QDateTime, leftUtc);
        QFETCH(int, rightLater);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, texts);
        const QByteArray oldTz = qgetenv("TZ");
        // qgetenv gives an empty value both for an unset and for an empty variable, so this is
        // what tells restore whether to set TZ again or remove it.
        const bool hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Berlin");
        // The C library takes up the changed TZ with this call, which is why restore makes it as
        // well.
        tzset();
        // QCOMPARE returns from the function when it fails; the guard puts the zone back on that
        // way out too, so that later tests do not run in Berlin time.
        const auto restore = qScopeGuard([&] {
            hadTz ? qputenv("TZ", oldTz) : qunsetenv("TZ");
            tzset();
        });
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        const time_t t = time_t(leftUtc.toSecsSinceEpoch());
        fx.file("L/x", t);
        fx.file("R/x", t + rightLater);
        Catalogue l, r;
        scanAndCompare(fx, l, r);
        QCOMPARE(catalogueText(l) + catalogueText(r), expected);
        // The outer parentheses keep the macro from taking the comma between the two texts as one
        // between its arguments.
        QCOMPARE((QStringList{l.at(0).timeText(), r.at(0).timeText()}), texts);
        // The stored times must stay plain seconds since 1970, untouched by the zone; only their
        // texts are local.
        QCOMPARE(l.at(0).mtime, qint64(t));
        QCOMPARE(r.at(0).mtime, qint64(t + rightLater));
    }

    void toleranceSwitches_data() {
        QTest::addColumn<bool>("hourShift");
        QTest::addColumn<bool>("smallDiff");
        QTest::addColumn<qint64>("apart");
        QTest::addColumn<int>("expected");
        QTest::newRow("hour, tolerated") << true << false << qint64(3600) << 0;
        // The other tolerance is switched on here, which shows that it does not stand in for the
        // missing one.
        QTest::newRow("hour, not tolerated") << false << true << qint64(3600) << -1;
        QTest::newRow("2 s, tolerated") << false << true << qint64(2) << 0;
        QTest::newRow("2 s, not tolerated") << true << false << qint64(2) << -1;
    }

    // Each tolerance is a switch of its own, for times and for catalogues.
    void toleranceSwitches() {
        QFETCH(bool, hourShift);
        QFETCH(bool, smallDiff);
        QFETCH(qint64, apart);
        QFETCH(int, expected);
        const TimeRules rules{hourShift, smallDiff};
        const qint64 a = DirFixture::DefaultTime;
        QCOMPARE(::compareFileTimes(a, a + apart, rules), expected);
        Catalogue l, r;
        // The entries are set up without files. Neither sets a size, so the sizes agree and the
        // tolerances apply.
        for (Catalogue* side : {&l, &r}) {
            CatalogueEntry& e = side->add();
            e.kind = EntryKind::File;
            e.name = "x";
            e.mtime = side == &l ? a : a + apart;
        }
        compareCatalogues(l, r, NameMatch::ExactBytes, rules);
        // The catalogue has to agree with the plain function: the pair is Equal exactly when 0 was
        // expected, and -1 asks for any other kind.
        QCOMPARE(l.at(0).kind == EntryKind::Equal, expected == 0);
    }

    void oneWalkMatchesTheRules() {
        // Small random catalogues with clashing keys, kinds and near times;
        // a name stands once per kind on a side, as in a folder.
        std::mt19937 rng(20240229);
        // "ab" comes in all four spellings, so that a side can hold several candidates for one
        // name; the last bytes are "Ä" and "ä" in UTF-8, which must not pair.
        const QByteArrayList pool = {"a",  "A",  "b",        "B",        "ab", "aB",
                                     "Ab", "AB", "\xc3\x84", "\xc3\xa4", "z",  "a0"};
        // The distances lie on and next to both tolerances, so that rounding and limits are met
        // often.
        const qint64 times[] = {0, 1, 2, 4, 3598, 3600, 3601, 3602, 100};
        for (int round = 0; round < 3000; ++round) {
            Catalogue sides[2];
            for (Catalogue& side : sides) {
                QSet<QByteArray> taken;
                const int n = int(rng() % 8);
                for (int k = 0; k < n; ++k) {
                    const EntryKind kind = rng() % 3 == 0 ? EntryKind::Folder : EntryKind::File;
                    const QByteArray name = pool[int(rng() % pool.size())];
                    // Kind and name together must be new on this side, so a folder "a" and a file
                    // "a" may stand side by side. A clash is skipped, which can leave fewer than n
                    // entries.
                    const QByteArray entry = QByteArray::number(int(kind)) + name;
                    if (taken.contains(entry))
                        continue;
                    taken.insert(entry);
                    CatalogueEntry& it = side.add();
                    it.kind = kind;
                    it.icon = kind == EntryKind::File ? 2 : 0;
                    it.name = name;
                    it.mtime = DirFixture::DefaultTime + times[rng() % std::size(times)];
                    // The size also steers the comparison: files with the same k use the
                    // tolerances, others the exact times, so conflicts occur too.
                    it.bytes = k; // which entry went where
                }
                // The reference orders its groups itself, but the walk under test relies on both
                // sides being in catalogue order.
                side.sort();
            }
            const NameMatch match = round % 2 ? NameMatch::IgnoreAsciiCase : NameMatch::ExactBytes;
            // Copies have to be taken before either comparison runs, since both replace the
            // contents of the catalogues they are given.
            Catalogue refL = sides[0], refR = sides[1];
            referenceCompare(refL, refR, match);
            compareCatalogues(sides[0], sides[1], match);
            // The lists are compared in full, so a wrong order or a missing placeholder fails as
            // well as a wrong mark.
            QCOMPARE(fullTexts(sides[0]), fullTexts(refL));
            QCOMPARE(fullTexts(sides[1]), fullTexts(refR));
        }
    }

    void sortMatchesCompareItems() {
        std::mt19937 rng(7);
        // The length is given for the name with a zero byte, which would otherwise end after "a".
        // The empty name is there as the shortest case.
        const QByteArrayList pool = {"",       "a",        "A",        "ab", "aB",
                                     "b",      "\xc3\x84", "\xc3\xa4", "~",  QByteArray("a\0b", 3),
                                     "file10", "file9",    "Z"};
        for (int round = 0; round < 500; ++round) {
            Catalogue c;
            const int n = int(rng() % 20);
            for (int k = 0; k < n; ++k) {
                CatalogueEntry& it = c.add();
                it.kind = rng() % 2 ? EntryKind::Folder : EntryKind::File;
                // Joining two picks yields names that begin alike, repeated names and, from two
                // empty picks, an empty one.
                it.name = pool[int(rng() % pool.size())] + pool[int(rng() % pool.size())];
            }
            c.sort();
            // Kind, key, then the bytes: only byte-equal names may tie.
            for (int k = 1; k < c.count(); ++k) {
                const CatalogueEntry& a = c.at(k - 1);
                const CatalogueEntry& b = c.at(k);
                // Looking at neighbours is enough for the whole order. Ties are allowed here
                // because the pool can give the same name twice.
                QVERIFY(compareEntries(a, b) <= 0);
                // Names with equal keys, such as "A" and "a", still need a fixed order, or the
                // rows of twins would depend on the order of adding.
                if (a.kind == b.kind && compareNameKeys(a.name, b.name) == 0)
                    QVERIFY(a.name <= b.name);
            }
        }
    }
};

OVN_TEST_MAIN_CORE(TestDirCompare)
#include "tst_dircompare.moc"

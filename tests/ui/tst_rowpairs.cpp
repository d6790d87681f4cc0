// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestEnv.h"
#include "catalogue/Catalogue.h"
#include "session/RowPairTree.h"
#include "ui/SideTreeModel.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <random>

// The row pairs built from two aligned catalogues, and what the models make
// of them, without a window.
class TestRowPairs : public QObject {
    Q_OBJECT

    // 1 January 2020, 00:00 local time.
    static qint64 newYear() { return QDateTime(QDate(2020, 1, 1), QTime(0, 0)).toSecsSinceEpoch(); }

    // Appends one entry. Calling it in turn for left and right keeps the two catalogues aligned by
    // index; an empty name makes a placeholder, for a file or folder that the side lacks.
    static void addEntry(Catalogue& catalogue, EntryKind kind, const QByteArray& name) {
        CatalogueEntry& item = catalogue.add();
        item.kind = kind;
        item.name = name;
        if (!name.isEmpty()) // else a placeholder
            item.mtime = newYear();
    }

private slots:
    void filesNeverHaveChildrenFoldersMay_data() {
        QTest::addColumn<QByteArray>("kinds"); // d folder, f file, in row order
        QTest::newRow("folders first") << QByteArray("ddfff");
        QTest::newRow("only files") << QByteArray("fff");
        QTest::newRow("a folder after files") << QByteArray("fdfdf");
    }

    void filesNeverHaveChildrenFoldersMay() {
        QFETCH(QByteArray, kinds);
        Catalogue left, right;
        for (int i = 0; i < kinds.size(); ++i) {
            const EntryKind kind = kinds[i] == 'd' ? EntryKind::Folder : EntryKind::File;
            addEntry(left, kind, "n" + QByteArray::number(i));
            // The right side gets placeholders only, but of the same kind, so each row exists on
            // the left alone.
            addEntry(right, kind, {});
        }
        RowPairTree rows;
        // rows is the models' parent and deletes them when it goes.
        PerSide<SideTreeModel*> models{{new SideTreeModel(&rows, Side::Left, &rows),
                                        new SideTreeModel(&rows, Side::Right, &rows)}};
        // The tester follows the model's signals from here on, so it has to exist before the rows
        // are added.
        QAbstractItemModelTester tester(models[Side::Left]);
        rows.addRows(rows.root(), left, right);
        for (Side side : {Side::Left, Side::Right}) {
            SideTreeModel* model = models[side];
            QCOMPARE(model->rowCount(), kinds.size());
            for (int i = 0; i < kinds.size(); ++i) {
                const bool never = model->flags(model->index(i, 0)) & Qt::ItemNeverHasChildren;
                // A folder must never be promised childless; a file may go unmarked.
                if (kinds[i] == 'd')
                    QVERIFY2(!never, qPrintable(QString::number(i)));
            }
        }
        // Sorted catalogues mark every file.
        if (!kinds.contains("fd")) {
            // No "fd" means that no folder comes right after a file, so all folders precede the
            // files, as in "ddfff". For "fdfdf" only the check above applies.
            SideTreeModel* model = models[Side::Left];
            for (int i = 0; i < kinds.size(); ++i)
                QCOMPARE(bool(model->flags(model->index(i, 0)) & Qt::ItemNeverHasChildren),
                         kinds[i] == 'f');
        }
    }

    void pathsFollowFromThePlaceInTheTree() {
        RowPairTree rows;
        // One root has a trailing slash and the other has none; the paths below must come out with
        // a single slash either way.
        rows.setRootPaths("/data/l", "/data/r/");
        {
            // The catalogues end with this block while the rows live on, so the rows must not
            // depend on them.
            Catalogue left, right;
            addEntry(left, EntryKind::Folder, "Sub");
            // Paired with "Sub" though spelled differently; each side's path has to use its own
            // spelling.
            addEntry(right, EntryKind::Folder, "sub");
            addEntry(left, EntryKind::Folder, "Only");
            addEntry(right, EntryKind::Folder, {});
            addEntry(left, EntryKind::File, "a.txt");
            addEntry(right, EntryKind::File, "a.txt");
            addEntry(left, EntryKind::File, "equal");
            addEntry(right, EntryKind::File, "equal");
            // Index 3 is the fourth pair, "equal".
            left.at(3).kind = right.at(3).kind = EntryKind::Equal;
            rows.addRows(rows.root(), left, right);
        }
        const auto& top = rows.root()->children;
        QCOMPARE(top.size(), size_t(3)); // the equal file gets no row
        RowPair* sub = top[0].get();
        RowPair* only = top[1].get();
        RowPair* file = top[2].get();
        // For a folder row allPath gives the folder it lies in, without a trailing slash, while
        // for a file row it includes the file's name. folderPath gives the folder itself and ends
        // in a slash.
        QCOMPARE(rows.allPath(sub, Side::Left), QByteArray("/data/l"));
        QCOMPARE(rows.folderPath(sub, Side::Left), QByteArray("/data/l/Sub/"));
        QCOMPARE(rows.folderPath(sub, Side::Right), QByteArray("/data/r/sub/"));
        // On the side where the folder is missing, both paths are empty instead of pointing to a
        // place that does not exist.
        QVERIFY(rows.allPath(only, Side::Right).isEmpty());
        QVERIFY(rows.folderPath(only, Side::Right).isEmpty());
        QCOMPARE(rows.allPath(file, Side::Left), QByteArray("/data/l/a.txt"));
        QCOMPARE(rows.allPath(file, Side::Right), QByteArray("/data/r/a.txt"));
        // The texts a row shows follow from its data; a placeholder shows none.
        QCOMPARE(file->entry[Side::Right].timeText(), QStringLiteral("01.01.2020 00:00"));
        QCOMPARE(sub->entry[Side::Left].sizeText(), QString()); // a folder row has no size text
        QCOMPARE(only->entry[Side::Right].timeText(), QString());
        QCOMPARE(only->entry[Side::Right].sizeText(), QString());

        // One level down, below a folder present on both sides and below one
        // present on the left only.
        for (RowPair* folder : {sub, only}) {
            Catalogue left, right;
            const bool both = folder == sub;
            addEntry(left, EntryKind::File, "deep.txt");
            addEntry(right, EntryKind::File, both ? QByteArray("deep.txt") : QByteArray());
            // Rows can be added below any folder row, not just the root; the paths of the new rows
            // build on that folder.
            rows.addRows(folder, left, right);
        }
        RowPair* deep = sub->children[0].get();
        QCOMPARE(rows.allPath(deep, Side::Left), QByteArray("/data/l/Sub/deep.txt"));
        QCOMPARE(rows.allPath(deep, Side::Right), QByteArray("/data/r/sub/deep.txt"));
        RowPair* lonely = only->children[0].get();
        QCOMPARE(rows.allPath(lonely, Side::Left), QByteArray("/data/l/Only/deep.txt"));
        // Neither the file nor its folder exists on the right, so there is no path to give.
        QVERIFY(rows.allPath(lonely, Side::Right).isEmpty());
        QVERIFY(rows.dirPath(lonely, Side::Right).isEmpty());
    }

    // The rows built straight from the comparison's walk are the rows of the
    // aligned catalogues: same order, data and expand buttons, no equal files.
    void comparedRowsAreTheAlignedOnes() {
        // The fixed seed gives the same catalogues on each run, so a failing round can be
        // repeated.
        std::mt19937 rng(20240301);
        // Several names differ only in ASCII case, so the two ways of matching pair them
        // differently. One name lies outside ASCII.
        const QByteArrayList pool = {"a", "A", "b", "B", "ab", "aB", "Ab", "\xc3\x84", "z"};
        // Seconds added to the new year: pairs come out with equal times, a few seconds apart, or
        // up to an hour apart.
        const qint64 times[] = {0, 2, 4, 3600, 100};
        // Turns each row into one line of text with the data of both sides, so that a failing
        // comparison points to the first row that differs.
        const auto describe = [](const RowPairTree& rows) {
            QStringList out;
            for (const auto& pair : rows.root()->children) {
                QString line = QString::number(pair->row);
                for (Side side : {Side::Left, Side::Right}) {
                    const RowData& entry = pair->entry[side];
                    line += QStringLiteral(" | %1 %2 c%3 i%4 %5 t%6 s%7 h%8")
                                .arg(int(entry.kind))
                                .arg(QString::fromUtf8(entry.name))
                                .arg(int(entry.color))
                                .arg(entry.icon)
                                .arg(entry.differs)
                                .arg(entry.mtime)
                                .arg(entry.bytes)
                                .arg(pair->hasChildren[side]);
                }
                out << line;
            }
            return out << QStringLiteral("first file row %1").arg(rows.root()->firstFileRow);
        };
        for (int round = 0; round < 2000; ++round) {
            Catalogue sides[2];
            for (Catalogue& side : sides) {
                QSet<QByteArray> taken;
                // From 0 to 7 entries, so empty catalogues and rows on one side only occur too.
                const int n = int(rng() % 8);
                for (int k = 0; k < n; ++k) {
                    const EntryKind kind = rng() % 3 == 0 ? EntryKind::Folder : EntryKind::File;
                    const QByteArray name = pool[int(rng() % pool.size())];
                    // A catalogue may hold a folder and a file of the same name, or "a" beside
                    // "A", but not the same kind and name twice. Duplicates are skipped, so it can
                    // end up shorter than n.
                    if (taken.contains(QByteArray::number(int(kind)) + name))
                        continue;
                    taken.insert(QByteArray::number(int(kind)) + name);
                    CatalogueEntry& it = side.add();
                    it.kind = kind;
                    it.icon = kind == EntryKind::File ? ImgFile : ImgFolder;
                    it.name = name;
                    it.mtime = newYear() + times[rng() % std::size(times)];
                    // File sizes follow the order of drawing, from 1 to 7, so files of the same
                    // name often differ in size.
                    it.bytes = kind == EntryKind::File ? k + 1 : 0;
                }
                side.sort();
            }
            // Odd rounds ignore ASCII case, even rounds compare the exact bytes.
            const NameMatch match = round % 2 ? NameMatch::IgnoreAsciiCase : NameMatch::ExactBytes;
            // compareCatalogues aligns its arguments in place, so it works on copies; the direct
            // way needs the sorted originals without placeholders.
            Catalogue left = sides[0], right = sides[1];
            RowPairTree aligned, direct;
            compareCatalogues(left, right, match);
            aligned.addRows(aligned.root(), left, right);
            direct.addComparedRows(direct.root(), sides[0], sides[1], match, TimeRules());
            QCOMPARE(describe(direct), describe(aligned));
        }
    }

    // Twice: the second time in the memory the first rows left behind.
    void aLargeFolderKeepsItsOrder() {
        // Folders throughout, equal files (no row) scattered between them.
        constexpr int Count = 40000;
        Catalogue left, right;
        for (int i = 0; i < Count; ++i) {
            // Folders are 7, 1007, 2007 and so on up to 39007, 40 in all, with files between them.
            const bool folder = i % 1000 == 7;
            const QByteArray name = QByteArray::number(i);
            addEntry(left, folder ? EntryKind::Folder : EntryKind::File, name);
            // For every third number the right side is a placeholder.
            addEntry(right, folder ? EntryKind::Folder : EntryKind::File,
                     i % 3 ? name : QByteArray());
            // Folder numbers end in 7 and are no multiples of 5, so 8000 pairs are marked equal
            // and 32,000 rows remain.
            if (i % 5 == 0 && !folder)
                left.at(i).kind = right.at(i).kind = EntryKind::Equal;
        }
        RowPairTree rows;
        PerSide<SideTreeModel*> models{{new SideTreeModel(&rows, Side::Left, &rows),
                                        new SideTreeModel(&rows, Side::Right, &rows)}};
        QAbstractItemModelTester tester(models[Side::Right]);
        for (int round = 0; round < 2; ++round) {
            if (round == 1)
                rows.clear();
            // addRows takes the names over.
            Catalogue l = left, r = right;
            rows.addRows(rows.root(), l, r);
            const auto& c = rows.root()->children;
            // Row number the next visible pair must have; equal files do not advance it.
            int expected = 0;
            int lastFolderRow = -1;
            for (int i = 0; i < Count; ++i) {
                const bool folder = i % 1000 == 7;
                if (i % 5 == 0 && !folder)
                    continue;
                // Checked before the access, so that missing rows fail the test instead of reading
                // past the end.
                QVERIFY(size_t(expected) < c.size());
                RowPair* pair = c[size_t(expected)].get();
                QCOMPARE(pair->row, expected);
                QCOMPARE(pair->parent, rows.root());
                QCOMPARE(pair->entry[Side::Left].name, QByteArray::number(i));
                QCOMPARE(pair->entry[Side::Right].name.isEmpty(), i % 3 == 0);
                // The flag set below in round one would show up here in round two if reused memory
                // kept its old contents.
                QVERIFY(!pair->selected[Side::Left] && !pair->selected[Side::Right]);
                QCOMPARE(pair->hasChildren[Side::Left], folder);
                pair->selected[Side::Left] = true; // must not reach the next round
                if (folder)
                    lastFolderRow = expected;
                ++expected;
            }
            QCOMPARE(c.size(), size_t(expected));
            // The last folder, 39007, has 7802 equal files before it, so it stands in row 31,205
            // and the first file row is 31,206. Files above that row do not count, since folders
            // still follow them.
            QCOMPARE(rows.root()->firstFileRow, lastFolderRow + 1);
        }
    }
};

OVN_TEST_MAIN_GUI(TestRowPairs)
#include "tst_rowpairs.moc"

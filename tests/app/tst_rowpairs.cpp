/*
 * Builds a left and a right catalogue in step, hands them to RowPairTree::addRows and checks the
 * rows, paths and item flags that result. The entries at one index on both sides form a pair; a
 * side that lacks the entry holds a placeholder with no name. Where models are tested they are
 * created before the rows are added, so that they and the model tester see the insertion. The rows
 * outlive the catalogues in some tests, which shows that the tree keeps what it needs.
 */
#include "TestEnv.h"
#include "app/RowPairTree.h"
#include "app/ui/SideTreeModel.h"
#include "catalogue/Catalogue.h"

#include <QAbstractItemModelTester>

// The row pairs built from two aligned catalogues, and what the models make
// of them, without a window.
class TestRowPairs : public QObject {
    Q_OBJECT

    static void entry(Catalogue& coll, EntryKind typ, const QByteArray& dir,
                      const QByteArray& name) {
        // Appends one entry, so a test must call this once per side for each row to keep the
        // indexes level.
        CatalogueEntry& item = coll.add();
        item.kind = typ;
        item.name = name;
        // A file carries its full path, a folder just that of its parent: below "/l", file "n3"
        // gets "/l/n3" and folder "n0" gets "/l".
        item.path = typ == EntryKind::File && !name.isEmpty() ? dir + '/' + name : dir;
        item.timeText = QStringLiteral("01.01.2020 00:00");
        item.sizeText = QStringLiteral("0");
        if (name.isEmpty())
            item.path.clear(); // a placeholder
    }

private slots:
    void filesNeverHaveChildrenFoldersMay_data() {
        QTest::addColumn<QByteArray>("kinds"); // d folder, f file, in row order
        QTest::newRow("folders first") << QByteArray("ddfff");
        QTest::newRow("only files") << QByteArray("fff");
        // Here folders stand between files, so the rows cannot be split into a folder part and a
        // file part.
        QTest::newRow("a folder after files") << QByteArray("fdfdf");
    }

    void filesNeverHaveChildrenFoldersMay() {
        QFETCH(QByteArray, kinds);
        Catalogue left, right;
        for (int i = 0; i < kinds.size(); ++i) {
            const EntryKind typ = kinds[i] == 'd' ? EntryKind::Folder : EntryKind::File;
            entry(left, typ, "/l", "n" + QByteArray::number(i));
            // The right side gets placeholders, yet its model is checked too: a folder's row must
            // stay expandable on the side that lacks it.
            entry(right, typ, "/r", {});
        }
        RowPairTree rows;
        // The models are children of rows and are deleted with it.
        PerSide<SideTreeModel*> models{{new SideTreeModel(&rows, Side::Left, &rows),
                                        new SideTreeModel(&rows, Side::Right, &rows)}};
        // Attached ahead of addRows, because the tester checks a model's signals as they come. It
        // is declared last and so goes before the model it watches.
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
            // "fd" means a folder right after a file. "ddfff" and "fff" do not contain it, so the
            // flag is compared exactly for them; "fdfdf" is left out.
            SideTreeModel* model = models[Side::Left];
            for (int i = 0; i < kinds.size(); ++i)
                QCOMPARE(bool(model->flags(model->index(i, 0)) & Qt::ItemNeverHasChildren),
                         kinds[i] == 'f');
        }
    }

    void pathsFollowFromThePlaceInTheTree() {
        RowPairTree rows;
        // One root comes without a closing slash and one with it; the paths below must come out
        // alike.
        rows.setRootPaths("/data/l", "/data/r/");
        {
            Catalogue left, right;
            entry(left, EntryKind::Folder, "/data/l", "Sub");
            // "Sub" and "sub" form one pair because they share index 0, and each side keeps its
            // own spelling.
            entry(right, EntryKind::Folder, "/data/r/", "sub");
            entry(left, EntryKind::Folder, "/data/l", "Only");
            entry(right, EntryKind::Folder, "/data/r/", {});
            entry(left, EntryKind::File, "/data/l", "a.txt");
            entry(right, EntryKind::File, "/data/r/", "a.txt");
            entry(left, EntryKind::File, "/data/l", "equal");
            entry(right, EntryKind::File, "/data/r/", "equal");
            // Index 3 is the fourth pair added. Both sides are marked, as the pair is equal as a
            // whole.
            left.at(3).kind = right.at(3).kind = EntryKind::Equal;
            rows.addRows(rows.root(), left, right);
        }
        const auto& top = rows.root()->children;
        QCOMPARE(top.size(), size_t(3)); // the equal file gets no row
        RowPair* sub = top[0].get();
        RowPair* only = top[1].get();
        RowPair* file = top[2].get();
        // For a folder's row allPath gives the folder it lies in, while folderPath includes its
        // own name and a closing slash.
        QCOMPARE(rows.allPath(sub, Side::Left), QByteArray("/data/l"));
        QCOMPARE(rows.folderPath(sub, Side::Left), QByteArray("/data/l/Sub/"));
        QCOMPARE(rows.folderPath(sub, Side::Right), QByteArray("/data/r/sub/"));
        QVERIFY(rows.allPath(only, Side::Right).isEmpty());
        QVERIFY(rows.folderPath(only, Side::Right).isEmpty());
        QCOMPARE(rows.allPath(file, Side::Left), QByteArray("/data/l/a.txt"));
        QCOMPARE(rows.allPath(file, Side::Right), QByteArray("/data/r/a.txt"));
        // Read after the catalogues are gone.
        QCOMPARE(file->nd[Side::Right].timeText, QStringLiteral("01.01.2020 00:00"));

        // One level down, below a folder present on both sides and below one
        // present on the left only.
        for (RowPair* folder : {sub, only}) {
            Catalogue left, right;
            const bool both = folder == sub;
            // "x" is no real parent. The entry's own path is "x/deep.txt", yet the checks expect
            // "/data/l/Sub/deep.txt", so the path must come from the rows above.
            entry(left, EntryKind::File, "x", "deep.txt");
            entry(right, EntryKind::File, "x", both ? QByteArray("deep.txt") : QByteArray());
            rows.addRows(folder, left, right);
        }
        RowPair* deep = sub->children[0].get();
        QCOMPARE(rows.allPath(deep, Side::Left), QByteArray("/data/l/Sub/deep.txt"));
        QCOMPARE(rows.allPath(deep, Side::Right), QByteArray("/data/r/sub/deep.txt"));
        RowPair* lonely = only->children[0].get();
        // Below a folder that is missing on the right, paths exist on the left and are empty on
        // the right.
        QCOMPARE(rows.allPath(lonely, Side::Left), QByteArray("/data/l/Only/deep.txt"));
        QVERIFY(rows.allPath(lonely, Side::Right).isEmpty());
        QVERIFY(rows.dirPath(lonely, Side::Right).isEmpty());
    }

    void aLargeFolderKeepsItsOrder() {
        // Folders throughout, equal files (no row) scattered between them.
        constexpr int Count = 40000;
        Catalogue left, right;
        for (int i = 0; i < Count; ++i) {
            // True for 7, 1007 and so on up to 39007, which makes 40 folders.
            const bool folder = i % 1000 == 7;
            const QByteArray name = QByteArray::number(i);
            entry(left, folder ? EntryKind::Folder : EntryKind::File, "/l", name);
            entry(right, folder ? EntryKind::Folder : EntryKind::File, "/r",
                  i % 3 ? name : QByteArray());
            // Every fifth entry is equal, 8000 of the 40000, so 32000 rows remain.
            if (i % 5 == 0 && !folder)
                left.at(i).kind = right.at(i).kind = EntryKind::Equal;
        }
        RowPairTree rows;
        PerSide<SideTreeModel*> models{{new SideTreeModel(&rows, Side::Left, &rows),
                                        new SideTreeModel(&rows, Side::Right, &rows)}};
        QAbstractItemModelTester tester(models[Side::Right]);
        rows.addRows(rows.root(), left, right);
        const auto& c = rows.root()->children;
        int expected = 0;
        int lastFolderRow = -1;
        // Repeats the rules used for filling to predict each row. Entry 7 lands in row 5, because
        // 0 and 5 get none.
        for (int i = 0; i < Count; ++i) {
            const bool folder = i % 1000 == 7;
            if (i % 5 == 0 && !folder)
                continue;
            // Ends the test before an index past the end is used, should rows be missing.
            QVERIFY(size_t(expected) < c.size());
            const RowPair* pair = c[size_t(expected)].get();
            QCOMPARE(pair->row, expected);
            QCOMPARE(pair->parent, rows.root());
            QCOMPARE(pair->nd[Side::Left].name, QByteArray::number(i));
            QCOMPARE(pair->nd[Side::Right].name.isEmpty(), i % 3 == 0);
            if (folder)
                lastFolderRow = expected;
            ++expected;
        }
        QCOMPARE(c.size(), size_t(expected));
        // firstFileRow is the row after the last folder, not that of the first file. Folder 39007
        // has 7802 equal entries before it and so sits in row 31205, which gives 31206.
        QCOMPARE(rows.root()->firstFileRow, lastFolderRow + 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its .moc has to be included after it.
OVN_TEST_MAIN_GUI(TestRowPairs)
#include "tst_rowpairs.moc"

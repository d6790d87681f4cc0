#include "TestEnv.h"
#include "app/RowPairTree.h"
#include "app/SideTreeModel.h"
#include "catalogue/DirDatColl.h"

#include <QAbstractItemModelTester>

// The row pairs built from two aligned catalogues, and what the models make
// of them, without a window.
class TestRowPairs : public QObject {
    Q_OBJECT

    static void entry(TddCollection& coll, TddItemTyp typ, const QByteArray& dir,
                      const QByteArray& name) {
        TddItem& item = coll.Add();
        item.ddItemTyp = typ;
        item.ddDatName = name;
        item.ddAllPath = typ == TDatei && !name.isEmpty() ? dir + '/' + name : dir;
        item.ddDatForm = QStringLiteral("01.01.2020 00:00");
        item.ddSizeForm = QStringLiteral("0");
        if (name.isEmpty())
            item.ddAllPath.clear(); // a placeholder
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
        TddCollection left, right;
        for (int i = 0; i < kinds.size(); ++i) {
            const TddItemTyp typ = kinds[i] == 'd' ? TVerzeichnis : TDatei;
            entry(left, typ, "/l", "n" + QByteArray::number(i));
            entry(right, typ, "/r", {});
        }
        RowPairTree rows;
        QAbstractItemModelTester tester(rows.model(LeftSide));
        rows.addRows(rows.root(), left, right);
        for (TreeSide side : {LeftSide, RightSide}) {
            SideTreeModel* model = rows.model(side);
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
            SideTreeModel* model = rows.model(LeftSide);
            for (int i = 0; i < kinds.size(); ++i)
                QCOMPARE(bool(model->flags(model->index(i, 0)) & Qt::ItemNeverHasChildren),
                         kinds[i] == 'f');
        }
    }

    void pathsFollowFromThePlaceInTheTree() {
        RowPairTree rows;
        rows.setRootPaths("/data/l", "/data/r/");
        {
            TddCollection left, right;
            entry(left, TVerzeichnis, "/data/l", "Sub");
            entry(right, TVerzeichnis, "/data/r/", "sub");
            entry(left, TVerzeichnis, "/data/l", "Only");
            entry(right, TVerzeichnis, "/data/r/", {});
            entry(left, TDatei, "/data/l", "a.txt");
            entry(right, TDatei, "/data/r/", "a.txt");
            entry(left, TDatei, "/data/l", "equal");
            entry(right, TDatei, "/data/r/", "equal");
            left.Items(3).ddItemTyp = right.Items(3).ddItemTyp = THidden;
            rows.addRows(rows.root(), left, right);
        }
        const auto& top = rows.root()->children;
        QCOMPARE(top.size(), size_t(3)); // the equal file gets no row
        RowPair* sub = top[0].get();
        RowPair* only = top[1].get();
        RowPair* file = top[2].get();
        QCOMPARE(rows.allPath(sub, LeftSide), QByteArray("/data/l"));
        QCOMPARE(rows.folderPath(sub, LeftSide), QByteArray("/data/l/Sub/"));
        QCOMPARE(rows.folderPath(sub, RightSide), QByteArray("/data/r/sub/"));
        QVERIFY(rows.allPath(only, RightSide).isEmpty());
        QVERIFY(rows.folderPath(only, RightSide).isEmpty());
        QCOMPARE(rows.allPath(file, LeftSide), QByteArray("/data/l/a.txt"));
        QCOMPARE(rows.allPath(file, RightSide), QByteArray("/data/r/a.txt"));
        QCOMPARE(file->nd[RightSide].ndDatForm, QStringLiteral("01.01.2020 00:00"));

        // One level down, below a folder present on both sides and below one
        // present on the left only.
        for (RowPair* folder : {sub, only}) {
            TddCollection left, right;
            const bool both = folder == sub;
            entry(left, TDatei, "x", "deep.txt");
            entry(right, TDatei, "x", both ? QByteArray("deep.txt") : QByteArray());
            rows.addRows(folder, left, right);
        }
        RowPair* deep = sub->children[0].get();
        QCOMPARE(rows.allPath(deep, LeftSide), QByteArray("/data/l/Sub/deep.txt"));
        QCOMPARE(rows.allPath(deep, RightSide), QByteArray("/data/r/sub/deep.txt"));
        RowPair* lonely = only->children[0].get();
        QCOMPARE(rows.allPath(lonely, LeftSide), QByteArray("/data/l/Only/deep.txt"));
        QVERIFY(rows.allPath(lonely, RightSide).isEmpty());
        QVERIFY(rows.dirPath(lonely, RightSide).isEmpty());
    }

    void aLargeFolderKeepsItsOrder() {
        // Folders throughout, equal files (no row) scattered between them.
        constexpr int Count = 40000;
        TddCollection left, right;
        for (int i = 0; i < Count; ++i) {
            const bool folder = i % 1000 == 7;
            const QByteArray name = QByteArray::number(i);
            entry(left, folder ? TVerzeichnis : TDatei, "/l", name);
            entry(right, folder ? TVerzeichnis : TDatei, "/r", i % 3 ? name : QByteArray());
            if (i % 5 == 0 && !folder)
                left.Items(i).ddItemTyp = right.Items(i).ddItemTyp = THidden;
        }
        RowPairTree rows;
        QAbstractItemModelTester tester(rows.model(RightSide));
        rows.addRows(rows.root(), left, right);
        const auto& c = rows.root()->children;
        int expected = 0;
        int lastFolderRow = -1;
        for (int i = 0; i < Count; ++i) {
            const bool folder = i % 1000 == 7;
            if (i % 5 == 0 && !folder)
                continue;
            QVERIFY(size_t(expected) < c.size());
            const RowPair* pair = c[size_t(expected)].get();
            QCOMPARE(pair->row, expected);
            QCOMPARE(pair->parent, rows.root());
            QCOMPARE(pair->nd[LeftSide].ndDatName, QByteArray::number(i));
            QCOMPARE(pair->nd[RightSide].ndDatName.isEmpty(), i % 3 == 0);
            if (folder)
                lastFolderRow = expected;
            ++expected;
        }
        QCOMPARE(c.size(), size_t(expected));
        QCOMPARE(rows.root()->firstFileRow, lastFolderRow + 1);
    }
};

OVN_TEST_MAIN_GUI(TestRowPairs)
#include "tst_rowpairs.moc"

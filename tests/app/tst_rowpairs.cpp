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

    void rowsKeepNamesAndPathsAfterTheCatalogueIsGone() {
        RowPairTree rows;
        {
            TddCollection left, right;
            entry(left, TVerzeichnis, "/data/l", "Sub");
            entry(right, TVerzeichnis, "/data/r", {});
            entry(left, TDatei, "/data/l", "a.txt");
            entry(right, TDatei, "/data/r", "a.txt");
            entry(left, TDatei, "/data/l", "equal");
            entry(right, TDatei, "/data/r", "equal");
            left.Items(2).ddItemTyp = right.Items(2).ddItemTyp = THidden;
            entry(left, TDatei, "/elsewhere", "odd");
            entry(right, TDatei, "/data/r", {});
            rows.addRows(rows.root(), left, right);
        }
        const auto& c = rows.root()->children;
        QCOMPARE(c.size(), size_t(3)); // the equal file gets no row
        QCOMPARE(c[0]->nd[LeftSide].ndDatName, QByteArray("Sub"));
        QCOMPARE(c[0]->nd[LeftSide].ndAllPath(), QByteArray("/data/l"));
        QCOMPARE(c[0]->nd[LeftSide].folderPath(), QByteArray("/data/l/Sub/"));
        QVERIFY(c[0]->nd[RightSide].ndAllPath().isEmpty());
        QVERIFY(c[0]->nd[RightSide].folderPath().isEmpty());
        QCOMPARE(c[1]->nd[LeftSide].ndAllPath(), QByteArray("/data/l/a.txt"));
        QCOMPARE(c[1]->nd[RightSide].ndAllPath(), QByteArray("/data/r/a.txt"));
        QCOMPARE(c[1]->nd[RightSide].ndDatForm, QStringLiteral("01.01.2020 00:00"));
        // An entry from another directory keeps its own.
        QCOMPARE(c[2]->nd[LeftSide].ndAllPath(), QByteArray("/elsewhere/odd"));
        QVERIFY(c[2]->nd[RightSide].ndAllPath().isEmpty());
    }
};

OVN_TEST_MAIN_GUI(TestRowPairs)
#include "tst_rowpairs.moc"

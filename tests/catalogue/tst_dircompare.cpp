#include "CatalogueText.h"
#include "DirFixture.h"
#include "TestEnv.h"
#include "catalogue/DirDatColl.h"
#include "options/OptionClass.h"

#include <random>

namespace {

// The comparison as a plain insertion walk over the catalogues, the way the
// rules read; quadratic, for checking the one-walk version on small inputs.
void referenceCompare(TddCollection& L, TddCollection& R) {
    const auto placeholderFile = [](TddItem& p) {
        p.ddItemTyp = TDatei;
        p.ddFarbcode = TGrau;
        p.ddImageIdx = 5;
        p.ddChecked = true;
    };
    const auto orphan = [](TddItem& f) {
        f.ddFarbcode = TBlau;
        f.ddImageIdx = 4;
        f.ddChecked = true;
    };
    // An entry of `from` at i without partner; a new item of its kind in `to`.
    const auto mirror = [&](TddCollection& from, TddCollection& to, int i) {
        TddItem& n = to.Insert(i);
        TddItem& b = from.Items(i);
        n.ddItemTyp = b.ddItemTyp;
        n.ddChecked = true;
        b.ddChecked = true;
        if (b.ddItemTyp == TDatei) {
            placeholderFile(n);
            orphan(b);
        }
    };
    int nL = L.Count(), nR = R.Count();
    if (nL == 0 || nR == 0) {
        TddCollection& from = nL == 0 ? R : L;
        TddCollection& to = nL == 0 ? L : R;
        for (int i = 0; i < from.Count(); ++i)
            mirror(from, to, i);
        return;
    }
    for (int i = 0; !(i == nL && i == nR);) {
        if (i < nL && i < nR) {
            TddItem& a = L.Items(i);
            TddItem& b = R.Items(i);
            if (a.ddItemTyp == TVerzeichnis && b.ddItemTyp == TVerzeichnis) {
                const int c = CompareNameKeys(a.ddDatName, b.ddDatName);
                if (c < 0) {
                    a.ddChecked = true;
                    R.Insert(i).ddChecked = true;
                } else if (c > 0) {
                    b.ddChecked = true;
                    L.Insert(i).ddChecked = true;
                }
            } else if (a.ddItemTyp == TVerzeichnis) {
                a.ddChecked = true;
                R.Insert(i).ddChecked = true;
            } else if (b.ddItemTyp == TDatei) {
                const int c = CompareNameKeys(a.ddDatName, b.ddDatName);
                if (c < 0) {
                    orphan(a);
                    placeholderFile(R.Insert(i));
                } else if (c > 0) {
                    orphan(b);
                    placeholderFile(L.Insert(i));
                } else {
                    const qint64 d = CompareDates(a.ddDatum, b.ddDatum);
                    if (d == 0) {
                        a.ddItemTyp = THidden;
                        b.ddItemTyp = THidden;
                    } else {
                        TddItem& older = d < 0 ? a : b;
                        TddItem& newer = d < 0 ? b : a;
                        older.ddFarbcode = TRot;
                        older.ddImageIdx = 3;
                        older.ddChecked = true;
                        newer.ddFarbcode = TGruen;
                        newer.ddImageIdx = 2;
                        newer.ddChecked = true;
                    }
                }
            } else {
                b.ddChecked = true;
                L.Insert(i).ddChecked = true;
            }
        } else if (nL < nR) {
            mirror(R, L, i);
        } else {
            mirror(L, R, i);
        }
        nL = L.Count();
        nR = R.Count();
        ++i;
    }
}

QString fullText(const TddItem& it) {
    return entryText(it) + QStringLiteral(" t=%1 s=%2 %3 %4 %5 %6")
                               .arg(it.ddDatum, 0, 'f', 8)
                               .arg(it.ddGroesse)
                               .arg(it.ddDatForm, it.ddSizeForm, QString::fromUtf8(it.ddAllPath),
                                    QString::fromUtf8(it.ddRelPath));
}

QStringList fullTexts(const TddCollection& c) {
    QStringList out;
    for (const TddItem& it : c)
        out << fullText(it);
    return out;
}

} // namespace

class TestDirCompare : public QObject {
    Q_OBJECT

    TOptionClass m_options;

    // Scans the two folders of a fixture, "L" and "R", and compares them.
    void scanAndCompare(const DirFixture& fx, TddCollection& l, TddCollection& r) {
        m_options.setAktLinks(QFile::decodeName(fx.path("L")));
        m_options.setAktRechts(QFile::decodeName(fx.path("R")));
        RegExFilterScope scope(QStringLiteral(".*"));
        l.ScanDir(fx.path("L"), true);
        r.ScanDir(fx.path("R"), false);
        CompareColls(l, r);
    }

    // Entries "d:name" (folder) or "f:name[@seconds]" (file, time offset).
    static void build(const DirFixture& fx, const QByteArray& side, const QByteArrayList& list) {
        fx.dir(side);
        for (const QByteArray& e : list) {
            const int at = e.indexOf('@');
            const QByteArray name = e.mid(2, at < 0 ? -1 : at - 2);
            const time_t t = DirFixture::DefaultTime + (at < 0 ? 0 : e.mid(at + 1).toLongLong());
            e.startsWith("d:") ? fx.dir(side + '/' + name, t) : fx.file(side + '/' + name, t);
        }
    }

private slots:
    void initTestCase() { Options = &m_options; }
    void cleanupTestCase() { Options = nullptr; }

    void alignment_data() {
        QTest::addColumn<QByteArrayList>("left");
        QTest::addColumn<QByteArrayList>("right");
        QTest::addColumn<QStringList>("expectedLeft");
        QTest::addColumn<QStringList>("expectedRight");
        QTest::newRow("both empty")
            << QByteArrayList{} << QByteArrayList{} << QStringList{} << QStringList{};
        QTest::newRow("left empty")
            << QByteArrayList{} << QByteArrayList{"d:F", "f:x"} << QStringList{"D:~ g0*", "F:~ y5*"}
            << QStringList{"D:F g0*", "F:x b4*"};
        QTest::newRow("right empty")
            << QByteArrayList{"d:F", "f:x"} << QByteArrayList{} << QStringList{"D:F g0*", "F:x b4*"}
            << QStringList{"D:~ g0*", "F:~ y5*"};
        QTest::newRow("ASCII case pairs")
            << QByteArrayList{"f:Readme.TXT@0"} << QByteArrayList{"f:readme.txt@10"}
            << QStringList{"F:Readme.TXT r3*"} << QStringList{"F:readme.txt g2*"};
        QTest::newRow("umlaut case does not")
            << QByteArrayList{"f:Äpfel"} << QByteArrayList{"f:äpfel"}
            << QStringList{"F:Äpfel b4*", "F:~ y5*"} << QStringList{"F:~ y5*", "F:äpfel b4*"};
        QTest::newRow("folder x and file x")
            << QByteArrayList{"d:x"} << QByteArrayList{"f:x"} << QStringList{"D:x g0*", "F:~ y5*"}
            << QStringList{"D:~ g0*", "F:x b4*"};
        QTest::newRow("a c against b c")
            << QByteArrayList{"f:a", "f:c@100"} << QByteArrayList{"f:b", "f:c"}
            << QStringList{"F:a b4*", "F:~ y5*", "F:c g2*"}
            << QStringList{"F:~ y5*", "F:b b4*", "F:c r3*"};
        QTest::newRow("same folders stay unchecked")
            << QByteArrayList{"d:A", "d:c"} << QByteArrayList{"d:a@50", "d:b"}
            << QStringList{"D:A g0", "D:~ g0*", "D:c g0*"}
            << QStringList{"D:a g0", "D:b g0*", "D:~ g0*"};
        QTest::newRow("right runs out of files")
            << QByteArrayList{"d:D", "f:a", "f:b", "f:c"} << QByteArrayList{"f:a@8"}
            << QStringList{"D:D g0*", "F:a r3*", "F:b b4*", "F:c b4*"}
            << QStringList{"D:~ g0*", "F:a g2*", "F:~ y5*", "F:~ y5*"};
    }

    void alignment() {
        QFETCH(QByteArrayList, left);
        QFETCH(QByteArrayList, right);
        QFETCH(QStringList, expectedLeft);
        QFETCH(QStringList, expectedRight);
        DirFixture fx;
        build(fx, "L", left);
        build(fx, "R", right);
        TddCollection l, r;
        scanAndCompare(fx, l, r);
        QCOMPARE(catalogueText(l), expectedLeft);
        QCOMPARE(catalogueText(r), expectedRight);
    }

    void sizesAreNotCompared() {
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.file("L/x", DirFixture::DefaultTime, 1);
        fx.file("R/x", DirFixture::DefaultTime, 1000);
        TddCollection l, r;
        scanAndCompare(fx, l, r);
        QCOMPARE(catalogueText(l), QStringList{"H:x g2"});
        QCOMPARE(catalogueText(r), QStringList{"H:x g2"});
    }

    void tolerance_data() {
        QTest::addColumn<int>("seconds"); // right newer by this much
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("0") << 0 << "H:x g2"
                           << "H:x g2";
        QTest::newRow("1 (same even second)") << 1 << "H:x g2"
                                              << "H:x g2";
        QTest::newRow("2") << 2 << "H:x g2"
                           << "H:x g2";
        QTest::newRow("4") << 4 << "F:x r3*"
                           << "F:x g2*";
        QTest::newRow("3598") << 3598 << "F:x r3*"
                              << "F:x g2*";
        QTest::newRow("3600") << 3600 << "H:x g2"
                              << "H:x g2";
        QTest::newRow("3602") << 3602 << "F:x r3*"
                              << "F:x g2*";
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
        build(fx, "R", {"f:x@" + QByteArray::number(seconds)});
        TddCollection l, r;
        scanAndCompare(fx, l, r);
        QCOMPARE(catalogueText(l), QStringList{left});
        QCOMPARE(catalogueText(r), QStringList{right});
    }

    void compareDates_data() {
        QTest::addColumn<double>("seconds"); // b - a
        QTest::addColumn<qint64>("expected");
        const struct {
            double s;
            qint64 r;
        } rows[] = {{0, 0},     {1, 0},     {2, 0},     {2.999, 0}, {3, -1},
                    {4, -1},    {-4, 1},    {3598, -1}, {3599, 0},  {3600, 0},
                    {-3599, 0}, {3601, -1}, {3602, -1}, {7200, -1}, {-86400, 1}};
        for (const auto& row : rows)
            QTest::addRow("%g s", row.s) << row.s << row.r;
    }

    void compareDates() {
        QFETCH(double, seconds);
        QFETCH(qint64, expected);
        const double a = 44'000.25; // some day, 06:00
        QCOMPARE(CompareDates(a, a + seconds / 86400.0), expected);
    }

    void oneWalkMatchesInsertionWalk() {
        // Small random catalogues with clashing keys, kinds and near times.
        std::mt19937 rng(20240229);
        const QByteArrayList pool = {"a", "A", "b", "B", "ab", "\xc3\x84", "\xc3\xa4", "z", "a0"};
        const double times[] = {0, 2, 4, 3598, 3600, 3602, 100};
        for (int round = 0; round < 3000; ++round) {
            TddCollection sides[2];
            for (TddCollection& side : sides) {
                const int n = int(rng() % 7);
                for (int k = 0; k < n; ++k) {
                    TddItem& it = side.Add();
                    it.ddItemTyp = rng() % 3 == 0 ? TVerzeichnis : TDatei;
                    it.ddImageIdx = it.ddItemTyp == TDatei ? 2 : 0;
                    it.ddDatName = pool[int(rng() % pool.size())];
                    it.ddDatum = 44'000.0 + times[rng() % std::size(times)] / 86400.0;
                    it.ddDatForm = QString::number(k);
                    it.ddAllPath = "/p/" + it.ddDatName;
                }
                side.Sort();
            }
            TddCollection refL = sides[0], refR = sides[1];
            referenceCompare(refL, refR);
            CompareColls(sides[0], sides[1]);
            QCOMPARE(fullTexts(sides[0]), fullTexts(refL));
            QCOMPARE(fullTexts(sides[1]), fullTexts(refR));
            QCOMPARE(sides[0].Count(), sides[1].Count());
        }
    }

    void sortMatchesCompareItems() {
        std::mt19937 rng(7);
        const QByteArrayList pool = {"",       "a",        "A",        "ab", "aB",
                                     "b",      "\xc3\x84", "\xc3\xa4", "~",  QByteArray("a\0b", 3),
                                     "file10", "file9",    "Z"};
        for (int round = 0; round < 500; ++round) {
            TddCollection c;
            const int n = int(rng() % 20);
            for (int k = 0; k < n; ++k) {
                TddItem& it = c.Add();
                it.ddItemTyp = rng() % 2 ? TVerzeichnis : TDatei;
                it.ddDatName = pool[int(rng() % pool.size())] + pool[int(rng() % pool.size())];
            }
            c.Sort();
            for (int k = 1; k < c.Count(); ++k)
                QVERIFY(CompareItems(c.Items(k - 1), c.Items(k)) <= 0);
        }
    }
};

OVN_TEST_MAIN_CORE(TestDirCompare)
#include "tst_dircompare.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileToString.h"
#include "TestEnv.h"
#include "profiles/ProfileStore.h"

#include <QAbstractItemModelTester>

namespace {

// Without a left path the right one stays empty too, so two such profiles with equal names are the
// same in every field. Tests that must tell equal names apart pass a left path: profile("x", "/1")
// gives left "/1" and right "/1-r".
Profile profile(const QString& name, const QString& left = QString()) {
    return {name, left, left.isEmpty() ? QString() : left + "-r", ".*"};
}

// Keeps the list's order and its duplicates and sorts nothing, so comparing the result checks the
// order as well as the names.
QStringList names(const ProfileStore& store) {
    QStringList out;
    for (const auto& p : store.profiles())
        out << p.name;
    return out;
}

} // namespace

// Each slot builds its own stores, so no state passes between tests and they may run in any order.
// A slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once per row.
class TestProfileStore : public QObject {
    Q_OBJECT

private slots:
    // The sync's store and the window's are two: making one leaves the other's list alone.
    void storesKeepTheirOwnLists() {
        ProfileStore window;
        window.add(profile("Daten"));
        {
            // The inner block ends before the window's list is checked, so destroying the second
            // store must leave that list alone too, not just adding to it.
            ProfileStore other;
            QVERIFY(other.profiles().isEmpty());
            other.add(profile("anderes"));
        }
        QCOMPARE(names(window), QStringList{"Daten"});
    }

    // Both choice boxes show the store's list through its model, in its order.
    void nameModelFollowsTheList() {
        ProfileStore store;
        QAbstractItemModel* model = store.nameModel();
        // Created before the first change, because it listens to the model's signals and checks
        // the model's consistency as rows come and go. In this mode a broken rule counts as a
        // failure of the running test.
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Reads the rows afresh at each call, so every comparison below sees what a view would get
        // from the model at that moment.
        const auto shown = [model] {
            QStringList out;
            for (int row = 0; row < model->rowCount(); ++row)
                out << model->index(row, 0).data().toString();
            return out;
        };
        QCOMPARE(shown(), QStringList{});
        store.add(profile("b"));
        store.add(profile("a"));
        QCOMPARE(shown(), (QStringList{"a", "b"}));
        // The old name goes and the list is sorted again: a, b becomes a, c.
        store.replace("b", profile("c"));
        QCOMPARE(shown(), (QStringList{"a", "c"}));
        QVERIFY(store.removeFirst("a"));
        // The second call finds no "a" left. It must return false and leave "c" in place.
        QVERIFY(!store.removeFirst("a"));
        QCOMPARE(shown(), QStringList{"c"});
        // A list set from outside keeps its given order, z before y, until sortProfiles is called.
        store.setProfiles({profile("z"), profile("y")});
        QCOMPARE(shown(), (QStringList{"z", "y"}));
        store.sortProfiles();
        QCOMPARE(shown(), (QStringList{"y", "z"}));
    }

    void sortOrder_data() {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("upper case first")
            << QStringList{"b", "B", "a"} << QStringList{"B", "a", "b"};
        QTest::newRow("Z before a")
            << QStringList{"apfel", "Zebra"} << QStringList{"Zebra", "apfel"};
        // In UTF-8, Ä is C3 84 and ä is C3 A4. Both start above z (7A), and their second bytes
        // decide between them.
        QTest::newRow("umlauts after ascii, Ä before ä")
            << QStringList{"ä", "z", "Ä", "a", "Z"} << QStringList{"Z", "a", "z", "Ä", "ä"};
        QTest::newRow("prefix first")
            << QStringList{"abcd", "ab", "abc", "a"} << QStringList{"a", "ab", "abc", "abcd"};
        QTest::newRow("empty name first") << QStringList{"a", "", "0"} << QStringList{"", "0", "a"};
        // U+FF21 is smaller than U+1F600 in UTF-8, though its UTF-16 unit is larger.
        QTest::newRow("utf-8 bytes, not utf-16 units")
            << QStringList{QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xEF\xBC\xA1")}
            << QStringList{QString::fromUtf8("\xEF\xBC\xA1"),
                           QString::fromUtf8("\xF0\x9F\x98\x80")};
    }

    void sortOrder() {
        QFETCH(QStringList, input);
        QFETCH(QStringList, expected);
        ProfileStore store;
        // Here the list is sorted after each single add, while the second half sorts the full list
        // once. No row repeats a name, so both ways must end in the same order.
        for (const auto& n : input)
            store.add(profile(n));
        QCOMPARE(names(store), expected);

        // The same order when the list was filled from outside.
        ProfileList unsorted;
        for (const auto& n : input)
            unsorted.append(profile(n));
        store.setProfiles(unsorted);
        store.sortProfiles();
        QCOMPARE(names(store), expected);
    }

    // A stable sort would fail here. Adding "a" gives x/1, x/2, a; the selection sort swaps the
    // smallest name with the first place, which leaves a, x/2, x/1.
    void equalNamesGetTheSelectionSortOrder() {
        ProfileStore store;
        store.add(profile("x", "/1"));
        store.add(profile("x", "/2"));
        store.add(profile("a"));
        QCOMPARE(names(store), (QStringList{"a", "x", "x"}));
        QCOMPARE(store.profiles()[1].left, "/2");
        QCOMPARE(store.profiles()[2].left, "/1");
    }

    // changedCount is how many profiles equal the new one afterwards: 2 when both x entries are
    // replaced, 0 when the name matches none. The names are expected sorted even then.
    void addAndReplace_data() {
        QTest::addColumn<QString>("replaced"); // empty: added
        QTest::addColumn<QStringList>("expectedNames");
        QTest::addColumn<int>("changedCount");
        // Start: x (/1), x (/2), m, unsorted on purpose; the profile put is "neu" (/n).
        QTest::newRow("add") << "" << QStringList{"m", "neu", "x", "x"} << 1;
        QTest::newRow("replace changes every equal name")
            << "x" << QStringList{"m", "neu", "neu"} << 2;
        QTest::newRow("replace of an unknown name only sorts")
            << "y" << QStringList{"m", "x", "x"} << 0;
        QTest::newRow("replace is case-sensitive") << "X" << QStringList{"m", "x", "x"} << 0;
    }

    void addAndReplace() {
        QFETCH(QString, replaced);
        QFETCH(QStringList, expectedNames);
        QFETCH(int, changedCount);
        ProfileStore store;
        store.setProfiles({profile("x", "/1"), profile("x", "/2"), profile("m")});
        // Its last field differs from the ".*" that profile() sets, so a replace that took over
        // only the name and paths would not be counted below.
        const Profile fresh{"neu", "/n", "/n-r", "'q'"};
        if (replaced.isEmpty())
            store.add(fresh);
        else
            store.replace(replaced, fresh);
        QCOMPARE(names(store), expectedNames);
        QCOMPARE(store.profiles().count(fresh), changedCount);
    }

    // The list holds three profiles, so 0 to 2 are found, and 3, 7 and -1 must give an empty
    // optional.
    void profileAt_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("found");
        QTest::newRow("first") << 0 << true;
        QTest::newRow("last") << 2 << true;
        QTest::newRow("length") << 3 << false;
        QTest::newRow("beyond") << 7 << false;
        QTest::newRow("negative") << -1 << false;
    }

    void profileAt() {
        QFETCH(int, index);
        QFETCH(bool, found);
        ProfileStore store;
        store.setProfiles({profile("a", "/a"), profile("b", "/b"), profile("c", "/c")});
        const std::optional<Profile> out = store.profileAt(index);
        // A mismatch leaves the test here, so the optional is read below only when it holds a
        // value, and the list only at a valid index.
        QCOMPARE(out.has_value(), found);
        if (found)
            QCOMPARE(*out, store.profiles().at(index));
    }
};

OVN_TEST_MAIN_CORE(TestProfileStore)
#include "tst_profilestore.moc"

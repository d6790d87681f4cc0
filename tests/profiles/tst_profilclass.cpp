// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfilSatzToString.h"
#include "RecordingPresenter.h"
#include "TestEnv.h"
#include "profiles/ProfileStore.h"

namespace {

// A short record for the tests: satz("x", "/1") gets /1 on the left and /1-r on the right. The
// left path tells records of equal name apart.
Profile satz(const QString& name, const QString& links = QString()) {
    return {name, links, links.isEmpty() ? QString() : links + "-r", ".*"};
}

QStringList names() {
    QStringList out;
    for (const auto& p : std::as_const(ProfArr))
        out << p.name;
    return out;
}

} // namespace

// Checks ProfileStore together with ProfArr, the global list of records it works on. The tests set
// the modes profNeu and profChange, hand records to put() or fill ProfArr directly, and then
// compare the content and order of the list. A store empties ProfArr both when it is created and
// when it is destroyed, so records have to be filled in after the store exists, and none are left
// over for the next test.
class TestProfilClass : public QObject {
    Q_OBJECT

private slots:
    void newStoreEmptiesArrayAndStartsClear() {
        // A leftover record, so that the empty list below is the work of the constructor.
        ProfArr = {satz("alt")};
        {
            ProfileStore store;
            QVERIFY(ProfArr.isEmpty());
            QVERIFY(!store.ProfilIsLoaded() && !store.profNeu() && !store.profChange());
            QVERIFY(store.ProfilDatei().isEmpty() && store.profoldName().isEmpty());
            QVERIFY(store.ErrPathSide().isEmpty() && store.ErrWrongPath().isEmpty());
            // Filled again while the store lives; the check after the block then shows that the
            // destructor empties the list.
            ProfArr = {satz("noch da")};
        }
        QVERIFY(ProfArr.isEmpty());
    }

    // Properties are looked up by text at run time, so a renamed one is not noticed by the
    // compiler. Reading an unknown one gives an empty string, which fails the comparison.
    void textsAndPropertiesByName() {
        ProfileStore store;
        QCOMPARE(store.property("ProfilErrLoad").toString(), "Fehler beim Laden der Profile:");
        QCOMPARE(store.property("ProfilErrSave").toString(), "Fehler beim Speichern der Profile:");
        QCOMPARE(store.property("ProfNotExists").toString(), "Es ist noch kein Profil vorhanden.");
        QCOMPARE(store.property("pathNotExists").toString(), "Der %s Pfad existiert nicht:");
        // setProperty() returns true only for a declared property that can be written; for an
        // unknown name it would add a dynamic one and return false.
        QVERIFY(store.setProperty("profoldName", "x"));
        QVERIFY(store.setProperty("profChange", true));
        QCOMPARE(store.profoldName(), "x");
        QVERIFY(store.profChange());
    }

    // Names are ordered by their UTF-8 bytes, without regard to language: B (0x42) comes before a
    // (0x61), and Ä (0xC3 0x84) comes after z (0x7A) but before ä (0xC3 0xA4).
    void sortOrder_data() {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("upper case first")
            << QStringList{"b", "B", "a"} << QStringList{"B", "a", "b"};
        QTest::newRow("Z before a")
            << QStringList{"apfel", "Zebra"} << QStringList{"Zebra", "apfel"};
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
        // put() needs a mode. With profNeu it adds the record and sorts; with neither mode it
        // would only show a message.
        store.setProfNeu(true);
        for (const auto& n : input)
            store.put(satz(n));
        QCOMPARE(names(), expected);

        // The same order when the array was filled from outside.
        ProfArr.clear();
        // Appending directly goes past the sorting in put(), so here the order comes from
        // sortProfiles() alone.
        for (const auto& n : input)
            ProfArr.append(satz(n));
        store.sortProfiles();
        QCOMPARE(names(), expected);
    }

    void equalNamesGetTheSelectionSortOrder() {
        ProfileStore store;
        store.setProfNeu(true);
        store.put(satz("x", "/1"));
        store.put(satz("x", "/2"));
        // This record shows that the sort is not stable. Swapping the smallest name to the front
        // turns x (/1), x (/2), a into a, x (/2), x (/1), whereas a stable sort would keep /1
        // before /2.
        store.put(satz("a"));
        QCOMPARE(names(), (QStringList{"a", "x", "x"}));
        QCOMPARE(ProfArr[1].left, "/2");
        QCOMPARE(ProfArr[2].left, "/1");
    }

    // changedCount is the number of records equal to the new one after put(), and oldName is the
    // name that a change looks for.
    void putProfil_data() {
        QTest::addColumn<bool>("neu");
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QStringList>("expectedNames");
        QTest::addColumn<int>("changedCount");
        QTest::addColumn<bool>("boxShown");
        // Start: x (/1), x (/2), m, unsorted on purpose; the record put is "neu" (/n).
        QTest::newRow("add") << true << false << "" << QStringList{"m", "neu", "x", "x"} << 1
                             << false;
        // Both records named x are overwritten, so the new one is in the list twice.
        QTest::newRow("change replaces every equal name")
            << false << true << "x" << QStringList{"m", "neu", "neu"} << 2 << false;
        // With both modes set the list stays at three records: the new one replaces and is not
        // added as well.
        QTest::newRow("change wins over add")
            << true << true << "x" << QStringList{"m", "neu", "neu"} << 2 << false;
        // Nothing is replaced, yet the list is sorted: x, x, m becomes m, x, x.
        QTest::newRow("change of unknown name only sorts")
            << false << true << "y" << QStringList{"m", "x", "x"} << 0 << false;
        QTest::newRow("change is case-sensitive")
            << false << true << "X" << QStringList{"m", "x", "x"} << 0 << false;
        // The list keeps its unsorted order, which shows that put() stops before sorting.
        QTest::newRow("no mode: message, nothing changed")
            << false << false << "x" << QStringList{"x", "x", "m"} << 0 << true;
    }

    void putProfil() {
        QFETCH(bool, neu);
        QFETCH(bool, change);
        QFETCH(QString, oldName);
        QFETCH(QStringList, expectedNames);
        QFETCH(int, changedCount);
        QFETCH(bool, boxShown);
        RecordingPresenter boxes;
        ProfileStore store;
        // Assigned after the store is created, because its constructor empties the list, and
        // assigned directly so that it stays unsorted.
        ProfArr = {satz("x", "/1"), satz("x", "/2"), satz("m")};
        store.setProfNeu(neu);
        store.setProfChange(change);
        store.setProfoldName(oldName);

        const Profile neuSatz{"neu", "/n", "/n-r", "'q'"};
        store.put(neuSatz);

        QCOMPARE(names(), expectedNames);
        // No record of the start list equals neuSatz, so the count covers just what put() wrote.
        QCOMPARE(ProfArr.count(neuSatz), changedCount);
        // put() leaves both modes and the old name as they were; whoever wants another mode for
        // the next record has to set it.
        QCOMPARE(store.profNeu(), neu);
        QCOMPARE(store.profChange(), change);
        QCOMPARE(store.profoldName(), oldName);
        if (boxShown) {
            QCOMPARE(boxes.boxes.size(), 1);
            QCOMPARE(boxes.boxes[0].kind, "error");
            QCOMPARE(boxes.boxes[0].caption, "Ordovin");
            QCOMPARE(boxes.boxes[0].text, "Kein Profil geändert oder neu erstellt");
        } else {
            QVERIFY(boxes.boxes.isEmpty());
        }
    }

    // With three records the valid indexes are 0 to 2, so 3 is the first one refused.
    void getProfil_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("found");
        QTest::newRow("first") << 0 << true;
        QTest::newRow("last") << 2 << true;
        QTest::newRow("length") << 3 << false;
        QTest::newRow("beyond") << 7 << false;
        QTest::newRow("negative") << -1 << false;
    }

    void getProfil() {
        QFETCH(int, index);
        QFETCH(bool, found);
        ProfileStore store;
        ProfArr = {satz("a", "/a"), satz("b", "/b"), satz("c", "/c")};
        // Values that occur in none of the records, so any write to out on a refused index is
        // noticed.
        const Profile before{"vorher", "/l", "/r", "f"};
        Profile out = before;
        QCOMPARE(store.profileAt(index, out), found);
        // at() is evaluated only for a valid index; otherwise out must still equal before.
        QCOMPARE(out, found ? ProfArr.at(index) : before);
    }
};

OVN_TEST_MAIN_CORE(TestProfilClass)
#include "tst_profilclass.moc"

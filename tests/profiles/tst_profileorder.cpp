// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileToString.h"
#include "TestEnv.h"
#include "profiles/ProfileOrder.h"
#include "profiles/ProfileStore.h"

#include <QRandomGenerator>

namespace {

// The store's sort as it always was, kept as the reference: a selection sort
// on the UTF-8 bytes of the names, the leftmost smallest swapped to the front.
void referenceSelectionSort(ProfileList& arr) {
    QList<QByteArray> keys;
    for (const Profile& p : std::as_const(arr))
        keys.append(p.name.toUtf8());
    const qsizetype n = arr.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        qsizetype m = i;
        for (qsizetype j = i + 1; j < n; ++j) {
            if (keys.at(j) < keys.at(m))
                m = j;
        }
        arr.swapItemsAt(i, m);
        keys.swapItemsAt(i, m);
    }
}

// Loading as it always was: each record appended and the array sorted, then
// sorted once more. Cubic, so the sort runs on small integers that order as
// the names do (a plain map, nothing of the code under test).
ProfileList referenceLoad(const ProfileList& records) {
    std::map<QByteArray, int> byName;
    for (const Profile& p : records)
        byName.emplace(p.name.toUtf8(), 0);
    int next = 0;
    for (auto& [name, rank] : byName)
        rank = next++;
    std::vector<std::pair<int, qsizetype>> arr; // (rank, record)
    auto sort = [&arr] {
        const size_t n = arr.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            size_t m = i;
            for (size_t j = i + 1; j < n; ++j) {
                if (arr[j].first < arr[m].first)
                    m = j;
            }
            std::swap(arr[i], arr[m]);
        }
    };
    for (qsizetype i = 0; i < records.size(); ++i) {
        arr.emplace_back(byName.at(records[i].name.toUtf8()), i);
        sort();
    }
    sort();
    ProfileList out;
    for (const auto& [rank, index] : arr)
        out.append(records[index]);
    return out;
}

// Names with many duplicates and case variants; each record is told apart by its links.
ProfileList randomProfiles(int count, int distinct, quint32 seed) {
    QRandomGenerator random(seed);
    const QStringList stems{"daten", "bilder", "b", "Ä", "ä", "x", "", "musik", "z"};
    ProfileList out;
    for (int i = 0; i < count; ++i) {
        QString name = stems[random.bounded(stems.size())];
        name += QString::number(random.bounded(distinct));
        if (random.bounded(3) == 0)
            name = name.toUpper();
        else if (random.bounded(4) == 0 && !name.isEmpty())
            name[0] = name[0].toUpper();
        out.append({name, QStringLiteral("/%1").arg(i), QString(), QString()});
    }
    return out;
}

QString xmlEscape(QString s) {
    return s.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'"', QStringLiteral("&quot;"));
}

} // namespace

// The order of the profile list: exactly the selection sort's, equal names included.
class TestProfileOrder : public QObject {
    Q_OBJECT

private slots:
    // Every sequence of up to seven names out of three, each order checked.
    void allShortSequences() {
        const QStringList names{"a", "B", "b"};
        for (int length = 0; length <= 7; ++length) {
            int combinations = 1;
            for (int i = 0; i < length; ++i)
                combinations *= names.size();
            for (int c = 0; c < combinations; ++c) {
                ProfileList records;
                for (int i = 0, rest = c; i < length; ++i, rest /= names.size())
                    records.append({names[rest % names.size()], QString::number(i), "", ""});

                ProfileList sorted = records;
                ProfileOrder::apply(sorted,
                                    ProfileOrder::selectionSort(ProfileOrder::nameRanks(sorted)));
                ProfileList expected = records;
                referenceSelectionSort(expected);
                QCOMPARE(sorted, expected);

                ProfileList loaded = records;
                ProfileOrder::apply(
                    loaded, ProfileOrder::sortedAfterEachAppend(ProfileOrder::nameRanks(loaded)));
                QCOMPARE(loaded, referenceLoad(records));
            }
        }
    }

    void sortLikeTheSelectionSort_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("distinct");
        QTest::newRow("5000, many equal names") << 5000 << 20;
        QTest::newRow("5000, few equal names") << 5000 << 2000;
        QTest::newRow("3000, one name in three variants") << 3000 << 1;
    }

    void sortLikeTheSelectionSort() {
        QFETCH(int, count);
        QFETCH(int, distinct);
        ProfileStore store;
        store.setProfiles(randomProfiles(count, distinct, quint32(count + distinct)));
        ProfileList expected = store.profiles();
        referenceSelectionSort(expected);
        store.sortProfiles();
        QCOMPARE(store.profiles(), expected);
    }

    // Through the file: the records in random order, loaded as they always were.
    void loadLikeAppendingAndSortingEach_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("distinct");
        QTest::newRow("2000, many equal names") << 2000 << 15;
        QTest::newRow("2000, few equal names") << 2000 << 600;
    }

    void loadLikeAppendingAndSortingEach() {
        QFETCH(int, count);
        QFETCH(int, distinct);
        const ProfileList records = randomProfiles(count, distinct, quint32(7 * count + distinct));
        QTemporaryDir dir;
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<profiles>\n");
        for (const Profile& p : records)
            xml += QStringLiteral("<profil id=\"%1\"><pfadLinks>%2</pfadLinks></profil>\n")
                       .arg(xmlEscape(p.name), p.left);
        xml += QStringLiteral("</profiles>\n");
        QFile file(dir.filePath("ovn_Profile.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
        file.close();

        ProfileStore store;
        store.setFileName(file.fileName());
        QVERIFY(store.load());
        QCOMPARE(store.profiles(), referenceLoad(records));

        // Written and read again, the order stays.
        const ProfileList loaded = store.profiles();
        QVERIFY(store.save());
        QVERIFY(store.load());
        QCOMPARE(store.profiles(), loaded);
    }

    // A new profile in the dialog: one append, one sort.
    void addingOneKeepsTheOrder() {
        ProfileStore store;
        store.setProfiles(randomProfiles(3000, 40, 99));
        store.sortProfiles();
        ProfileList expected = store.profiles();
        const Profile fresh{"DATEN7", "/neu", "", ""};
        expected.append(fresh);
        referenceSelectionSort(expected);
        store.add(fresh);
        QCOMPARE(store.profiles(), expected);
    }
};

OVN_TEST_MAIN_CORE(TestProfileOrder)
#include "tst_profileorder.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionPairs.h"
#include "TestEnv.h"
#include "session/ComparisonSession.h"

#include <QSignalSpy>

using namespace sessionpairs;

// The session as a window drives it while it goes on handling its events:
// a load and a folder read in two halves, the reading on another thread,
// and a search a slice at a time. Each gives what the call in one piece gives.
class TestSessionHalves : public QObject {
    Q_OBJECT

    // Every row pair as "depth left|right colour", and the selection.
    static QStringList dump(ComparisonSession& session) {
        QStringList out;
        RowPairTree::forEach(session.rows().root(), [&](RowPair* row) {
            int depth = 0;
            for (const RowPair* p = row->parent; p && p != session.rows().root(); p = p->parent)
                ++depth;
            out << QStringLiteral("%1 %2|%3 %4%5 %6%7")
                       .arg(depth)
                       .arg(QString::fromUtf8(row->entry[Side::Left].name),
                            QString::fromUtf8(row->entry[Side::Right].name))
                       .arg(int(row->entry[Side::Left].color))
                       .arg(int(row->entry[Side::Right].color))
                       .arg(row->selected[Side::Left] ? QStringLiteral("L") : QString(),
                            row->selected[Side::Right] ? QStringLiteral("R") : QString());
        });
        for (Side side : {Side::Left, Side::Right})
            out << QStringLiteral("count %1 %2")
                       .arg(session.selection().count(side).files)
                       .arg(session.selection().count(side).bytes);
        return out;
    }

    static bool readingEnds(QSignalSpy& finished) {
        return finished.count() > 0 || finished.wait(10000);
    }

    // Cancels before the folder after the given number of folders.
    class CancelAfter : public SearchProgress {
    public:
        explicit CancelAfter(int folders) : m_left(folders) {}
        void foldersRead(int) override {}
        bool cancelled() override { return m_left-- <= 0; }

    private:
        int m_left;
    };

private slots:
    void loadInTwoHalves() {
        DirFixture fx;
        tenFolders(fx);
        ComparisonSession whole;
        QVERIFY(whole.load(settings(fx)).isEmpty());

        ComparisonSession halves;
        QSignalSpy finished(&halves, &ComparisonSession::readingFinished);
        fx.file("L/gone", T, 1);
        QVERIFY(halves.load(settings(fx)).isEmpty());
        QVERIFY(::unlink(fx.path("L/gone").constData()) == 0);
        const QStringList shown = dump(halves);
        halves.startLoad(settings(fx));
        // The rows stay as they were until the finish.
        QCOMPARE(dump(halves), shown);
        QVERIFY(readingEnds(finished));
        QVERIFY(halves.finishLoad().isEmpty());
        QCOMPARE(dump(halves), dump(whole));

        // A folder, read the same way.
        RowPair* f3 = halves.rows().root()->children[3].get();
        QCOMPARE(f3->entry[Side::Left].name, QByteArray("f3"));
        finished.clear();
        halves.startLoadFolder(f3);
        QVERIFY(!f3->loaded());
        QVERIFY(readingEnds(finished));
        halves.finishLoadFolder();
        QVERIFY(f3->loaded());
        whole.loadFolder(whole.rows().root()->children[3].get());
        QCOMPARE(dump(halves), dump(whole));
    }

    // A filter error of a reading on another thread is raised by the finish,
    // as the call in one piece raises it.
    void loadInTwoHalvesReportsFilterErrors() {
        DirFixture fx;
        tenFolders(fx);
        SessionSettings bad = settings(fx);
        bad.filter = QStringLiteral("(");
        ComparisonSession whole;
        const QStringList errors = whole.load(bad);
        QVERIFY(!errors.isEmpty());
        ComparisonSession halves;
        QSignalSpy finished(&halves, &ComparisonSession::readingFinished);
        halves.startLoad(bad);
        QVERIFY(readingEnds(finished));
        QCOMPARE(halves.finishLoad(), errors);
    }

    void searchInSlices_data() {
        QTest::addColumn<int>("sliceMs");
        QTest::addColumn<int>("side");
        for (int ms : {0, 2, 1000}) {
            QTest::addRow("%d ms, left", ms) << ms << int(Side::Left);
            QTest::addRow("%d ms, right", ms) << ms << int(Side::Right);
        }
    }
    void searchInSlices() {
        QFETCH(int, sliceMs);
        QFETCH(int, side);
        DirFixture fx;
        tenFolders(fx);
        ComparisonSession whole;
        whole.load(settings(fx));
        const int expected = whole.search(Side(side));
        QVERIFY(expected > 0);

        ComparisonSession sliced;
        sliced.load(settings(fx));
        sliced.startSearch(Side(side));
        int slices = 1;
        while (!sliced.advanceSearch(std::chrono::milliseconds(sliceMs)))
            ++slices;
        QCOMPARE(sliced.searchResult(), expected);
        QCOMPARE(dump(sliced), dump(whole));
        // One folder a slice at the least, so a slice of no time reads one.
        if (sliceMs == 0)
            QVERIFY2(slices > 20, qPrintable(QString::number(slices)));
    }

    // Cancelled between two slices: the selection stays as it was.
    void cancelledSearchInSlicesKeepsTheSelection() {
        DirFixture fx;
        tenFolders(fx);
        ComparisonSession session;
        session.load(settings(fx));
        RowPair* top = nullptr;
        for (auto& row : session.rows().root()->children)
            if (row->entry[Side::Left].name == "top")
                top = row.get();
        QVERIFY(top && session.selection().select(Side::Left, top));
        const QStringList before = dump(session);
        CancelAfter cancel(3);
        session.startSearch(Side::Left, &cancel);
        while (!session.advanceSearch(std::chrono::milliseconds(0))) {
        }
        QCOMPARE(session.searchResult(), -1);
        QStringList after = dump(session);
        // The folders read meanwhile stay read, with their rows.
        QVERIFY(after.size() > before.size());
        after.erase(std::remove_if(after.begin(), after.end(),
                                   [](const QString& l) {
                                       return !l.startsWith("0 ") && !l.startsWith("count");
                                   }),
                    after.end());
        QCOMPARE(after, before);
        // The next search runs to its end.
        session.startSearch(Side::Left);
        while (!session.advanceSearch(std::chrono::milliseconds(0))) {
        }
        QCOMPARE(session.searchResult(), 21);
    }
};

OVN_TEST_MAIN_CORE(TestSessionHalves)
#include "tst_sessionhalves.moc"

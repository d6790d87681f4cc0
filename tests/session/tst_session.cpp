// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirFixture.h"
#include "TestEnv.h"
#include "options/OvnError.h"
#include "session/ComparisonSession.h"

#include <algorithm>

// A comparison session driven as the window and the unattended sync drive
// it, with no window: load, open folders, search, plan the copy.
class TestSession : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    // left:  a/ (new.txt, same.txt, older.txt), only-left/ (x.txt),
    //        newer.txt, orphan.txt, same.txt, .hidden
    // right: a/ (same.txt, older.txt), newer.txt, same.txt, right-only.txt
    static void build(const DirFixture& fx) {
        for (const char* side : {"L", "R"})
            fx.dir(side);
        fx.dir("L/a");
        fx.dir("R/a");
        fx.dir("L/only-left");
        fx.file("L/a/new.txt", T, 10);
        fx.file("L/a/same.txt", T, 1);
        fx.file("R/a/same.txt", T, 1);
        fx.file("L/a/older.txt", T - 100, 2);
        fx.file("R/a/older.txt", T, 2);
        fx.file("L/only-left/x.txt", T, 30);
        fx.file("L/newer.txt", T + 100, 5);
        fx.file("R/newer.txt", T, 5);
        fx.file("L/orphan.txt", T, 7);
        fx.file("L/same.txt", T, 3);
        fx.file("R/same.txt", T, 3);
        fx.file("L/.hidden", T, 1);
        fx.file("R/right-only.txt", T, 4);
        fx.setTime("L/a", T);
        fx.setTime("R/a", T);
    }

    static SessionSettings settings(const DirFixture& fx, bool hidden = false) {
        SessionSettings s;
        s.roots = PerSide<QByteArray>{{fx.path("L"), fx.path("R")}};
        s.filter = QStringLiteral(".*");
        s.hidden = hidden;
        return s;
    }

    static RowPair* child(RowPair* parent, const QByteArray& name) {
        for (auto& c : parent->children)
            if (c->nd[Side::Left].name == name || c->nd[Side::Right].name == name)
                return c.get();
        return nullptr;
    }

    static QStringList names(const RowPair* parent, Side side) {
        QStringList out;
        for (const auto& c : parent->children)
            out << QString::fromUtf8(c->nd[side].name);
        return out;
    }

    // Paths relative to a root, sorted.
    static QStringList relative(const QList<QByteArray>& paths, const QByteArray& root) {
        QStringList out;
        for (const QByteArray& p : paths) {
            if (!p.startsWith(root + '/'))
                out << QStringLiteral("outside: ") + QString::fromUtf8(p);
            else
                out << QString::fromUtf8(p.mid(root.size() + 1));
        }
        out.sort();
        return out;
    }

private slots:
    void loadShowsTheFirstLevelAndOpensFoldersOnce() {
        DirFixture fx;
        build(fx);
        ComparisonSession session;
        QCOMPARE(session.load(settings(fx)), QStringList());
        RowPair* root = session.rows().root();
        // Equal files get no row; hidden ones are left out.
        QCOMPARE(names(root, Side::Left),
                 QStringList({"a", "only-left", "newer.txt", "orphan.txt", ""}));
        QCOMPARE(names(root, Side::Right),
                 QStringList({"a", "", "newer.txt", "", "right-only.txt"}));
        QCOMPARE(child(root, "newer.txt")->nd[Side::Left].color, EntryColor::Newer);
        QCOMPARE(child(root, "newer.txt")->nd[Side::Right].color, EntryColor::Older);
        QCOMPARE(child(root, "orphan.txt")->nd[Side::Left].color, EntryColor::Orphan);
        QCOMPARE(child(root, "orphan.txt")->nd[Side::Right].color, EntryColor::Placeholder);

        RowPair* a = child(root, "a");
        QVERIFY(a && !a->loaded() && a->children.empty());
        session.loadFolder(a);
        QVERIFY(a->loaded());
        QCOMPARE(names(a, Side::Left), QStringList({"new.txt", "older.txt"}));
        QCOMPARE(child(a, "older.txt")->nd[Side::Left].color, EntryColor::Older);
        session.loadFolder(a);
        QCOMPARE(a->children.size(), size_t(2));
    }

    // Each session reads its own settings: two in one process do not mix.
    void settingsBelongToTheirSession() {
        DirFixture fx;
        build(fx);
        ComparisonSession plain, withHidden;
        plain.load(settings(fx));
        withHidden.load(settings(fx, true));
        QVERIFY(!child(plain.rows().root(), ".hidden"));
        QVERIFY(child(withHidden.rows().root(), ".hidden"));
        plain.load(settings(fx));
        QVERIFY(!child(plain.rows().root(), ".hidden"));
    }

    void searchSelectsOrphansAndNewerOnItsSide_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("left") << int(Side::Left)
                              << QStringList(
                                     {"a/new.txt", "newer.txt", "only-left/x.txt", "orphan.txt"})
                              << qint64(10 + 5 + 30 + 7);
        QTest::newRow("right") << int(Side::Right) << QStringList({"a/older.txt", "right-only.txt"})
                               << qint64(2 + 4);
    }

    void searchSelectsOrphansAndNewerOnItsSide() {
        QFETCH(int, side);
        QFETCH(QStringList, expected);
        QFETCH(qint64, bytes);
        const Side from = Side(side);
        DirFixture fx;
        build(fx);
        ComparisonSession session;
        session.load(settings(fx));
        QCOMPARE(session.search(from), int(expected.size()));
        QCOMPARE(session.count(from).files, int(expected.size()));
        QCOMPARE(session.count(from).bytes, bytes);
        const QByteArray root = session.settings().roots[from];
        QCOMPARE(relative(session.selectedPaths(from), root), expected);

        // The plan sends each file to its own place on the other side.
        const QList<CopyItem> plan = session.planCopy(from, false).items;
        QCOMPARE(plan.size(), expected.size());
        const QByteArray otherRoot = session.settings().roots[opposite(from)];
        QList<QByteArray> targets;
        for (const CopyItem& item : plan) {
            QCOMPARE(item.target.mid(otherRoot.size()), item.source.mid(root.size()));
            targets << item.target;
            const bool exists = QFileInfo::exists(QFile::decodeName(item.target));
            QCOMPARE(item.expect, exists ? CopyItem::TargetPresent : CopyItem::TargetAbsent);
        }
        QCOMPARE(relative(targets, otherRoot), expected);
    }

    // An older file chosen by hand is not planned over a newer one unless
    // allowed.
    void olderOverNewerOnlyWhenAllowed() {
        DirFixture fx;
        build(fx);
        ComparisonSession session;
        session.load(settings(fx));
        RowPair* a = child(session.rows().root(), "a");
        session.loadFolder(a);
        QVERIFY(session.select(Side::Left, child(a, "older.txt")));
        QCOMPARE(session.count(Side::Left).files, 1);
        QVERIFY_THROWS_EXCEPTION(OvnError, session.planCopy(Side::Left, false));
        const QList<CopyItem> plan = session.planCopy(Side::Left, true).items;
        QCOMPARE(plan.size(), 1);
        QCOMPARE(plan[0].target, fx.path("R/a/older.txt"));
        QCOMPARE(plan[0].expect, CopyItem::TargetPresent);
        session.clearSelection();
        QCOMPARE(session.count(Side::Left).files, 0);
        QVERIFY(session.planCopy(Side::Left, false).items.isEmpty());
    }

    void aBadFilterIsReported() {
        DirFixture fx;
        build(fx);
        SessionSettings s = settings(fx);
        s.filter = QStringLiteral("(unclosed");
        ComparisonSession session;
        const QStringList errors = session.load(s);
        QVERIFY(!errors.isEmpty());
        QVERIFY_THROWS_EXCEPTION(OvnError, session.search(Side::Left));
    }
};

OVN_TEST_MAIN_CORE(TestSession)
#include "tst_session.moc"

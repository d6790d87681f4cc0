// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanRecorder.h"
#include "TestEnv.h"
#include "session/FileRules.h"
#include "session/FolderRules.h"
#include "session/PairWalk.h"
#include "session/PlanTeller.h"
#include "session/SearchProgress.h"

#include <cerrno>
#include <map>
#include <set>

// The rules of a folder pair and the one walk over folder pairs, on pairs
// held in memory: what each folder pair and each file comes to for a copy
// from one side, and what the other side holds alone, told in tree order.
class TestPairWalk : public QObject {
    Q_OBJECT

    static constexpr qint64 T = 1'600'000'000;

    static RowData entry(const QByteArray& name, EntryKind kind, EntryColor color) {
        RowData e;
        e.name = name;
        e.kind = kind;
        e.color = color;
        e.mtime = T;
        e.bytes = kind == EntryKind::File ? 1 : 0;
        return e;
    }
    // Files of the names given, placeholders where a name is empty.
    static PerSide<RowData> files(const QByteArray& left, EntryColor l, const QByteArray& right,
                                  EntryColor r) {
        PerSide<RowData> row;
        row[Side::Left] = entry(left, EntryKind::File, l);
        row[Side::Right] = entry(right, EntryKind::File, r);
        for (Side side : {Side::Left, Side::Right})
            if (row[side].name.isEmpty())
                row[side].makePlaceholder(EntryKind::File);
        return row;
    }
    static PerSide<RowData> leftFile(const QByteArray& name,
                                     EntryColor color = EntryColor::Orphan) {
        return files(name, color, {}, EntryColor::Placeholder);
    }
    static PerSide<RowData> rightFile(const QByteArray& name) {
        return files({}, EntryColor::Placeholder, name, EntryColor::Orphan);
    }
    static PerSide<RowData> folders(const QByteArray& left, const QByteArray& right) {
        return {{entry(left, EntryKind::Folder, EntryColor::Newer),
                 entry(right, EntryKind::Folder, EntryColor::Newer)}};
    }

    // Folder pairs by their paths, handed over as a source hands them, with
    // their rows even where they were not compared.
    class MemoryPairs : public FolderPairSource {
    public:
        struct Pair {
            PerSide<FolderStatus> status;
            std::vector<PerSide<RowData>> rows;
        };
        std::map<QByteArray, Pair> pairs;
        QStringList skipped;
        std::set<QByteArray> notReadyYet; // each once
        int waits = 0;

        // The pair of the folders at left and right (with trailing separators).
        Pair& at(const QByteArray& left, const QByteArray& right) {
            return pairs[key({{left, right}})];
        }

        const PerSide<QByteArray>& roots() const override { return m_roots; }
        const std::vector<FolderIdentity>& rootsAndAbove() override { return m_above; }
        void openRoot(WalkFolder& root) override { fill(root); }
        bool ready(const WalkFolder&, size_t, const PerSide<QByteArray>& paths,
                   Clock::time_point) override {
            if (!notReadyYet.erase(key(paths)))
                return true;
            ++waits;
            return false;
        }
        bool open(const WalkFolder&, size_t, WalkFolder& child, const NotToEnter&) override {
            fill(child);
            return true;
        }
        void skipBelow(const WalkFolder& folder) override {
            skipped << QString::fromUtf8(key(folder.paths));
        }
        qint64 entriesRead(Side side) const override { return side == Side::Left ? 7 : 42; }

    private:
        static QByteArray key(const PerSide<QByteArray>& paths) {
            return paths[Side::Left] + '|' + paths[Side::Right];
        }
        void fill(WalkFolder& folder) {
            const auto it = pairs.find(key(folder.paths));
            if (it == pairs.end())
                return;
            folder.status = it->second.status;
            folder.rows = it->second.rows;
        }

        PerSide<QByteArray> m_roots{{"/l", "/r"}};
        std::vector<FolderIdentity> m_above;
    };

    // Stops before the folder after the given number of folders.
    class StopAfter : public SearchProgress {
    public:
        explicit StopAfter(int folders) : m_left(folders) {}
        void foldersRead(int) override {}
        bool cancelled() override { return m_left-- <= 0; }

    private:
        int m_left;
    };

    static QStringList walk(MemoryPairs& pairs, Side from, bool targetOnly) {
        PlanRecorder recorder;
        PlanTeller teller(recorder);
        PairWalk walk(pairs, teller, {.from = from, .targetOnly = targetOnly});
        if (walk.run() != PairWalk::Step::Done)
            return {QStringLiteral("not done")};
        return recorder.events;
    }

    // The trash lines without what was seen.
    static QStringList trashed(const QStringList& events) {
        QStringList out;
        for (const QString& e : events)
            out << (e.startsWith(QStringLiteral("trash ")) ? e.section(u' ', 0, 3) : e);
        return out;
    }

    // A folder of either side with files of every kind; Docs pairs with docs.
    static void everyKind(MemoryPairs& p) {
        PerSide<RowData> conflict =
            files("conflict.txt", EntryColor::Conflict, "conflict.txt", EntryColor::Conflict);
        conflict[Side::Right].bytes = 5;
        PerSide<RowData> newer =
            files("newer.txt", EntryColor::Newer, "newer.txt", EntryColor::Older);
        newer[Side::Right].readOnly = true;
        PerSide<RowData> pipe = leftFile("pipe");
        pipe[Side::Left].special = true;
        p.at("/l/", "/r/").rows = {
            folders("Docs", "docs"),
            folders("only", {}),
            conflict,
            newer,
            files("older.txt", EntryColor::Older, "older.txt", EntryColor::Newer),
            leftFile("orphan.txt"),
            pipe,
            rightFile("r.txt")};
        p.at("/l/Docs/", "/r/docs/").rows = {
            leftFile("new.txt"),
            files("Notes.txt", EntryColor::Newer, "notes.txt", EntryColor::Older)};
        p.at("/l/only/", {}).rows = {leftFile("x")};
    }

private slots:
    // What a search of one side makes of a file, by its colour.
    void fileVerdicts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("color");
        QTest::addColumn<bool>("special");
        QTest::addColumn<int>("verdict");
        const int file = int(EntryKind::File);
        QTest::newRow("orphan") << file << int(EntryColor::Orphan) << false
                                << int(FileVerdict::Copy);
        QTest::newRow("newer") << file << int(EntryColor::Newer) << false << int(FileVerdict::Copy);
        QTest::newRow("older") << file << int(EntryColor::Older) << false
                               << int(FileVerdict::Leave);
        QTest::newRow("conflict") << file << int(EntryColor::Conflict) << false
                                  << int(FileVerdict::Conflict);
        QTest::newRow("placeholder")
            << file << int(EntryColor::Placeholder) << false << int(FileVerdict::Leave);
        QTest::newRow("special orphan")
            << file << int(EntryColor::Orphan) << true << int(FileVerdict::Special);
        QTest::newRow("special newer")
            << file << int(EntryColor::Newer) << true << int(FileVerdict::Special);
        QTest::newRow("special older")
            << file << int(EntryColor::Older) << true << int(FileVerdict::Leave);
        QTest::newRow("folder") << int(EntryKind::Folder) << int(EntryColor::Newer) << false
                                << int(FileVerdict::Leave);
    }
    void fileVerdicts() {
        QFETCH(int, kind);
        QFETCH(int, color);
        QFETCH(bool, special);
        QFETCH(int, verdict);
        PerSide<RowData> row = files("x", EntryColor(color), "x", EntryColor::Older);
        row[Side::Left].kind = EntryKind(kind);
        row[Side::Left].special = special;
        QCOMPARE(int(FileRules::judge(row, Side::Left)), verdict);
    }

    // Case: names pair by ASCII case where either folder ignores it, or
    // where the settings say so; a folder pair is compared where both
    // folders were read and entered, taken as listed whole where nothing was
    // left out and it was entered.
    void folderRules_data() {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("leftIgnores");
        QTest::addColumn<bool>("rightIgnores");
        QTest::addColumn<bool>("ignored");
        QTest::newRow("both keep case") << false << false << false << false;
        QTest::newRow("left ignores") << false << true << false << true;
        QTest::newRow("right ignores") << false << false << true << true;
        QTest::newRow("setting") << true << false << false << true;
    }
    void folderRules() {
        QFETCH(bool, setting);
        QFETCH(bool, leftIgnores);
        QFETCH(bool, rightIgnores);
        QFETCH(bool, ignored);
        PerSide<FolderStatus> status;
        status[Side::Left].ignoresCase = leftIgnores;
        status[Side::Right].ignoresCase = rightIgnores;
        QCOMPARE(FolderRules::nameMatch(status, setting),
                 ignored ? NameMatch::IgnoreAsciiCase : NameMatch::ExactBytes);
        QVERIFY(FolderRules::compared(status));
        status[Side::Right].leftOut = true;
        QVERIFY(FolderRules::compared(status) && FolderRules::incomplete(status[Side::Right]));
        status[Side::Left].notEntered = true;
        QVERIFY(!FolderRules::compared(status) && FolderRules::incomplete(status[Side::Left]));
        QVERIFY(!FolderRules::unreadable(status));
        status[Side::Left] = {};
        status[Side::Left].error = EACCES;
        QVERIFY(!FolderRules::compared(status) && FolderRules::unreadable(status));
    }

    // Each file as its verdict has it, in tree order (folders with what they
    // hold first): a copy onto its counterpart's real name, or below the
    // real name of the nearest folder with a counterpart, with what was seen
    // at the target; conflicts and special files named; last the target's
    // entries as its source read them.
    void everyFileInTreeOrder_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("left") << int(Side::Left)
                              << QStringList{
                                     "roots /l /r none",
                                     "copy /l/Docs/new.txt -> /r/docs/new.txt expect 0 bytes 1 "
                                     "seen - ro 0",
                                     "copy /l/Docs/Notes.txt -> /r/docs/notes.txt expect 1 bytes 1 "
                                     "seen 1/1600000000/0 ro 0",
                                     "copy /l/only/x -> /r/only/x expect 0 bytes 1 seen - ro 0",
                                     "conflict /l/conflict.txt /r/conflict.txt 1",
                                     "copy /l/newer.txt -> /r/newer.txt expect 1 bytes 1 seen "
                                     "1/1600000000/0 ro 1",
                                     "copy /l/orphan.txt -> /r/orphan.txt expect 0 bytes 1 seen - "
                                     "ro 0",
                                     "special /l/pipe",
                                     "target entries 42"};
        QTest::newRow("right") << int(Side::Right)
                               << QStringList{"roots /r /l none",
                                              "conflict /r/conflict.txt /l/conflict.txt 5",
                                              "copy /r/older.txt -> /l/older.txt expect 1 bytes 1 "
                                              "seen 1/1600000000/0 ro 0",
                                              "copy /r/r.txt -> /l/r.txt expect 0 bytes 1 seen - "
                                              "ro 0",
                                              "target entries 7"};
    }
    void everyFileInTreeOrder() {
        QFETCH(int, from);
        QFETCH(QStringList, expected);
        MemoryPairs pairs;
        everyKind(pairs);
        QCOMPARE(walk(pairs, Side(from), false), expected);
        QCOMPARE(pairs.skipped, QStringList());
    }

    // Opposite a folder that could not be read nothing below the pair is
    // compared, on either side, and the readable side is not read further;
    // opposite a root that could not be read nothing at all.
    void unreadableFolders() {
        MemoryPairs pairs;
        pairs.at("/l/", "/r/").rows = {folders("zu", "zu"), folders("a", {}), leftFile("f")};
        pairs.at("/l/zu/", "/r/zu/").status[Side::Right].error = EACCES;
        pairs.at("/l/zu/", "/r/zu/").rows = {leftFile("in")};
        pairs.at("/l/a/", {}).status[Side::Left].error = EIO;
        pairs.at("/l/a/", {}).rows = {leftFile("in")};
        QCOMPARE(
            walk(pairs, Side::Left, true),
            (QStringList{"roots /l /r none", QStringLiteral("unreadable 1 /r/zu/ %1").arg(EACCES),
                         QStringLiteral("unreadable 0 /l/a/ %1").arg(EIO),
                         "copy /l/f -> /r/f expect 0 bytes 1 seen - ro 0", "target entries 42"}));
        QCOMPARE(pairs.skipped, (QStringList{"/l/zu/|/r/zu/", "/l/a/|"}));

        pairs.at("/l/", "/r/").status[Side::Left].error = EACCES;
        QCOMPARE(walk(pairs, Side::Left, true),
                 (QStringList{"roots /l /r none", QStringLiteral("unreadable 0 /l/ %1").arg(EACCES),
                              "target entries 42"}));
    }

    // What keeps a mirror's hands off: a source folder that listed nothing
    // opposite a target folder that holds entries (told, and nothing below
    // it stands alone), and a source name that vanished (its counterpart,
    // ASCII case aside, may be what it was: a file, or a folder with all
    // below it).
    void mirrorGuards() {
        MemoryPairs pairs;
        MemoryPairs::Pair& root = pairs.at("/l/", "/r/");
        root.status[Side::Left].vanished = {"Gone.txt", "Old"};
        root.rows = {folders("e", "e"), folders("e2", "e2"), folders({}, "old"),
                     rightFile("gone.txt"), rightFile("stays.txt")};
        pairs.at("/l/e/", "/r/e/").status[Side::Left].listedNothing = true;
        pairs.at("/l/e/", "/r/e/").rows = {folders({}, "sub"), rightFile("a")};
        pairs.at({}, "/r/e/sub/").rows = {rightFile("b")};
        pairs.at("/l/e2/", "/r/e2/").status[Side::Left].listedNothing = true;
        pairs.at({}, "/r/old/").rows = {rightFile("c")};
        QCOMPARE(trashed(walk(pairs, Side::Left, true)),
                 (QStringList{"roots /l /r none", "vanished /l/Gone.txt", "vanished /l/Old",
                              "empty source /l/e/ /r/e/", "trash /r/stays.txt entries 1",
                              "target entries 42"}));
    }

    // Alone on the target side, each entry as high up as it can go whole: a
    // folder read whole goes as one, with what was seen in it; one that left
    // something out, or holds a folder that could not be read, goes piece
    // by piece, in tree order. Without looking for them, none is told.
    void wholeFolders() {
        MemoryPairs pairs;
        pairs.at("/l/", "/r/").rows = {folders({}, "a"), folders({}, "c"), folders({}, "u"),
                                       rightFile("t")};
        MemoryPairs::Pair& a = pairs.at({}, "/r/a/");
        a.status[Side::Right].identified = true;
        a.status[Side::Right].id = {1, 2};
        a.rows = {folders({}, "b"), rightFile("f")};
        pairs.at({}, "/r/a/b/").rows = {rightFile("g")};
        pairs.at({}, "/r/c/").status[Side::Right].leftOut = true;
        pairs.at({}, "/r/c/").rows = {folders({}, "d"), rightFile("h")};
        pairs.at({}, "/r/u/").rows = {folders({}, "z"), rightFile("k")};
        pairs.at({}, "/r/u/z/").status[Side::Right].error = EACCES;
        const QStringList events = walk(pairs, Side::Left, true);
        QCOMPARE(
            trashed(events),
            (QStringList{"roots /l /r none", "trash /r/a entries 4", "trash /r/c/d entries 1",
                         "trash /r/c/h entries 1",
                         QStringLiteral("unreadable 1 /r/u/z/ %1").arg(EACCES),
                         "trash /r/u/k entries 1", "trash /r/t entries 1", "target entries 42"}));
        const QString file = QStringLiteral("folder 0 mtime %1 bytes 1 fp 0 id none").arg(T);
        const QString folder = QStringLiteral("folder 1 mtime %1 bytes 0 fp 0").arg(T);
        QCOMPARE(events[1], QStringLiteral("trash /r/a entries 4 %1 id 1:2 [b: %1 id none [g: %2]; "
                                           "f: %2]")
                                .arg(folder, file));

        QCOMPARE(
            walk(pairs, Side::Left, false),
            (QStringList{"roots /l /r none", QStringLiteral("unreadable 1 /r/u/z/ %1").arg(EACCES),
                         "target entries 42"}));
    }

    // In slices the walk pauses where a folder is not read yet and goes on
    // where it paused; asked to stop, it stops before the next folder.
    void slicesAndStops() {
        MemoryPairs whole;
        everyKind(whole);
        const QStringList expected = walk(whole, Side::Left, true);

        MemoryPairs sliced;
        everyKind(sliced);
        sliced.notReadyYet = {"/l/Docs/|/r/docs/", "/l/only/|"};
        PlanRecorder recorder;
        PlanTeller teller(recorder);
        PairWalk walk(sliced, teller, {.from = Side::Left, .targetOnly = true});
        const auto later = PairWalk::Clock::now() + std::chrono::hours(1);
        int slices = 1;
        while (walk.run(nullptr, later) == PairWalk::Step::Paused)
            ++slices;
        QCOMPARE(recorder.events, expected);
        QCOMPARE(sliced.waits, 2);
        QCOMPARE(slices, 3);

        MemoryPairs stopped;
        everyKind(stopped);
        PlanRecorder told;
        PlanTeller tell(told);
        StopAfter stop(1);
        QCOMPARE(PairWalk(stopped, tell, {.from = Side::Left, .targetOnly = true}).run(&stop),
                 PairWalk::Step::Stopped);
        QCOMPARE(told.events, expected.mid(0, 3));
    }
};

OVN_TEST_MAIN_CORE(TestPairWalk)
#include "tst_pairwalk.moc"

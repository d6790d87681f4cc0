// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirFixture.h"
#include "TestEnv.h"
#include "TreeSnapshot.h"
#include "base/StateFolder.h"
#include "fileops/FileOperations.h"
#include "fs/MemoryFileSystem.h"
#include "journal/JournalFolder.h"
#include "journal/RunHistory.h"
#include "journal/RunJournal.h"
#include "journal/UndoPlanner.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

// A progress that hands the operation a journal, and cancels before the
// step cancelBefore (never when negative).
class JournalProgress : public OperationProgress {
public:
    explicit JournalProgress(ChangeLog* log) : m_log(log) {}
    void begin(int, qint64) override {}
    bool step(int filesDone, qint64, const QByteArray&) override {
        // Compared for equality, not order: one exact count of finished files answers false, and a
        // number that is never reached cancels nothing.
        return filesDone != cancelBefore;
    }
    void finished(const OperationFailures& f, bool c) override {
        failures = f;
        cancelled = c;
    }
    ChangeLog* changeLog() override { return m_log; }

    int cancelBefore = -1;
    OperationFailures failures;
    bool cancelled = false;

private:
    // Not owned, so the journal has to outlive the progress. Null means that the operation writes
    // no journal, as in the undo runs below.
    ChangeLog* m_log;
};

// Device and inode tell a folder from another one put at the same path later. Nothing is returned
// when the path cannot be looked at; stat follows a link to what it points to.
std::optional<FolderIdentity> identityOf(const QByteArray& path) {
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return std::nullopt;
    return FolderIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

} // namespace

// The journal a copy writes as it goes, and the undo planned from it, in
// the domain without a program around them.
class TestRunJournal : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;
    std::unique_ptr<DirFixture> fx;

    RunHeader header(RunHeader::Kind kind = RunHeader::Copy) const {
        RunHeader h;
        h.started = QDateTime::currentDateTime();
        h.program = QStringLiteral("test");
        h.kind = kind;
        h.left = fx->path("L");
        h.right = fx->path("R");
        h.side = Side::Right;
        h.root = identityOf(fx->path("R"));
        return h;
    }

    // The names are relative and used below L and R alike. A name also given in replacing is
    // planned as overwriting a file present in R; the others expect their place to be free.
    CopyPlan plan(const QList<QByteArray>& names, const QList<QByteArray>& replacing = {}) const {
        CopyPlan p;
        p.targetRoot = fx->path("R");
        p.targetRootSeen = identityOf(p.targetRoot);
        p.sourceRoot = fx->path("L");
        for (const QByteArray& n : names)
            p.items.append(
                CopyItem(fx->path("L/" + n), fx->path("R/" + n),
                         replacing.contains(n) ? CopyItem::TargetPresent : CopyItem::TargetAbsent));
        return p;
    }

    static void clearState() {
        // With the error code given, a state folder that does not exist yet raises no exception.
        std::error_code ec;
        std::filesystem::remove_all(QFile::encodeName(StateFolder::path()).toStdString(), ec);
    }

private slots:
    // The state goes first, so that no journal of an earlier test is listed and the run each test
    // writes is number 1, which the tests ask for by that number.
    void init() {
        clearState();
        fx = std::make_unique<DirFixture>();
        fx->dir("L");
        fx->dir("R");
    }
    void cleanup() { fx.reset(); }

    // Copies on several threads at once each write their line, none lost
    // or torn, and the undo takes every one of them back.
    void parallelCopiesAreAllJournaled() {
        QList<QByteArray> names;
        for (int i = 0; i < 300; ++i) {
            // The remainder spreads 300 files over seven folders, sub0 to sub6: file 9 becomes
            // sub2/f9. Several copies thus need the same missing folder in R at about the same
            // time.
            const QByteArray name =
                "sub" + QByteArray::number(i % 7) + "/f" + QByteArray::number(i);
            fx->dir("L/sub" + QByteArray::number(i % 7));
            fx->content("L/" + name, "x" + QByteArray::number(i), T + i);
            names << name;
        }
        fx->setTime("R", T);
        const auto before = treesnapshot::of(fx->path("R"));
        CopyPlan p = plan(names);
        p.filesAtOnce = 8;
        {
            // The block ends the journal before the history is read; a journal still held would
            // show its run as running and have the undo refused.
            RunJournal journal(header());
            JournalProgress progress(&journal);
            QVERIFY(copyItems(p, CopyRules(), progress));
            journal.finish(RunJournal::Outcome::Done);
            // 300 files and the seven folders made for them. A folder that two threads both wanted
            // must be journaled once, or the sum is too high.
            QCOMPARE(journal.changes(), 300 + 7);
            QVERIFY(journal.failure().isEmpty());
        }
        const RunHistory history = RunHistory::of(fx->path("L"), fx->path("R"), true);
        QCOMPARE(history.runs().size(), 1);
        QCOMPARE(history.runs()[0].record.made, 300);
        const std::optional<RunRecord> run = history.withChanges(1);
        QVERIFY(run);
        UndoPlanner planner(*run);
        QCOMPARE(planner.count('-'), 300);
        JournalProgress quiet(nullptr);
        int done = 0;
        QVERIFY(
            undoItems(planner.plan(), quiet, [&](qint64, UndoResult r, const OperationFailure*) {
                done += r == UndoResult::Done;
            }));
        // The count covers the files; the seven folders add nothing to it. That these are gone as
        // well is left to the comparison of the snapshots.
        QCOMPARE(done, 300);
        const auto after = treesnapshot::of(fx->path("R"));
        QVERIFY2(after == before, qPrintable(treesnapshot::differences(before, after)));
    }

    // A cancel between the two halves of a replaced file's undo still
    // brings its old version back: no place is left empty.
    void aCancelLeavesNoPlaceEmpty_data() {
        QTest::addColumn<int>("cancelBefore");
        // The range is wider than the three files, since an undo of a replaced file has two
        // halves. A number that no step reaches lets the undo run to its end, and the check below
        // has to hold then too.
        for (int n = 0; n < 8; ++n)
            QTest::addRow("cancel before step %d", n) << n;
    }
    void aCancelLeavesNoPlaceEmpty() {
        QFETCH(int, cancelBefore);
        const QList<QByteArray> names{"a", "b", "c"};
        for (const QByteArray& n : names) {
            // Content and time differ on the two sides, so that the check can tell which version a
            // place holds after the undo.
            fx->content("L/" + n, "new " + n, T + 100);
            fx->content("R/" + n, "old " + n, T);
        }
        {
            RunJournal journal(header());
            JournalProgress progress(&journal);
            QVERIFY(copyItems(plan(names, names), CopyRules(), progress));
        }
        const RunHistory history = RunHistory::of(fx->path("L"), fx->path("R"));
        const std::optional<RunRecord> run = history.withChanges(1);
        QVERIFY(run);
        UndoPlanner planner(*run);
        QCOMPARE(planner.count('>'), 3);
        JournalProgress cancelling(nullptr);
        cancelling.cancelBefore = cancelBefore;
        // The result is not checked: it depends on where the cancel falls. What counts is the
        // state of the files afterwards.
        undoItems(planner.plan(), cancelling);
        for (const QByteArray& n : names) {
            QFile f(QFile::decodeName(fx->path("R/" + n)));
            // A file that cannot be opened is the empty place this test looks for. Either version
            // is accepted, since files after the cancel keep the new one.
            QVERIFY2(f.open(QIODevice::ReadOnly), n.constData());
            const QByteArray content = f.readAll();
            QVERIFY2(content == "new " + n || content == "old " + n, content.constData());
        }
    }

    // What a journal keeps of odd names and of links comes back as it was.
    void oddNamesAndLinksReadBack() {
        const QByteArray root = fx->path("R");
        // A space, a line break and bytes that are not UTF-8 could each break a line of text. The
        // %25 would come back as a bare percent sign if the name were unescaped without having
        // been escaped.
        const QByteArray odd = "a b%25\n\xff\xfe-.txt";
        EntryState link;
        link.kind = EntryState::Link;
        link.linkText = "../target with space,comma";
        link.mtimeSec = 5;
        link.mtimeNsec = 7;
        link.dev = 1;
        link.ino = 2;
        {
            RunJournal journal(header(RunHeader::Trash));
            journal.changing({EntryChange::Trashed,
                              root + '/' + odd,
                              link,
                              {KeptPlace::Trash, "/t r\nash", odd},
                              {}});
            // The root itself is a path too, with nothing left below it to name; it must read back
            // as the root and not as an empty path.
            journal.changing({EntryChange::Made, root, {}, {}, {}});
            const qint64 gone = journal.changing({EntryChange::Made, root + "/x", {}, {}, {}});
            // The number returned by changing takes that entry back. Three changes are announced,
            // so two are left to read.
            journal.notMade(gone);
        }
        const RunHistory history = RunHistory::of(fx->path("L"), fx->path("R"));
        QCOMPARE(history.runs().size(), 1);
        // The journal was destroyed without finish, so the run has no outcome of its own and reads
        // as incomplete, yet its changes can still be had.
        QCOMPARE(history.runs()[0].record.outcome, QByteArray("incomplete"));
        const std::optional<RunRecord> run = history.withChanges(1);
        QVERIFY(run);
        QCOMPARE(run->changes.size(), 2);
        const EntryChange& c = run->changes[0];
        QCOMPARE(c.path, root + '/' + odd);
        QCOMPARE(c.kept.folder, QByteArray("/t r\nash"));
        QCOMPARE(c.kept.name, odd);
        QCOMPARE(c.state.linkText, link.linkText);
        QVERIFY(c.state.sameAs(link));
        QCOMPARE(run->changes[1].path, root);
    }

    // A journal the disk stops taking is told, and so is one whose flush
    // fails: a run never says it can be undone whole when it cannot. What
    // was written before stays.
    void aJournalTheDiskRefusesIsTold_data() {
        QTest::addColumn<MemoryFileSystem::Call>("call");
        QTest::addColumn<int>("skip");
        QTest::addColumn<bool>("written");
        QTest::newRow("first line") << MemoryFileSystem::Call::Write << 0 << false;
        // Two writes pass before the fault, enough for the entry of f0 to reach the file. With
        // none passed, as in the row above, f0 is missing.
        QTest::newRow("a later line") << MemoryFileSystem::Call::Write << 2 << true;
        QTest::newRow("flush") << MemoryFileSystem::Call::Flush << 0 << true;
        QTest::newRow("no folder") << MemoryFileSystem::Call::MakeFolder << 0 << false;
    }
    void aJournalTheDiskRefusesIsTold() {
        QFETCH(MemoryFileSystem::Call, call);
        QFETCH(int, skip);
        QFETCH(bool, written);
        MemoryFileSystem fs;
        const QByteArray state = QFile::encodeName(StateFolder::path());
        // Only the parent of the state folder exists, so the journal has to make the folders below
        // it, and the MakeFolder fault has a call to strike.
        fs.addFolder(state.left(state.lastIndexOf('/')));
        fs.fail(call, call == MemoryFileSystem::Call::Write ? ENOSPC : EIO, {}, -1, skip);
        {
            RunJournal journal(header(), fs);
            for (int i = 0; i < 3; ++i) {
                EntryChange c;
                c.kind = EntryChange::Made;
                c.path = fx->path("R/f" + QByteArray::number(i));
                journal.changing(c);
            }
            // Has to come before failure is read: a failed flush is otherwise not sure to have
            // shown itself yet.
            journal.sync();
            QVERIFY2(journal.failure().contains(u"ließ sich nicht schreiben"),
                     qPrintable(journal.failure()));
            journal.finish(RunJournal::Outcome::Done);
        }
        const QByteArray file = JournalFolder::path() + '/' +
                                JournalFolder::pairName(fx->path("L"), fx->path("R")) + '/' +
                                JournalFolder::fileName(1);
        // No file at all, as when its folder could not be made, counts as not written, just like a
        // file without f0.
        const std::optional<QByteArray> content = fs.content(file);
        QCOMPARE(content.has_value() && content->contains("f0"), written);
    }

    // A run still running holds its journal: it is seen as running, and
    // its undo refused, however many read the journal at once; once it
    // ended, it is not. The disk in memory keeps its locks the same way.
    void aRunningRunIsNotUndone() {
        {
            RunJournal journal(header());
            EntryChange c;
            c.kind = EntryChange::Made;
            c.path = fx->path("R/a");
            journal.changing(c);
            // Brings the change to the disk while the run goes on, so that the histories read a
            // journal with content.
            journal.sync();
            const RunHistory first = RunHistory::of(fx->path("L"), fx->path("R"));
            // Read while the first history is still there: a reader must not make the next one
            // misjudge whether the run is running.
            const RunHistory second = RunHistory::of(fx->path("L"), fx->path("R"), true);
            for (const RunHistory* h : {&first, &second}) {
                QCOMPARE(h->runs().size(), 1);
                QVERIFY(h->runs()[0].record.running);
                QVERIFY2(h->refusal(journal.number()).contains(u"läuft noch"),
                         qPrintable(h->refusal(journal.number())));
            }
            journal.finish(RunJournal::Outcome::Done);
        }
        const RunHistory after = RunHistory::of(fx->path("L"), fx->path("R"));
        QCOMPARE(after.runs().size(), 1);
        QVERIFY(!after.runs()[0].record.running);
        // An empty refusal means that the undo is allowed.
        QVERIFY(after.refusal(after.runs()[0].record.header.number).isEmpty());

        MemoryFileSystem memory;
        memory.addFile("/j", "x");
        FileSystem& fs = memory;
        std::unique_ptr<FolderHandle> top = fs.openFolder("/").value();
        const std::unique_ptr<FileHandle> a = top->openFile("j").value();
        const std::unique_ptr<FileHandle> b = top->openFile("j").value();
        const std::unique_ptr<FileHandle> c = top->openFile("j").value();
        QCOMPARE(a->tryLock(FileHandle::Lock::Shared).valueOr(false), true);
        QCOMPARE(b->tryLock(FileHandle::Lock::Shared).valueOr(false), true);
        // Two shared locks go together, but the third handle asks for the file alone and must be
        // turned down. The fallbacks are the opposite of what is expected, so an error from
        // tryLock fails the test instead of passing for an answer.
        QCOMPARE(c->tryLock().valueOr(true), false);
    }
};

OVN_TEST_MAIN_CORE(TestRunJournal)
#include "tst_runjournal.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "PosixOnly.h"
#include "ProfileFixture.h"
#include "SyncRun.h"
#include "TestEnv.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>
#include <fcntl.h>
#include <memory>

using namespace syncrun;

namespace {

// Where the copy of the test that runs as nobody finds another user's file.
constexpr const char* ForeignLogVariable = "OVN_FOREIGN_LOG";

} // namespace

// --log-file as root and as an ordinary user: a regular file of the running
// user or a new one readable by its owner alone, never a link, another
// user's file, a FIFO, a device or a folder; one it cannot use is told and
// the backup goes on. Each line carries the run's id.
class TestSyncLog : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_foreign;

private slots:
    // QtTest calls this before each data row, so a profile written by one row is gone before the
    // next begins.
    void init() { fixture::resetConfigDir(); }

    void logFileIsOpenedSafely_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // why it is not used; empty: it is
        const QString notRegular = QStringLiteral(
            "keine gewöhnliche Datei (ein Ordner, ein Gerät oder eine benannte Pipe)");
        const struct {
            const char* kind;
            QString reason;
        } rows[] = {
            {"new", QString()},
            {"own", QString()},
            {"link", QStringLiteral("ein Link, dem nicht gefolgt wird")},
            {"foreign", QStringLiteral("sie gehört einem anderen Benutzer")},
            {"fifo", notRegular},
            {"fifo with a reader", notRegular},
            {"device", notRegular},
#ifdef Q_OS_WIN
            // Opened as itself there, and refused as what it is.
            {"folder", notRegular},
#else
            {"folder", QString::fromLocal8Bit(std::strerror(EISDIR))},
#endif
        };
        // Crosses the eight kinds with both users, giving sixteen rows. The test reads the user
        // back from the end of the tag, as in "fifo, nobody", so the tag's form matters.
        for (const char* user : {"root", "nobody"})
            for (const auto& row : rows)
                QTest::addRow("%s, %s", row.kind, user)
                    << QString::fromLatin1(row.kind) << row.reason;
    }
    // A row for nobody takes two passes when started as root: the root process only prepares and
    // reruns it, and the copy, whose effective user is not 0, goes past that block and does the
    // checks. Started by an ordinary user, such a row runs directly.
    void logFileIsOpenedSafely() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const bool asNobody = QString::fromLatin1(QTest::currentDataTag()).endsWith("nobody");
        if (asNobody || kind == "foreign")
            OVN_POSIX_ONLY("owners and users: POSIX only");
        if (kind == "link")
            OVN_POSIX_ONLY("links made by symlink(): POSIX only");
        if (kind.startsWith("fifo"))
            OVN_POSIX_ONLY("FIFOs: POSIX only");
#ifndef Q_OS_WIN
        if (::geteuid() == 0 && asNobody) {
            if (kind == "foreign") {
                // Root's file, which nobody may write.
                m_foreign =
                    std::make_unique<QTemporaryDir>(QDir::tempPath() + "/ordovin-foreign-XXXXXX");
                // Others may pass through the folder to a name they know but not list it. Without
                // that right nobody would fail at the folder and never reach the file whose owner
                // is to be judged.
                QFile::setPermissions(m_foreign->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ExeOwner | QFile::ExeOther);
                const QString log = m_foreign->path() + "/sync.log";
                QFile f(log);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("root's\n");
                f.close();
                // Set apart from creation, so the umask cannot narrow it. As the mode lets
                // everyone write, only the owner is left as a reason to refuse the file.
                QCOMPARE(::chmod(QFile::encodeName(log).constData(), 0666), 0);
                // The copy inherits the path through the environment, and m_foreign keeps the
                // folder in being while it runs. The variable is unset afterwards so that no later
                // copy sees it.
                qputenv(ForeignLogVariable, QFile::encodeName(log));
            }
            programBesideUnprivilegedCopy();
            unprivileged::rerun();
            qunsetenv(ForeignLogVariable);
            return;
        }
        if (::geteuid() != 0 && !asNobody)
            QSKIP("runs as root");
#endif

        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.content("L/a.txt", "neu", DirFixture::DefaultTime);
        fixture::writeProfiles(
            {{"P", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        QByteArray log = fx.path("sync.log");
        // Differs from the log's own path only for a link, where it names the link's target.
        QByteArray behind = log; // what must stay as it was
#ifndef Q_OS_WIN
        int reader = -1;
#endif
        if (kind == "own") {
            fx.content("sync.log", "earlier run\n", DirFixture::DefaultTime);
        } else if (kind == "folder") {
            fx.dir("sync.log");
        } else if (kind == "device") {
#ifdef Q_OS_WIN
            log = "NUL";
#else
            log = "/dev/null";
#endif
        }
#ifndef Q_OS_WIN
        else if (kind == "link") {
            behind = fx.path("victim");
            fx.content("victim", "kept\n", DirFixture::DefaultTime);
            // The target would do as a log by itself, being a regular file of the running user, so
            // the link alone must cause the refusal.
            QCOMPARE(::chmod(behind.constData(), 0600), 0);
            QCOMPARE(::symlink(behind.constData(), log.constData()), 0);
        } else if (kind == "foreign") {
            if (asNobody) {
                log = qgetenv(ForeignLogVariable);
                // Empty when no root process prepared the file, as when an ordinary user starts
                // the test.
                if (log.isEmpty())
                    QSKIP("needs a file of another user, made by root");
            } else {
                fx.content("sync.log", "root's\n", DirFixture::DefaultTime);
                // Root could write this file whoever owns it, so the open itself would not fail:
                // the refusal has to come from comparing owners.
                QCOMPARE(::chown(log.constData(), 65534, 65534), 0);
            }
            behind = log;
        } else if (kind.startsWith("fifo")) {
            QCOMPARE(::mkfifo(log.constData(), 0600), 0);
            // O_NONBLOCK lets this open return with no writer there. With a reader present, even a
            // non-blocking open for writing succeeds, so the program has to look at the file's
            // type and cannot count on an error.
            if (kind == "fifo with a reader")
                reader = ::open(log.constData(), O_RDONLY | O_NONBLOCK);
        }
#endif
        const bool special = kind.startsWith("fifo") || kind == "device";
        // Reading a FIFO here could block and a device has no content to keep, so both count as
        // empty, like a log not yet made.
        const QByteArray before = special || kind == "new" ? QByteArray() : readFile(behind);

        const Run r = run({"P", "--from", "left", "--json", "--log-file", QFile::decodeName(log)});

        // The backup goes on, whatever became of the log.
        QCOMPARE(readFile(fx.path("R/a.txt")), QByteArray("neu"));
        const QJsonObject doc = json(r.out);
        QCOMPARE(doc["counts"]["copied"].toInt(), 1);
#ifndef Q_OS_WIN
        if (reader >= 0) {
            char c;
            // A read of 0 means end of file: no byte was written and no writer still holds the
            // FIFO. A written byte would give 1, a writer still open -1.
            QCOMPARE(::read(reader, &c, 1), ssize_t(0));
            ::close(reader);
        }
#endif
        if (!reason.isEmpty()) {
            // The copy succeeded, yet the exit code is 1, so a caller learns of the lost log
            // without reading the messages.
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.startsWith("P: Die Protokolldatei „" + QFile::decodeName(log) +
                                      "“ lässt sich nicht öffnen: " + reason +
                                      ". Der Lauf geht ohne sie weiter.\n"),
                     qPrintable(r.err));
            QCOMPARE(doc["logFailure"].toString(), reason);
            if (!special && kind != "folder")
                QCOMPARE(readFile(behind), before);
            return;
        }
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(!r.err.contains("P: "), qPrintable(r.err));
#ifdef Q_OS_WIN
        QVERIFY(QFileInfo(QFile::decodeName(log)).isFile());
#else
        struct stat st;
        // lstat() looks at the name itself, so a link to a regular file would not pass.
        QCOMPARE(::lstat(log.constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(st.st_uid, ::geteuid());
        // Only a new file has its mode checked; the mask also takes in the set-id and sticky bits,
        // which must be off.
        if (kind == "new")
            QCOMPARE(st.st_mode & 07777, mode_t(0600));
#endif
        const QByteArray kept = readFile(log);
        // The log is appended to, never truncated: for "own" the first 12 bytes are still "earlier
        // run\n", and the run's lines are counted from there.
        QVERIFY(kept.startsWith(before));
        const QByteArray id = "[" + doc["runId"].toString().toLatin1() + "] ";
        QVERIFY2(QRegularExpression("^[0-9a-f]{8}$").match(doc["runId"].toString()).hasMatch(),
                 qPrintable(doc["runId"].toString()));
        const QByteArrayList lines = kept.mid(before.size()).split('\n');
        QCOMPARE(lines.size(), 4); // start, the file, the end, and nothing after the last break
        for (qsizetype i = 0; i < 3; ++i)
            QVERIFY2(lines[i].startsWith(id), lines[i].constData());
        QCOMPARE(lines[1], id + "+ a.txt");
    }

    // Two runs appending to one log at the same time: every line names its
    // run, and the lines of each run make a whole run.
    void runsSharingALogAreToldApart() {
        DirFixture fx;
        const QString log = QFile::decodeName(fx.path("shared.log"));
        constexpr int Files = 4000;
        QStringList names;
        for (const char* pair : {"one", "two"}) {
            fx.dir(pair);
            fx.dir(QByteArray(pair) + "/L");
            fx.dir(QByteArray(pair) + "/R");
            // Only the left side gets files, so each run finds 4000 to copy, and the logs are long
            // enough for the two runs to overlap.
            for (int i = 0; i < Files; ++i)
                fx.file(QByteArray(pair) + "/L/file-with-a-long-name-" + QByteArray::number(i));
        }
        QList<QProcess*> runs;
        for (const char* pair : {"one", "two"}) {
            // Both are started before either is waited for, else they would write one after the
            // other. With -n they copy nothing but still log each file.
            auto* p = new QProcess(this);
            p->start(program(), {"--left", QFile::decodeName(fx.path(QByteArray(pair) + "/L")),
                                 "--right", QFile::decodeName(fx.path(QByteArray(pair) + "/R")),
                                 "--from", "left", "-n", "--json", "--log-file", log});
            runs << p;
        }
        QStringList ids;
        for (QProcess* p : runs) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
            ids << json(p->readAllStandardOutput())["runId"].toString();
        }
        QVERIFY(ids[0] != ids[1]);
        QHash<QString, QStringList> byRun;
        // The anchors make the whole line count: one that starts with another run's fragment, or
        // lacks its id, does not match and fails the test.
        const QRegularExpression line(R"(^\[([0-9a-f]{8})\] (.*)$)");
        for (const QString& text :
             QString::fromUtf8(readFile(QFile::encodeName(log))).split(u'\n')) {
            if (text.isEmpty())
                continue;
            const auto m = line.match(text);
            QVERIFY2(m.hasMatch(), qPrintable(text));
            byRun[m.captured(1)] << m.captured(2);
        }
        QCOMPARE(byRun.size(), 2);
        for (const QString& id : ids) {
            const QStringList& lines = byRun[id];
            // 4000 files and a line each for start and end make 4002. An id absent from the log
            // would yield an empty list and fail here, before first() is called on it.
            QCOMPARE(lines.size(), Files + 2);
            QVERIFY2(lines.first().contains("Probelauf ohne Profil"), qPrintable(lines.first()));
            // The number is written out in the text and must be changed together with Files.
            QVERIFY2(lines.last().contains("Ende des Probelaufs: 4000 Dateien zu kopieren"),
                     qPrintable(lines.last()));
        }
    }
};

OVN_TEST_MAIN_CORE(TestSyncLog)
#include "tst_synclog.moc"

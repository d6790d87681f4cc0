// SPDX-License-Identifier: GPL-3.0-or-later
#include "PosixOnly.h"
#include "ProfileFixture.h"
#include "SyncRun.h"
#include "TestEnv.h"
#include "sync/SyncProgress.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace syncrun;

namespace {

// No byte that drives a terminal or breaks a line, and valid UTF-8 throughout.
bool printable(const QByteArray& text) {
    // Tab and line break pass because they occur in the output itself: texts of several lines are
    // checked whole, so a line break forged by a name is caught by the exact comparisons in the
    // tests, not here.
    for (const char ch : text) {
        // Where char is signed, a byte such as 0xc3 of an umlaut is negative and would count as
        // below 0x20, so the cast comes before the comparison.
        const uchar c = uchar(ch);
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f)
            return false;
    }
    // U+009B starts a terminal sequence like ESC [ but is the two bytes c2 9b in UTF-8, which the
    // loop lets through; it shows only in the decoded text. The validity check has to stay beside
    // it, as decoding would quietly turn bad bytes into U+FFFD.
    return QByteArrayView(text).isValidUtf8() && !QString::fromUtf8(text).contains(QChar(0x9b));
}

// A file of any name: its bytes as they are.
void writeRaw(const DirFixture& fx, const QByteArray& rel, const QByteArray& bytes) {
#ifdef Q_OS_WIN
    fx.content(rel, bytes, DirFixture::DefaultTime);
#else
    // The path goes to open() as bytes, with no detour through QString, which cannot carry bytes
    // that are not UTF-8.
    const int fd = ::open(fx.path(rel).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    // A failed check in a helper returns from the helper alone: the test is marked as failed, but
    // its caller runs on.
    QVERIFY2(fd >= 0, rel.constData());
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
    // Set after the writing, which would move the time again. Two files written here thus share
    // one time, which the conflict of equal time and different size depends on.
    fx.setTime(rel, DirFixture::DefaultTime);
#endif
}

// A name Windows cannot hold: a control character, a backslash or bytes
// that are not UTF-8.
bool onlyPosixHolds(const QByteArray& name) {
    // DEL and the C1 control are not caught: "d\x7f" and "c\xc2\x9b2J" are valid UTF-8 without a
    // byte below 0x20, so their rows give false. The tab row gives true.
    return !QByteArrayView(name).isValidUtf8() || name.contains('\\') ||
           std::any_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x20; });
}

QString withoutName(const QString& err) {
    QString text = err;
    // With MultilineOption ^ matches at the start of each line; without it only the first line
    // would lose its prefix. Lines that have none stay as they are.
    return text.remove(QRegularExpression("^P: ", QRegularExpression::MultilineOption));
}

} // namespace

// What ordovin-sync tells: names escaped in every line meant for people and
// exact in JSON, counts that add up, an end that a signal does not take
// away, progress on a terminal only.
class TestSyncReport : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row as well, so a profile written for one row does not
    // carry over into the next.
    void init() { fixture::resetConfigDir(); }

    // A name goes into the dry run's list, the log, the messages and the
    // entries of -v escaped as rsync writes it, and into JSON as it is.
    void namesCannotForgeLines_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("escaped");
        // The escape is \# and three octal digits for the byte: a line break is 0x0a, so 012.
        QTest::newRow("line break") << QByteArray("a\n+ passwd") << QByteArray("a\\#012+ passwd");
        QTest::newRow("carriage return") << QByteArray("x\rok") << QByteArray("x\\#015ok");
        QTest::newRow("escape sequence") << QByteArray("\x1b[2Jred") << QByteArray("\\#033[2Jred");
        // The literal is split because a hex escape takes in all hex digits that follow: unsplit,
        // the 2 would become part of \x9b. Each byte is escaped by itself, c2 as 302 and 9b as
        // 233, and the plain 2J comes after.
        QTest::newRow("C1 control (CSI)") << QByteArray("c\xc2\x9b"
                                                        "2J")
                                          << QByteArray("c\\#302\\#2332J");
        QTest::newRow("DEL") << QByteArray("d\x7f") << QByteArray("d\\#177");
        QTest::newRow("not UTF-8") << QByteArray("bad\xff") << QByteArray("bad\\#377");
        // c0 af is a slash spelled in two bytes, which UTF-8 forbids, so both bytes are escaped as
        // invalid ones.
        QTest::newRow("overlong UTF-8") << QByteArray("o\xc0\xaf") << QByteArray("o\\#300\\#257");
        // A backslash that already begins something like an escape is escaped itself (0x5c is
        // octal 134). Otherwise this name and one with a real line break would be written alike.
        QTest::newRow("an escape of its own")
            << QByteArray("lit\\#012") << QByteArray("lit\\#134#012");
        // The counterpart: no # and digits follow, so nothing can be mistaken and the backslash
        // stays single.
        QTest::newRow("a plain backslash")
            << QByteArray("back\\slash") << QByteArray("back\\slash");
        QTest::newRow("a tab stays") << QByteArray("t\tab") << QByteArray("t\tab");
        QTest::newRow("umlauts stay") << QByteArray("Grüße") << QByteArray("Grüße");
    }
    void namesCannotForgeLines() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, escaped);
        if (onlyPosixHolds(name))
            OVN_POSIX_ONLY("names with control characters, backslashes or bytes that are not "
                           "UTF-8: POSIX only");
        DirFixture fx;
        // Parents come before their children: L/c needs L.
        for (const char* d : {"L", "R", "L/c", "R/c"})
            fx.dir(d);
        // Three bytes, the "3 Bytes" of the summary expected below. The conflict beside it does
        // not count there.
        writeRaw(fx, "L/" + name, "neu");
        // A conflict: listed as not copied, with its reason.
        writeRaw(fx, "L/c/" + name, "links");
        // Five bytes on the left and six here, at the same time: neither side is newer, so the
        // pair is a conflict and is not copied.
        writeRaw(fx, "R/c/" + name, "rechts");
        fixture::writeProfiles(
            {{"P", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        // The log lies beside L and R, not in them, so it does not turn up in the comparison.
        const QByteArray log = fx.path("sync.log");
        const QByteArray conflict = "c/" + escaped + " — gleiche Zeit, andere Größe";

        const Run dry = run({"P", "--from", "left", "-n", "--log-file", QFile::decodeName(log)});
        // Compared whole, not searched: a raw line break in the name would add a line of its own
        // starting with "+ " and fail here.
        QCOMPARE(dry.out, "! " + conflict + "\n+ " + escaped + "\n");
        QCOMPARE(dry.err.toUtf8(), "Nicht kopiert:\n" + conflict +
                                       "\nProbelauf: 1 Datei, 3 Bytes, würde von links nach "
                                       "rechts kopiert.\n1 Konflikt (gleiche Zeit, andere "
                                       "Größe): nicht kopiert.\n");
        const Run verbose =
            run({"P", "--from", "left", "-v", "--log-file", QFile::decodeName(log)});
        // The dry run changed nothing, so the real run finds the same work and -v has to list it
        // in the same words.
        QCOMPARE(verbose.out, dry.out);
        // Escaping is for display: the copy in R carries the raw name.
        QCOMPARE(readFile(fx.path("R/" + name)), QByteArray("neu"));
        const QByteArray logged = readFile(log);
        QVERIFY2(logged.contains("] + " + escaped + "\n") && logged.contains("] ! " + conflict),
                 logged.constData());
        // Besides the exact comparisons, each text people read is searched for stray control
        // bytes, including the real run's messages, which are compared nowhere else here.
        for (const QByteArray& text :
             {dry.out, dry.err.toUtf8(), verbose.out, verbose.err.toUtf8(), logged})
            QVERIFY2(printable(text), text.constData());

        // JSON keeps the name as it is.
        fx.dir("L/new");
        // The real run has already copied L/name, so a fresh file in a new folder gives the JSON
        // run something to list as its first entry.
        writeRaw(fx, "L/new/" + name, "neu");
        const Run j = run({"P", "--from", "left", "-n", "--json"});
        const QJsonObject doc = json(j.out);
        const QJsonObject entry = doc["files"][0].toObject();
        // Both sides go through decodeName, so for a name that is not UTF-8 this compares the
        // lossy form; the Base64 field checked next carries the exact bytes.
        QCOMPARE(entry["relativePath"].toString(), QFile::decodeName("new/" + name));
        if (QByteArrayView(name).isValidUtf8())
            QVERIFY(!entry.contains("relativePathBase64"));
        else
            QCOMPARE(QByteArray::fromBase64(entry["relativePathBase64"].toString().toLatin1()),
                     "new/" + name);
    }

    // Names that are not UTF-8 are told apart in JSON by their bytes; a
    // name that is valid UTF-8 needs none.
    void jsonKeepsNamesThatAreNotUtf8() {
        OVN_POSIX_ONLY("names that are not UTF-8: POSIX only");
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        // The first two both decode to "bad" and U+FFFD and differ only in their bytes. The third
        // really contains U+FFFD, as the valid bytes ef bf bd. The list is in sorted order, which
        // the comparison with the sorted result needs.
        const QByteArrayList names{"bad\xfe", "bad\xff", "ok\xef\xbf\xbd"};
        for (const QByteArray& name : names)
            writeRaw(fx, "L/" + name, "x");
        const Run r = run({"--left", QFile::decodeName(fx.path("L")), "--right",
                           QFile::decodeName(fx.path("R")), "--from", "left", "-n", "--json"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject doc = json(r.out);
        const QJsonArray files = doc["files"].toArray();
        QCOMPARE(files.size(), 3);
        QByteArrayList exact;
        for (const QJsonValue f : files) {
            // The bytes are taken from Base64 where the entry has it, else from the text, which is
            // exact for valid UTF-8.
            exact << (f.toObject().contains("relativePathBase64")
                          ? QByteArray::fromBase64(f["relativePathBase64"].toString().toLatin1())
                          : f["relativePath"].toString().toUtf8());
            // Checked where the field is present. It holds the full path of the source, and
            // exact.last() is the name just read from this same entry, so the two steps must keep
            // their order.
            if (f.toObject().contains("sourceBase64"))
                QCOMPARE(QByteArray::fromBase64(f["sourceBase64"].toString().toLatin1()),
                         fx.path("L/" + exact.last()));
        }
        // Sorted so that the test does not depend on the order in which the document lists the
        // files.
        std::sort(exact.begin(), exact.end());
        QCOMPARE(exact, names);
        // Base64 must be there for the two names that lost bytes and absent for "ok" with its
        // genuine U+FFFD: the character in the text alone does not call for it.
        for (const QJsonValue f : files)
            QCOMPARE(f.toObject().contains("relativePathBase64"),
                     f["relativePath"].toString() == QStringLiteral("bad\uFFFD"));
    }

    // The summary, the log's end and the JSON counts add up: the files the
    // search selects are copied, refused or not started (a dry run: to be
    // copied or refused), conflicts apart.
    void countsAddUp_data() {
        QTest::addColumn<QByteArrayList>("refused"); // of the files, those the target refuses
        QTest::addColumn<bool>("conflict");          // and one conflict beside them
        QTest::addColumn<bool>("dry");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("logEnd");
        QTest::addColumn<QString>("counts"); // name=value, each in the JSON counts
        const QByteArrayList files{"a.txt", "b.txt", "d.txt"};
        // Each source file holds 4 bytes, so with b.txt refused two files make 8 bytes. The count
        // files=3 still includes the refused one.
        QTest::newRow("one file, refused, dry run")
            << QByteArrayList{"b.txt"} << false << true
            << "Nicht kopiert:\nb.txt — Ziel ist schreibgeschützt\n"
               "Probelauf: 2 Dateien, 8 Bytes, würden von links nach rechts kopiert.\n"
               "Probelauf: 1 Datei würde abgelehnt.\n"
            << "Ende des Probelaufs: 2 Dateien zu kopieren (8 Bytes), 1 abgelehnt; 0 Konflikte, "
               "0 besondere Dateien, 0 Ordner nicht lesbar; 0 Einträge in den Papierkorb"
            << "files=3 refused=1 conflicts=0";
        // With nothing left to copy the summary says so instead of naming 0 files, while files
        // stays 3.
        QTest::newRow("all refused, dry run")
            << files << false << true
            << "Nicht kopiert:\na.txt — Ziel ist schreibgeschützt\nb.txt — Ziel ist "
               "schreibgeschützt\nd.txt — Ziel ist schreibgeschützt\nNichts zu kopieren.\n"
               "Probelauf: 3 Dateien würden abgelehnt.\n"
            << "Ende des Probelaufs: 0 Dateien zu kopieren (0 Bytes), 3 abgelehnt; 0 Konflikte"
            << "files=3 refused=3";
        // Four names exist, but c.txt is a conflict and not part of files: 3 = 2 copied + 1
        // refused + 0 not started. notCopied is the sum of the last two, and conflicts is counted
        // separately.
        QTest::newRow("a refusal and a conflict")
            << QByteArrayList{"b.txt"} << true << false
            << "Nicht kopiert:\nb.txt — Ziel ist schreibgeschützt\nc.txt — gleiche Zeit, andere "
               "Größe\n2 von 3 Dateien von links nach rechts kopiert, 8 Bytes.\n"
               "Davon nicht kopiert: 1 abgelehnt, 0 nicht begonnen.\n"
               "1 Konflikt (gleiche Zeit, andere Größe): nicht kopiert.\n"
            << "Ende: 2 von 3 Dateien kopiert (8 Bytes), 1 abgelehnt, 0 nicht begonnen; 1 "
               "Konflikte, 0 besondere Dateien, 0 Ordner nicht lesbar; 0 von 0 Einträgen in den "
               "Papierkorb"
            << "files=3 copied=2 refused=1 notStarted=0 notCopied=1 conflicts=1";
        QTest::newRow("a refusal and a conflict, dry run")
            << QByteArrayList{"b.txt"} << true << true
            << "Nicht kopiert:\nb.txt — Ziel ist schreibgeschützt\nc.txt — gleiche Zeit, andere "
               "Größe\nProbelauf: 2 Dateien, 8 Bytes, würden von links nach rechts kopiert.\n"
               "Probelauf: 1 Datei würde abgelehnt.\n"
               "1 Konflikt (gleiche Zeit, andere Größe): nicht kopiert.\n"
            << "Ende des Probelaufs: 2 Dateien zu kopieren (8 Bytes), 1 abgelehnt; 1 Konflikte"
            << "files=3 refused=1 conflicts=1";
        // Nothing is held back, so the list headed "Nicht kopiert:" is missing altogether and 3
        // times 4 bytes make 12.
        QTest::newRow("all copied")
            << QByteArrayList{} << false << false
            << "3 von 3 Dateien von links nach rechts kopiert, 12 Bytes.\n"
            << "Ende: 3 von 3 Dateien kopiert (12 Bytes), 0 abgelehnt, 0 nicht begonnen; 0 "
               "Konflikte"
            << "files=3 copied=3 refused=0 notCopied=0";
    }
    void countsAddUp() {
        QFETCH(QByteArrayList, refused);
        QFETCH(bool, conflict);
        QFETCH(bool, dry);
        QFETCH(QString, err);
        QFETCH(QString, logEnd);
        QFETCH(QString, counts);
        DirFixture fx;
        const time_t t = DirFixture::DefaultTime;
        fx.dir("L");
        fx.dir("R");
        for (const char* name : {"a.txt", "b.txt", "d.txt"}) {
            fx.content("L/" + QByteArray(name), "neue", t);
            // 100 seconds older than the left side, so each of the three is selected for copying;
            // at equal times nothing would be.
            fx.content("R/" + QByteArray(name), "alte", t - 100);
            // Write protection is set once the content is there. It is on the target file itself,
            // which makes the run refuse to replace it.
            if (refused.contains(name))
                QVERIFY(
                    QFile::setPermissions(QFile::decodeName(fx.path("R/" + QByteArray(name))),
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        if (conflict) {
            // c.txt has one time on both sides and 5 against 6 bytes, which neither side wins.
            fx.content("L/c.txt", "links", t);
            fx.content("R/c.txt", "rechts", t);
        }
        fixture::writeProfiles(
            {{"P", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        const QString log = QFile::decodeName(fx.path("sync.log"));
        // With --json standard output carries the document, and the text for people is still
        // compared on standard error.
        QStringList args{"P", "--from", "left", "--json", "--log-file", log};
        if (dry)
            args << "-n";

        const Run r = run(args);

        // A refusal or a conflict alone is enough for exit code 1, in a dry run too; 0 means that
        // nothing was held back.
        const bool complete = refused.isEmpty() && !conflict;
        QCOMPARE(r.exitCode, complete ? 0 : 1);
        QCOMPARE(r.err, err);
        // The log is searched for a part of its end, while standard error above is compared in
        // full.
        QVERIFY2(QString::fromUtf8(readFile(fx.path("sync.log"))).contains(logEnd),
                 readFile(fx.path("sync.log")).constData());
        const QJsonObject doc = json(r.out);
        const QJsonObject c = doc["counts"].toObject();
        for (const QString& pair : counts.split(u' ')) {
            const QStringList nv = pair.split(u'=');
            // A key that is missing reads as 0, so without this check a pair such as refused=0
            // would pass even if the count were gone from the document.
            QVERIFY2(c.contains(nv[0]), qPrintable(nv[0]));
            QCOMPARE(c[nv[0]].toInt(), nv[1].toInt());
        }
    }

    // Ctrl+C while the trees are compared: what was found is copied, and
    // the end says that the comparison was stopped, in the text, the log and
    // the JSON document.
    void aStopWhileComparingIsSaid_data() {
        QTest::addColumn<bool>("dry");
        QTest::newRow("copy") << false;
        QTest::newRow("dry run") << true;
    }
    void aStopWhileComparingIsSaid() {
        QFETCH(bool, dry);
        OVN_POSIX_ONLY("signals sent by strace: Linux only");
        if (!canTrace())
            QSKIP("strace cannot trace here");
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        // One file in each of 40 folders: enough that the signal finds part of the tree still
        // uncompared.
        constexpr int Folders = 40;
        for (int i = 0; i < Folders; ++i) {
            // Counting from 100 gives the names d100 to d139, all of one length, so they sort as
            // they are numbered.
            const QByteArray d = "L/d" + QByteArray::number(100 + i);
            fx.dir(d);
            fx.content(d + "/f", "data", DirFixture::DefaultTime);
        }
        fixture::writeProfiles(
            {{"P", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        const QString log = QFile::decodeName(fx.path("sync.log"));
        // The signal comes with the first file's data, or (a dry run copies
        // nothing) while the folders below the first level are read.
        const QStringList strace = dry ? QStringList{"-e", "trace=getdents64", "-e",
                                                     "inject=getdents64:signal=SIGINT:when=12"}
                                       : QStringList{"-e", "trace=copy_file_range", "-e",
                                                     "inject=copy_file_range:signal=SIGINT:when=1"};
        QStringList args{"P", "--from", "left", "--json", "--log-file", log};
        if (dry)
            args << "-n";

        // strace sends SIGINT itself, tied to a system call and not to a clock: at the first
        // copy_file_range when copying, at the 12th getdents64 in a dry run.
        const Run r = traced(strace, args);

        // Signal 0 means the program ended by itself: it caught SIGINT and finished its report
        // with exit code 1.
        QCOMPARE(r.signal, 0);
        QCOMPARE(r.exitCode, 1);
        const QJsonObject doc = json(r.out);
        QCOMPARE(doc["stopped"].toBool(), true);
        QCOMPARE(doc["comparisonStopped"].toBool(), true);
        const int files = doc["counts"]["files"].toInt();
        // If all 40 had been found, the comparison would have been complete and the flags above
        // would be wrong.
        QVERIFY2(files < Folders, r.out.constData());
        const QString said = QStringLiteral(
            "Der Vergleich wurde angehalten, bevor alle Ordner verglichen waren: die Zahlen "
            "zählen nur, was bis dahin gefunden wurde.");
        const QString err = withoutName(r.err);
        QVERIFY2(err.contains(said), qPrintable(err));
        // The folders are read ahead of the comparison: on a busy machine the
        // stop may come before it found a file.
        const QString counted = !dry ? QStringLiteral("%1 von %2 Dateien")
                                           .arg(doc["counts"]["copied"].toInt())
                                           .arg(files)
                                : files == 0 ? QStringLiteral("Nichts zu kopieren.")
                                             : QStringLiteral("Probelauf: %1 Datei").arg(files);
        // The number of files differs from run to run, so the expected text is built from the JSON
        // counts: text and document must agree. The dry run's pattern ends in "Datei" and so fits
        // both "1 Datei" and "5 Dateien".
        QVERIFY2(err.contains(counted), qPrintable(err));
        const QString logged = QString::fromUtf8(readFile(fx.path("sync.log")));
        QVERIFY2(logged.contains(said) && logged.contains("Rückgabewert 1"), qPrintable(logged));
    }

    // A signal while the end is written (here as it starts) takes nothing
    // away: the summary, the JSON document and the log's end are all there.
    void aSignalInTheLastMomentsKeepsTheEnd_data() {
        QTest::addColumn<QString>("signal");
        QTest::newRow("SIGTERM") << "SIGTERM";
        QTest::newRow("SIGINT") << "SIGINT";
    }
    void aSignalInTheLastMomentsKeepsTheEnd() {
        QFETCH(QString, signal);
        OVN_POSIX_ONLY("signals sent by strace: Linux only");
        if (!canTrace())
            QSKIP("strace cannot trace here");
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.content("L/a.txt", "a", DirFixture::DefaultTime);
        fixture::writeProfiles(
            {{"P", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        // This path is used twice below, as the program's log and as strace's -P filter. They must
        // be the same, as only calls on that path count for when=1; the write of the copied file
        // does not.
        const QString log = QFile::decodeName(fx.path("sync.log"));
        // The log is written at the end: the signal comes with its first write.
        const Run r = traced(
            {"-P", log, "-e", "trace=write", "-e", "inject=write:signal=" + signal + ":when=1"},
            {"P", "--from", "left", "--log-file", log});
        QCOMPARE(r.signal, 0);
        // The one file was already copied when the signal came, so the run counts as complete and
        // ends with 0, unlike a run stopped while comparing.
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err,
                 QStringLiteral("1 von 1 Dateien von links nach rechts kopiert, 1 Bytes.\n"));
        QVERIFY2(readFile(fx.path("sync.log")).contains("Ende: 1 von 1 Dateien kopiert"),
                 readFile(fx.path("sync.log")).constData());
        QCOMPARE(readFile(fx.path("R/a.txt")), QByteArray("a"));
    }

    // Standard output into a pipe nobody reads any more: the run is not
    // killed (SIGPIPE), it says so and ends with 1.
    void outputNobodyReads() {
        OVN_POSIX_ONLY("a pipe without a reader made in the child: POSIX only");
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.content("L/a.txt", "a", DirFixture::DefaultTime);
        // The function passed last sets up the child. SIGPIPE goes back to its default there
        // because an ignored signal stays ignored across exec: the test would then pass even if
        // the program did nothing about it.
        const Run r = start(program(),
                            {"--left", QFile::decodeName(fx.path("L")), "--right",
                             QFile::decodeName(fx.path("R")), "--from", "left", "-n"},
                            [] {
#ifndef Q_OS_WIN
                                ::signal(SIGPIPE, SIG_DFL);
                                int ends[2];
                                // With the reading end closed and the writing end put in place of
                                // standard output, the first write to it fails with EPIPE.
                                if (::pipe(ends) == 0) {
                                    ::close(ends[0]);
                                    ::dup2(ends[1], STDOUT_FILENO);
                                }
#endif
                            });
        // A run killed by SIGPIPE would show that signal here.
        QCOMPARE(r.signal, 0);
        QCOMPARE(r.exitCode, 1);
        // What follows the colon is left open; the check ends at the fixed part of the message.
        QVERIFY2(r.err.contains("Die Standardausgabe ließ sich nicht schreiben: "),
                 qPrintable(r.err));
    }

    // On a terminal a real run shows the bytes, the rate and, once the plan
    // is known, its share done; into a pipe or a log it shows nothing.
    void progressOnATerminalOnly() {
        OVN_POSIX_ONLY("a terminal made by script(1): POSIX only");
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        // Three files of 100,000 bytes, so that there are bytes and a share to show.
        for (int i = 0; i < 3; ++i)
            fx.content("L/f" + QByteArray::number(i), QByteArray(100000, 'x'),
                       DirFixture::DefaultTime);
        fixture::writeProfiles(
            {{"P", QFile::decodeName(fx.path("L")), QFile::decodeName(fx.path("R")), ".*"}});
        const QString log = QFile::decodeName(fx.path("sync.log"));
        // script(1) gives the program a terminal of its own for both streams.
        const Run shown = start(
            QStringLiteral("script"),
            {"-qec", "'" + program() + "' P --from left --log-file '" + log + "'", "/dev/null"});
        // Failure without any output is taken as script(1) not working here. Failure with output
        // goes on to the next check and counts against the program.
        if (shown.exitCode != 0 && shown.out.isEmpty())
            QSKIP("script(1) cannot provide a terminal here");
        // The option -e makes script return the exit code of the command it ran, so this is the
        // program's own.
        QCOMPARE(shown.exitCode, 0);
        const QString text = QString::fromUtf8(shown.out);
        // The line starts with a return and ESC [K, which clears the old one, so each update
        // overwrites the last. The pattern then wants bytes with dots between thousands, the
        // share, a rate with two decimals and the files out of 3.
        QVERIFY2(QRegularExpression(
                     "\r\x1b\\[K[\\d.]+ Bytes  \\d+ %  \\d+,\\d\\d [kMG]B/s  \\d von 3 Dateien")
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        QVERIFY(!readFile(fx.path("sync.log")).contains("B/s"));

        // The target is emptied so that the second run has the same three files to copy; with
        // nothing to do, its silence would prove nothing.
        QDir(QFile::decodeName(fx.path("R"))).removeRecursively();
        fx.dir("R");
        const Run piped = run({"P", "--from", "left"});
        QCOMPARE(piped.exitCode, 0);
        QVERIFY2(!piped.err.contains(u'\r') && !piped.err.contains("B/s"), qPrintable(piped.err));
    }

    // The line itself, as rsync's --info=progress2 has it: bytes, the
    // share of the plan, the rate, the time left.
    void progressLine_data() {
        QTest::addColumn<qint64>("bytesDone");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("filesDone");
        QTest::addColumn<int>("plannedFiles"); // 0: the plan is not known yet
        QTest::addColumn<qint64>("plannedBytes");
        QTest::addColumn<qint64>("msLeft");
        QTest::addColumn<QString>("line");
        // Without a plan there is no share and no total, and the folders read are named instead.
        // -1 stands for a time left that is unknown and drops the "noch" part.
        QTest::newRow("while comparing")
            << qint64(1234567) << 12.345e6 << 3 << 0 << qint64(0) << qint64(-1)
            << "1.234.567 Bytes  12,35 MB/s  3 Dateien kopiert, 7 Ordner gelesen";
        // The share goes by bytes, 500 of 1000 making 50 %, not by files, where 1 of 4 would be 25
        // %.
        QTest::newRow("plan known, rate not yet")
            << qint64(500) << 0.0 << 1 << 4 << qint64(1000) << qint64(-1)
            << "500 Bytes  50 %  0,00 kB/s  1 von 4 Dateien";
        // 2 of 8 billion bytes are 25 %. The time is the value passed in, 3723 seconds or 1:02:03,
        // and is not worked out from the rate, which would give 4 seconds.
        QTest::newRow("time left") << qint64(2'000'000'000) << 1.5e9 << 10 << 40
                                   << qint64(8'000'000'000) << qint64(3723000)
                                   << "2.000.000.000 Bytes  25 %  1,50 GB/s  noch 1:02:03  10 von "
                                      "40 Dateien";
        // With no bytes planned the share falls back on files, 2 of 4, as bytes would mean
        // dividing by zero. A time left of 0 is known and therefore shown, unlike -1.
        QTest::newRow("empty files") << qint64(0) << 0.0 << 2 << 4 << qint64(0) << qint64(0)
                                     << "0 Bytes  50 %  0,00 kB/s  noch 0:00:00  2 von 4 Dateien";
    }
    void progressLine() {
        QFETCH(qint64, bytesDone);
        QFETCH(double, rate);
        QFETCH(int, filesDone);
        QFETCH(int, plannedFiles);
        QFETCH(qint64, plannedBytes);
        QFETCH(qint64, msLeft);
        QFETCH(QString, line);
        // The fixed 7 is the number of folders read and appears only in the row whose plan is
        // unknown.
        QCOMPARE(SyncProgress::copyLine(bytesDone, rate, filesDone, 7, plannedFiles, plannedBytes,
                                        msLeft),
                 line);
    }
};

// Qt Test finds the tests through the meta-object, so a new one must be a private slot, with its
// rows in a slot of the same name plus _data. The moc include has to stay because the Q_OBJECT
// class is defined in a .cpp file.
OVN_TEST_MAIN_CORE(TestSyncReport)
#include "tst_syncreport.moc"

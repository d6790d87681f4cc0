// SPDX-License-Identifier: GPL-3.0-or-later
// ordovin-sync on real media and through faults that stop root too: a USB
// disk through FUSE (exFAT, FAT) killed at one call after another and run
// again, a transient error where the medium's top is looked for, the flush
// that makes a finished run durable, a folder of versions of its own per
// run, and the times of folders and the leftovers of killed runs.
#include "DirFixture.h"
#include "ProfileFixture.h"
#include "SyncRun.h"
#include "TestEnv.h"
#include "fs/TemporaryName.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <csignal>
#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace syncrun;

namespace {

constexpr time_t T = 1'700'000'000; // even: FAT keeps times to two seconds

// Runs here follow kills or are killed: none checks for leaks.
Run sync(const QStringList& args) {
    return start(program(), args, {}, {}, withoutLeakCheck());
}

time_t mtimeOf(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 ? st.st_mtim.tv_sec : -1;
}

QByteArrayList namesIn(const QByteArray& folder) {
    QByteArrayList out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder.toStdString(), ec))
        out << QByteArray::fromStdString(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Ordovin's marked names anywhere below root.
QByteArrayList markedBelow(const QByteArray& root) {
    QByteArrayList out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root.toStdString(), ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (TemporaryName::matches(name.c_str(), name.size()))
            out << QByteArray::fromStdString(it->path().string());
    }
    return out;
}

void removeBelow(const QByteArray& folder) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder.toStdString(), ec))
        std::filesystem::remove_all(e.path(), ec);
}

bool completeRecord(const QByteArray& text) {
    static const QRegularExpression form(QStringLiteral(
        "^\\[Trash "
        "Info\\]\nPath=[^\n]+\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$"));
    return form.match(QString::fromUtf8(text)).hasMatch();
}

// A medium image the test mounts itself: ext2 through a loop device, exFAT
// through exfat-fuse, FAT through fusefat. Unmounted when this goes away.
class Medium {
public:
    ~Medium() {
        if (!m_point.isEmpty()) {
            if (m_fuse)
                QProcess::execute(QStringLiteral("fusermount3"),
                                  {"-u", QFile::decodeName(m_point)});
            else
                ::umount2(m_point.constData(), MNT_DETACH);
        }
        if (!m_loop.isEmpty())
            QProcess::execute(QStringLiteral("losetup"), {"-d", m_loop});
    }

    // An empty text means mounted, else why not.
    QByteArray mount(const QString& kind, const QByteArray& image, const QByteArray& point) {
        if (::geteuid() != 0)
            return "mounting an image needs root";
        const QString img = QFile::decodeName(image);
        const QString mkfs = kind == "ext2"    ? QStringLiteral("mkfs.ext2 -q '%1' 16M")
                             : kind == "exfat" ? QStringLiteral("truncate -s 32M '%1' && "
                                                                "mkfs.exfat '%1'")
                                               : QStringLiteral("truncate -s 32M '%1' && "
                                                                "mkfs.vfat '%1'");
        if (QProcess::execute(QStringLiteral("sh"),
                              {"-c", mkfs.arg(img) + QStringLiteral(" >/dev/null 2>&1")}) != 0)
            return "cannot make the " + kind.toLatin1() +
                   " image (e2fsprogs, exfatprogs, dosfstools)";
        ::mkdir(point.constData(), 0755);
        QProcess p;
        if (kind == "ext2") {
            p.start(QStringLiteral("mount"), {"-o", "loop", img, QFile::decodeName(point)});
        } else if (kind == "exfat") {
            QProcess losetup;
            losetup.start(QStringLiteral("losetup"), {"-f", "--show", img});
            if (!losetup.waitForFinished() || losetup.exitCode() != 0)
                return "no loop device to be had";
            m_loop = QString::fromLocal8Bit(losetup.readAllStandardOutput()).trimmed();
            p.start(QStringLiteral("mount.exfat-fuse"), {m_loop, QFile::decodeName(point)});
        } else {
            p.start(QStringLiteral("fusefat"), {"-o", "rw+", img, QFile::decodeName(point)});
        }
        if (!p.waitForFinished() || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return "cannot mount the " + kind.toLatin1() + " image";
        m_point = point;
        m_fuse = kind != "ext2";
        return {};
    }

private:
    QByteArray m_point;
    QString m_loop;
    bool m_fuse = false;
};

QByteArray uidTrash() {
    return ".Trash-" + QByteArray::number(::geteuid());
}

} // namespace

class TestSyncMedium : public QObject {
    Q_OBJECT

    bool m_fusefat = false;

    void profile(const QByteArray& left, const QByteArray& right) {
        fixture::writeProfiles({{"P", QFile::decodeName(left), QFile::decodeName(right), ".*"}});
    }

    // The source: a.txt newer than the backup's, sub/b.txt new, a hidden
    // folder's c.txt new; the backup: its old a.txt, sub/ with another time.
    void prepare(const QByteArray& left, const QByteArray& right, const QByteArray& top) {
        removeBelow(top);
        QVERIFY(QDir().mkpath(QFile::decodeName(left + "/sub")));
        QVERIFY(QDir().mkpath(QFile::decodeName(left + "/.hidden")));
        QVERIFY(QDir().mkpath(QFile::decodeName(right + "/sub")));
        DirFixture::write(left + "/a.txt", "new version", T + 100);
        DirFixture::write(left + "/sub/b.txt", "b", T);
        DirFixture::write(left + "/.hidden/c.txt", "c", T);
        DirFixture::setTimeOf(left + "/sub", T - 1000);
        DirFixture::write(right + "/a.txt", "old version", T - 100000);
        DirFixture::setTimeOf(right + "/sub", T - 5000);
    }

    // What the backup holds once a run went through, whatever was killed
    // before: the copies whole with their times, the folders' times their
    // sources', the replaced version whole in the trash with its record, no
    // record without its entry, nothing of Ordovin's own left anywhere.
    void checkBackup(const QByteArray& left, const QByteArray& right, const QByteArray& top,
                     const QByteArray& when) {
        const char* at = when.constData();
        QVERIFY2(readFile(right + "/a.txt") == "new version", at);
        QVERIFY2(mtimeOf(right + "/a.txt") == T + 100, at);
        QVERIFY2(readFile(right + "/sub/b.txt") == "b", at);
        QVERIFY2(mtimeOf(right + "/sub/b.txt") == T, at);
        // fusefat writes a folder's time anew as a handle on it closes.
        QVERIFY2(m_fusefat || mtimeOf(right + "/sub") == mtimeOf(left + "/sub"),
                 (when + " " + QByteArray::number(qint64(mtimeOf(right + "/sub"))) + " " +
                  QByteArray::number(qint64(mtimeOf(left + "/sub"))))
                     .constData());
        if (exists(right + "/.hidden/c.txt")) {
            QVERIFY2(readFile(right + "/.hidden/c.txt") == "c", at);
            QVERIFY2(mtimeOf(right + "/.hidden/c.txt") == T, at);
        }
        QVERIFY2(markedBelow(top).isEmpty(),
                 (when + ": " + markedBelow(top).join(' ')).constData());
        const QByteArray trash = top + '/' + uidTrash();
        const QByteArrayList records = namesIn(trash + "/info");
        const QByteArrayList entries = namesIn(trash + "/files");
        QVERIFY2(!entries.isEmpty(), at);
        QCOMPARE(records.size(), entries.size());
        for (const QByteArray& entry : entries) {
            QVERIFY2(records.contains(entry + ".trashinfo"), (when + ": " + entry).constData());
            QVERIFY2(completeRecord(readFile(trash + "/info/" + entry + ".trashinfo")), at);
            QVERIFY2(readFile(trash + "/files/" + entry) == "old version",
                     (when + ": " + entry).constData());
        }
    }

private slots:
    void init() { fixture::resetConfigDir(); }

    // A USB disk through FUSE, the run killed at one call after another of
    // a kind and then run again (without hidden files, as a later run may):
    // the kill leaves no record half written, and after the next run the
    // backup is whole and true to its times (exFAT keeps a time through a
    // rename, FAT through fusefat moves it there), the old version whole
    // in the trash, and no leftover of the killed run remains, also in a
    // hidden folder the next run does not enter, also an empty one.
    void killedRunsOnAUsbDisk_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("calls");
        const QString writes = QStringLiteral("write,pwrite64,copy_file_range");
        const QString renames = QStringLiteral("rename,renameat,renameat2,linkat");
        const QString times = QStringLiteral("utimensat");
        QTest::newRow("exFAT, writes") << "exfat" << writes;
        QTest::newRow("exFAT, renames") << "exfat" << renames;
        QTest::newRow("exFAT, times") << "exfat" << times;
        QTest::newRow("exFAT, flushes") << "exfat" << QStringLiteral("fsync,syncfs");
        QTest::newRow("exFAT, removals") << "exfat" << QStringLiteral("unlink,unlinkat");
        QTest::newRow("FAT, writes") << "fat" << writes;
        QTest::newRow("FAT, renames") << "fat" << renames;
        QTest::newRow("FAT, times") << "fat" << times;
    }
    void killedRunsOnAUsbDisk() {
        QFETCH(QString, kind);
        QFETCH(QString, calls);
        if (!canTrace())
            QSKIP("strace cannot trace here");
        DirFixture fx;
        Medium medium;
        if (const QByteArray why = medium.mount(kind, fx.path("disk.img"), fx.path("disk"));
            !why.isEmpty())
            QSKIP(why.constData());
        m_fusefat = kind == "fat";
        const QByteArray top = fx.path("disk");
        const QByteArray left = fx.path("L");
        const QByteArray right = top + "/R";
        profile(left, right);
        int n = 1;
        for (; n < 300; ++n) {
            prepare(left, right, top);
            if (QTest::currentTestFailed())
                return;
            const Run killed =
                traced({"-e", "trace=" + calls, "-e",
                        "inject=" + calls + ":signal=SIGKILL:when=" + QString::number(n)},
                       {"P", "--from", "left", "--hidden"});
            const QByteArray when =
                kind.toLatin1() + " killed at " + calls.toLatin1() + " " + QByteArray::number(n);
            // Under strace a program killed makes strace exit with 128 + its signal.
            if (killed.signal == 0 && killed.exitCode != 128 + SIGKILL) {
                // Past the last such call: the run went through by itself.
                QVERIFY2(killed.exitCode == 0, qPrintable(killed.err));
                checkBackup(left, right, top, "unkilled");
                QCOMPARE(readFile(right + "/.hidden/c.txt"), QByteArray("c"));
                break;
            }
            const QByteArray info = top + '/' + uidTrash() + "/info";
            for (const QByteArray& name : namesIn(info))
                if (name.endsWith(".trashinfo"))
                    QVERIFY2(completeRecord(readFile(info + '/' + name)),
                             (when + ": " + name).constData());
            const Run again = sync({"P", "--from", "left"});
            QVERIFY2(again.exitCode == 0, qPrintable(when + ": " + again.err));
            checkBackup(left, right, top, when);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(n > 1);
    }

    // Through FUSE a flush of the whole file system reaches no disk: each
    // copy is flushed by itself before its rename. And on any disk the run
    // flushes the target after its last rename before it says it is done;
    // a flush that fails there is a failure of the run.
    // On a local disk several files are copied at a time and share their
    // flushes: each copy takes its name only after a flush of its file
    // system that began once its last byte was written and ended without
    // fault.
    void copiesTakeTheirNamesOnlyOnceFlushed() {
        if (!canTrace())
            QSKIP("strace cannot trace here");
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        for (int d = 0; d < 4; ++d) {
            const QByteArray folder = "L/d" + QByteArray::number(d);
            fx.dir(folder);
            for (int i = 0; i < 60; ++i)
                DirFixture::write(fx.path(folder + "/f" + QByteArray::number(i)),
                                  QByteArray(100 + 997 * i, char('a' + d)), T);
        }
        profile(fx.path("L"), fx.path("R"));
        const QByteArray log = fx.path("trace.log");
        const Run r = start(QStringLiteral("strace"),
                            {"-f", "-qq", "-o", QFile::decodeName(log), "-e",
                             "trace=copy_file_range,write,pwrite64,syncfs,linkat,renameat2",
                             program(), "P", "--from", "left"},
                            {}, {}, withoutLeakCheck());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readFile(fx.path("R/d3/f59")), QByteArray(100 + 997 * 59, 'd'));

        // Lines in the order of the calls' beginnings and ends; a call that
        // another thread interrupts shows as "<unfinished ...>" and later
        // "<... name resumed>".
        static const QRegularExpression callLine(
            QStringLiteral("^(\\d+) +(?:<\\.\\.\\. (\\w+) resumed>.*|(\\w+)\\((.*))$"));
        struct Open {
            QByteArray name;
            int fd = -1;
            qsizetype begun = 0;
        };
        QHash<QByteArray, Open> open;                       // by thread
        QHash<QByteArray, QHash<int, qsizetype>> lastWrite; // thread, fd: its end
        QList<std::pair<qsizetype, qsizetype>> flushes;     // begun, ended (each = 0)
        int placed = 0;
        const QByteArrayList lines = readFile(log).split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = callLine.match(QString::fromUtf8(lines[i]));
            if (!m.hasMatch())
                continue;
            const QByteArray pid = m.captured(1).toLatin1();
            const QString rest = m.captured(4);
            Open call;
            bool ended = true;
            QString result;
            if (!m.captured(3).isEmpty()) {
                call = {m.captured(3).toLatin1(), -1, i};
                const QStringList args = rest.split(u',');
                if (call.name == "copy_file_range" && args.size() > 2)
                    call.fd = args[2].trimmed().toInt();
                else if (call.name == "write" || call.name == "pwrite64")
                    call.fd = args[0].trimmed().toInt();
                else if (call.name == "linkat" && rest.contains("/proc/self/fd/"))
                    call.fd = rest.section("/proc/self/fd/", 1).section(u'"', 0, 0).toInt();
                ended = !rest.endsWith(QStringLiteral("<unfinished ...>"));
                if (!ended)
                    open.insert(pid, call);
                // strace lines up the results: "call(...)   = 0".
                result = rest.mid(rest.lastIndexOf(QStringLiteral("= ")) + 2);
                if (call.name == "linkat" || call.name == "renameat2") {
                    // The copy takes its name as this call begins.
                    QVERIFY2(call.name == "linkat", lines[i].constData());
                    const qsizetype written = lastWrite[pid].value(call.fd, -1);
                    QVERIFY2(written >= 0, lines[i].constData());
                    const bool flushedSince =
                        std::any_of(flushes.begin(), flushes.end(), [&](const auto& f) {
                            return f.first > written && f.second < i;
                        });
                    QVERIFY2(flushedSince, lines[i].constData());
                    ++placed;
                }
            } else {
                call = open.take(pid);
                result = QString::fromUtf8(lines[i].mid(lines[i].lastIndexOf("= ") + 2));
            }
            if (!ended)
                continue;
            if (call.name == "syncfs" && result.startsWith(u'0'))
                flushes.append({call.begun, i});
            else if (call.fd >= 0 && call.name != "linkat")
                lastWrite[pid][call.fd] = i;
        }
        QCOMPARE(placed, 240);
    }

    void doneIsOnTheDisk_data() {
        QTest::addColumn<QString>("kind"); // "" for the local disk
        QTest::addColumn<bool>("failFlush");
        QTest::newRow("local disk") << "" << false;
        QTest::newRow("exFAT through FUSE") << "exfat" << false;
        QTest::newRow("local disk, every flush fails") << "" << true;
    }
    void doneIsOnTheDisk() {
        QFETCH(QString, kind);
        QFETCH(bool, failFlush);
        if (!canTrace())
            QSKIP("strace cannot trace here");
        DirFixture fx;
        Medium medium;
        QByteArray top = fx.path("R");
        if (kind.isEmpty()) {
            fx.dir("R");
        } else if (const QByteArray why = medium.mount(kind, fx.path("disk.img"), top);
                   !why.isEmpty()) {
            QSKIP(why.constData());
        }
        fx.dir("L");
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            DirFixture::write(fx.path("L/") + name, name, T);
        profile(fx.path("L"), top);
        const QByteArray log = fx.path("trace.log");
        const QString set =
            QStringLiteral("rename,renameat,renameat2,linkat,syncfs,fsync,fdatasync");
        QStringList faults{"-o", QFile::decodeName(log), "-e", "trace=" + set};
        // Every flush of the target: those the copies share on a local disk
        // and the last one.
        if (failFlush)
            faults << "-P" << QFile::decodeName(top) << "-e"
                   << "inject=syncfs:error=EIO";
        const Run r =
            start(QStringLiteral("strace"),
                  QStringList{"-f", "-qq"} + faults + QStringList{program(), "P", "--from", "left"},
                  {}, {}, withoutLeakCheck());

        if (failFlush) {
            // A copy that may not be on the disk never takes its name.
            QVERIFY(!exists(top + "/c.txt"));
            QVERIFY2(r.exitCode == 1, readFile(log).constData());
            QVERIFY2(r.err.contains("nicht auf den Datenträger"), qPrintable(r.err));
            return;
        }
        QCOMPARE(readFile(top + "/c.txt"), QByteArray("c.txt"));
        QCOMPARE(r.exitCode, 0);
        qsizetype lastPlace = -1, lastFlush = -1, fileFlushes = 0;
        const QByteArrayList lines = readFile(log).split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QByteArray& line = lines[i];
            if (line.contains("rename") || line.contains("linkat("))
                lastPlace = i;
            if ((line.contains("syncfs(") || line.contains("fsync(")) && line.contains("= 0"))
                lastFlush = i;
            if (line.contains("fsync(") && line.contains("= 0"))
                ++fileFlushes;
        }
        QVERIFY(lastPlace >= 0);
        QVERIFY2(lastFlush > lastPlace, readFile(log).constData());
        if (!kind.isEmpty())
            QVERIFY2(fileFlushes >= 3, readFile(log).constData());
    }

    // Each run keeps its versions in a folder it makes new, for its owner
    // alone: a run in the same second as another (a retry) gets its own and
    // does not fail, and a folder or a link someone else put where the
    // run's folder would go is never used.
    void versionsFolderIsNewForEachRun_data() {
        QTest::addColumn<QString>("taken");
        QTest::newRow("a retry in the same second") << "earlier run";
        QTest::newRow("another user's folder") << "other user";
        QTest::newRow("a link") << "link";
    }
    void versionsFolderIsNewForEachRun() {
        QFETCH(QString, taken);
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.dir("versions");
        fx.dir("elsewhere");
        fx.content("L/a.txt", "new version", T + 100);
        fx.content("R/a.txt", "old version", T);
        profile(fx.path("L"), fx.path("R"));
        // Every name the run can pick in the next seconds is taken.
        QByteArrayList made;
        const QDateTime now = QDateTime::currentDateTime();
        for (int s = -2; s <= 30; ++s) {
            const QByteArray name =
                now.addSecs(s).toString(QStringLiteral("yyyy-MM-dd_HH.mm.ss")).toLatin1();
            const QByteArray path = fx.path("versions/" + name);
            made << name;
            if (taken == "link") {
                QCOMPARE(::symlink(fx.path("elsewhere").constData(), path.constData()), 0);
                continue;
            }
            QCOMPARE(::mkdir(path.constData(), 0755), 0);
            DirFixture::write(path + "/a.txt", "an earlier run's version", T - 100);
            if (taken == "other user")
                QCOMPARE(::chown(path.constData(), 65534, 65534) == 0 || ::geteuid() != 0, true);
        }

        const Run r =
            sync({"P", "--from", "left", "--versions", QFile::decodeName(fx.path("versions"))});

        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(readFile(fx.path("R/a.txt")), QByteArray("new version"));
        QCOMPARE(namesIn(fx.path("elsewhere")), QByteArrayList());
        QByteArrayList own;
        for (const QByteArray& name : namesIn(fx.path("versions")))
            if (!made.contains(name))
                own << name;
        QCOMPARE(own.size(), 1);
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d_\\d+$"))
                     .match(QString::fromLatin1(own[0]))
                     .hasMatch(),
                 own[0].constData());
        const QByteArray folder = fx.path("versions/" + own[0]);
        QCOMPARE(readFile(folder + "/a.txt"), QByteArray("old version"));
        struct stat st;
        QCOMPARE(::lstat(folder.constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(uint(st.st_mode & 0777), 0700u);
        QCOMPARE(st.st_uid, ::geteuid());
        for (const QByteArray& name : made)
            if (taken != "link")
                QCOMPARE(readFile(fx.path("versions/" + name + "/a.txt")),
                         QByteArray("an earlier run's version"));
    }

    // A mirror moves entries out of folders: the folders keep their
    // sources' times all the same.
    void mirrorKeepsFolderTimes() {
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.dir("L/sub");
        fx.dir("R/sub");
        fx.content("L/sub/keep.txt", "keep", T);
        fx.content("R/sub/keep.txt", "keep", T);
        fx.content("R/sub/gone.txt", "only in the backup", T);
        fx.content("R/alone.txt", "only in the backup", T);
        DirFixture::setTimeOf(fx.path("L/sub"), T - 1000);
        DirFixture::setTimeOf(fx.path("R/sub"), T - 1000);
        DirFixture::setTimeOf(fx.path("L"), T - 2000);
        DirFixture::setTimeOf(fx.path("R"), T - 2000);
        profile(fx.path("L"), fx.path("R"));

        const Run r = sync({"P", "--from", "left", "--mirror"});

        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(!exists(fx.path("R/sub/gone.txt")) && !exists(fx.path("R/alone.txt")));
        QCOMPARE(mtimeOf(fx.path("R/sub")), T - 1000);
        QCOMPARE(mtimeOf(fx.path("R")), T - 2000);
    }

    // Temporaries of a killed copy are hidden names: the next run finds and
    // removes them also where hidden files are left out and nothing is to
    // be copied.
    void leftoversWhereNothingIsCopied() {
        DirFixture fx;
        fx.dir("L");
        fx.dir("R");
        fx.dir("L/sub");
        fx.dir("R/sub");
        fx.content("L/sub/same.txt", "same", T);
        fx.content("R/sub/same.txt", "same", T);
        const QByteArray leftover = fx.path("R/sub/" + TemporaryName::make("same.txt"));
        DirFixture::write(leftover, "half a copy", T);
        profile(fx.path("L"), fx.path("R"));

        const Run r = sync({"P", "--from", "left"});

        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(!exists(leftover));
        QCOMPARE(readFile(fx.path("R/sub/same.txt")), QByteArray("same"));
    }

    // One transient error where a folder above the backup is looked at: the
    // medium's top comes from the mount table, so the old versions and the
    // mirrored entries go to the trash at the top, never into one inside the
    // backup. A mount table that cannot be read gives no trash at all: the
    // file is not replaced, nothing is moved.
    void aTransientErrorPutsNoTrashInTheBackup_data() {
        QTest::addColumn<bool>("tableUnreadable");
        QTest::newRow("a folder above cannot be looked at") << false;
        QTest::newRow("the mount table cannot be read") << true;
    }
    void aTransientErrorPutsNoTrashInTheBackup() {
        QFETCH(bool, tableUnreadable);
        if (!canTrace())
            QSKIP("strace cannot trace here");
        DirFixture fx;
        Medium medium;
        const QByteArray top = fx.path("disk");
        if (const QByteArray why = medium.mount(QStringLiteral("ext2"), fx.path("disk.img"), top);
            !why.isEmpty())
            QSKIP(why.constData());
        fx.dir("L");
        const QByteArray right = top + "/a/backup";
        QVERIFY(QDir().mkpath(QFile::decodeName(right)));
        fx.content("L/a.txt", "new version", T + 100);
        DirFixture::write(right + "/a.txt", "old version", T);
        DirFixture::write(right + "/gone.txt", "only in the backup", T);
        profile(fx.path("L"), right);
        const QString above = QFile::decodeName(top + "/a");

        const QStringList faults =
            tableUnreadable
                ? QStringList{"-P", "/proc/self/mountinfo",        "-e", "trace=open,openat",
                              "-e", "inject=open,openat:error=EIO"}
                : QStringList{"-P", above,
                              "-e", "trace=stat,lstat,newfstatat,statx",
                              "-e", "inject=stat,lstat,newfstatat,statx:error=EIO"};
        const Run r = traced(faults, {"P", "--from", "left", "--mirror"});

        for (const QByteArray& name : namesIn(right))
            QVERIFY2(!name.startsWith(".Trash"), name.constData());
        if (tableUnreadable) {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains("kein Papierkorb"), qPrintable(r.err));
            QCOMPARE(readFile(right + "/a.txt"), QByteArray("old version"));
            QCOMPARE(readFile(right + "/gone.txt"), QByteArray("only in the backup"));
            QVERIFY(!exists(top + '/' + uidTrash() + "/files/a.txt"));
            return;
        }
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(readFile(right + "/a.txt"), QByteArray("new version"));
        QVERIFY(!exists(right + "/gone.txt"));
        for (const QByteArray& name : namesIn(right))
            QVERIFY2(!name.startsWith(".Trash"), name.constData());
        const QByteArray trash = top + '/' + uidTrash();
        QCOMPARE(readFile(trash + "/files/a.txt"), QByteArray("old version"));
        QCOMPARE(readFile(trash + "/files/gone.txt"), QByteArray("only in the backup"));
    }
};

OVN_TEST_MAIN_CORE(TestSyncMedium)
#include "tst_syncmedium.moc"

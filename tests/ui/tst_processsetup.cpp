// SPDX-License-Identifier: GPL-3.0-or-later
#include "CopyFiles.h"
#include "TestEnv.h"
#include "fileops/FileOperations.h"
#include "fileops/OperationProgress.h"
#include "fileops/ProcessSetup.h"

#include <QProcess>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// What the program's main sets up for the whole process before any copy.
class TestProcessSetup : public QObject {
    Q_OBJECT

    static QString program() { return QCoreApplication::applicationDirPath() + "/ordovin"; }

    // The signals that process pid ignores, from /proc.
    static quint64 ignoredSignals(qint64 pid) {
        // A process whose status cannot be opened gives 0, the same as one that ignores nothing,
        // so the polling loop below just tries again.
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        // The kernel prints the mask in hexadecimal after the 7 characters of "SigIgn:", with
        // signal n at bit n - 1.
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("SigIgn:"))
                return line.mid(7).trimmed().toULongLong(nullptr, 16);
        return 0;
    }

    // The size check catches a short write; f closes on return, which flushes the data before
    // anyone else opens the file.
    static bool writeFile(const QString& path, const QByteArray& data) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
    }

    // The text "<missing>" keeps a vanished file apart from an empty one in a failed comparison.
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void programIgnoresFileSizeSignal() {
        // An ignored signal is inherited: make sure the program sets it itself.
        const auto saved = std::signal(SIGXFSZ, SIG_DFL);
        QProcess ordovin;
        ordovin.start(program(), {});
        QVERIFY(ordovin.waitForStarted());
        // On x86 Linux SIGXFSZ is 25, so this is bit 24, mask 0x1000000.
        const quint64 bit = quint64(1) << (SIGXFSZ - 1);
        // Being started means only that the program was executed; its main may not have run yet,
        // hence the polling.
        QDeadlineTimer deadline(10000);
        while (!(ignoredSignals(ordovin.processId()) & bit) && !deadline.hasExpired())
            QThread::msleep(20);
        // Kept in a variable and checked last: a failing QVERIFY2 returns at once and would skip
        // the kill and the restored handler.
        const bool ignored = ignoredSignals(ordovin.processId()) & bit;
        ordovin.kill();
        ordovin.waitForFinished(5000);
        std::signal(SIGXFSZ, saved);
        QVERIFY2(ignored, "ordovin does not ignore SIGXFSZ");
    }

    // A copy beyond "ulimit -f" in a process set up as the program's is: the
    // file is reported as not copied, the old target stays, no temporary is
    // left, and the process lives on.
    void copyBeyondFileSizeLimitIsReported() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath("big.bin");
        const QString target = dir.filePath("dst/big.bin");
        QVERIFY(QDir(dir.path()).mkdir("dst"));
        // 256 KiB is four times the limit set below, so the copy must run into it part of the way
        // through.
        QVERIFY(writeFile(source, QByteArray(256 * 1024, 'n')));
        QVERIFY(writeFile(target, "old target"));
        int pipeFds[2];
        QCOMPARE(::pipe2(pipeFds, O_CLOEXEC), 0);

        // The limit and the signal setting stay with the child. It leaves through _exit, so its
        // copy of dir is not destroyed and the folder remains for the parent to inspect.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            setUpProcessForCopies();
            struct rlimit limit;
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 64 * 1024;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // Keeps the failures handed over at the end, for the child to write into the pipe.
            struct Report : OperationProgress {
                void begin(int, qint64) override {}
                bool step(int, qint64, const QByteArray&) override { return true; }
                void finished(const OperationFailures& f, bool) override { failures = f; }
                OperationFailures failures;
            } report;
            const bool copied =
                copyFiles({QFile::encodeName(source)}, {QFile::encodeName(target)}, report);
            QByteArray out = copied ? QByteArray("copied") : QByteArray("not copied");
            for (const OperationFailure& f : report.failures)
                out += '\n' + f.path + ": " + f.reason.toUtf8();
            (void)!::write(pipeFds[1], out.constData(), size_t(out.size()));
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        QByteArray told;
        char buf[512];
        // read returns 0 once no write end is open; that is why the parent closed its own before
        // this loop, which would otherwise block.
        for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
            told.append(buf, n);
        ::close(pipeFds[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);

        // Death by SIGXFSZ would fail WIFEXITED here.
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                 qPrintable(QStringLiteral("the copy ended the process, status %1").arg(status)));
        QCOMPARE(told, "not copied\n" + QFile::encodeName(target) + ": " + std::strerror(EFBIG));
        QCOMPARE(readFile(target), QByteArray("old target"));
        // QDir::Hidden makes a leftover temporary with a leading dot count too.
        QCOMPARE(QDir(dir.filePath("dst")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"big.bin"});
    }
};

OVN_TEST_MAIN_GUI(TestProcessSetup)
#include "tst_processsetup.moc"

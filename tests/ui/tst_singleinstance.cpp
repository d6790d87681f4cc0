// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingPresenter.h"
#include "TestEnv.h"
#include "ui/MainWindow.h"
#include "ui/SingleInstance.h"

#include <QProcess>
#include <QSignalSpy>

#ifndef Q_OS_WIN
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

// One instance per user: the lock decides the owner, the channel brings it to the front.
class TestSingleInstance : public QObject {
    Q_OBJECT

    static QString program() { return QCoreApplication::applicationDirPath() + "/ordovin"; }
    // Has to name the file the channel itself uses, so the last part matches the name given to
    // SingleInstance in these tests.
    static QString socketPath() { return SingleInstance::channelDir() + "/OVNServer"; }

private slots:
    void channelLivesInPrivateFolder() {
#ifdef Q_OS_WIN
        QSKIP("the channel is a named pipe there, in no folder");
#else
        const QString dir = SingleInstance::channelDir();
        QCOMPARE(dir, qEnvironmentVariable("XDG_RUNTIME_DIR"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(dir).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 077), 0);
#endif
    }

    void unsafeRuntimeFolderFallsBackToPrivateOne() {
#ifdef Q_OS_WIN
        QSKIP("the channel is a named pipe there, in no folder");
#else
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        const QString open = testenv::home().path() + "/open-runtime";
        QDir().mkpath(open);
        QFile::setPermissions(open, QFileDevice::Permissions(0x7777));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open));
        const QString dir = SingleInstance::channelDir();
        qputenv("XDG_RUNTIME_DIR", saved);
        QVERIFY(dir != open);
        QVERIFY(dir.endsWith(QStringLiteral("/ordovin-%1").arg(::getuid())));
#endif
    }

    void secondOwnerInProcessSendsMessage() {
#ifdef Q_OS_WIN
        // Both ends of a named pipe on one thread: the client has closed
        // before the server reads, and the pipe drops the message.
        QSKIP("both ends of the channel on one thread: POSIX only");
#endif
        SingleInstance first(QStringLiteral("OVNServer"));
        QVERIFY(!first.instanceRunning(QStringLiteral("x")));
        QVERIFY(first.listen());
        QSignalSpy spy(&first, &SingleInstance::messageReceived);
        SingleInstance second(QStringLiteral("OVNServer"));
        QVERIFY(second.instanceRunning(QStringLiteral("Nur einmal starten möglich!")));
        QVERIFY(spy.wait(2000));
        QCOMPARE(spy.first().first().toString(), QStringLiteral("Nur einmal starten möglich!"));
    }

    void leftoversOfACrashDoNotBlock() {
        // A socket file nobody listens on (Windows' pipes go with their
        // process) and a lock of a process that is gone.
#ifndef Q_OS_WIN
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath());
        ::unlink(path.constData());
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
        QVERIFY(QFile::exists(socketPath()));
#endif
        QFile lock(SingleInstance::channelDir() + "/OVNServer.lock");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("2147480000\nordovin\n\n");
        lock.close();

        SingleInstance owner(QStringLiteral("OVNServer"));
        QVERIFY(!owner.instanceRunning(QStringLiteral("x")));
        QVERIFY(owner.listen());
    }

    void secondStartRaisesTheRunningWindow() {
        RecordingPresenter boxes;
        SingleInstance channel(QStringLiteral("OVNServer"));
        QVERIFY(!channel.instanceRunning(QStringLiteral("x")));
        MainWindow w(&channel);
        w.show();
        w.showMinimized();
        QSignalSpy raised(&w, &MainWindow::broughtToFront);

        QProcess second;
        second.start(program(), {});
        QVERIFY(second.waitForStarted());
        QVERIFY(raised.wait(15000));
        // The window goes on answering while the second start ends.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!w.isMinimized());
        QVERIFY(w.isVisible());
        // The second start showed nothing: it printed no box and opened no window.
        QVERIFY(second.readAllStandardError().isEmpty());
    }

    void twoStartsAtOnceLeaveOneInstance() {
        QProcess a, b;
        a.start(program(), {});
        b.start(program(), {});
        QVERIFY(a.waitForStarted() && b.waitForStarted());
        // One of them ends at once with 0; the other keeps running.
        QProcess* ended = nullptr;
        QDeadlineTimer deadline(20000);
        // Either process may lose the race, so both are polled in turn; waiting on a single one
        // could pick the one that keeps running.
        while (!ended && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            if (a.state() == QProcess::NotRunning)
                ended = &a;
            else if (b.state() == QProcess::NotRunning)
                ended = &b;
            else
                QThread::msleep(50);
        }
        QVERIFY(ended);
        QCOMPARE(ended->exitCode(), 0);
        QProcess* running = ended == &a ? &b : &a;
        // A wait that times out here means that the other process is still running.
        QVERIFY(!running->waitForFinished(1000));
        running->terminate();
        running->waitForFinished(5000);
    }
};

OVN_TEST_MAIN_GUI(TestSingleInstance)
#include "tst_singleinstance.moc"

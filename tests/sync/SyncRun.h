// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DirFixture.h"
#include "Unprivileged.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <functional>
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// ordovin-sync run as cron or a timer runs it: no display, the outcome in
// the exit code and on its two streams.
namespace syncrun {

struct Run {
    int exitCode = -1; // -1: killed by a signal, or it did not end
    int signal = 0;    // the signal that ended it
    QByteArray out;
    QString err;
};

inline QString program() {
    return QCoreApplication::applicationDirPath() + "/ordovin-sync";
}

// command with args; inChild runs in the child before the program starts
// (POSIX only: a test that needs it does not run on Windows); with: variables
// set for it besides the test's own.
inline Run start(const QString& command, const QStringList& args,
                 const std::function<void()>& inChild = {}, const QString& workingDir = {},
                 const QProcessEnvironment& with = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : with.keys())
        env.insert(name, with.value(name));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess p;
    p.setProcessEnvironment(env);
#ifdef Q_OS_WIN
    Q_UNUSED(inChild);
#else
    if (inChild)
        p.setChildProcessModifier(inChild);
#endif
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(command, args);
    Run r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    if (p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    else
        r.signal = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
#ifdef Q_OS_WIN
    // Text written there ends its lines with CR LF.
    r.out.replace("\r\n", "\n");
    r.err.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return r;
}

inline Run run(const QStringList& args, const QString& workingDir = {}) {
    return start(program(), args, {}, workingDir);
}
inline Run run(const QStringList& args, const std::function<void()>& inChild) {
    return start(program(), args, inChild);
}

// LeakSanitizer cannot work under a tracer, nor in a process killed; a
// library preloaded comes before the sanitizer's.
inline QProcessEnvironment withoutLeakCheck(QProcessEnvironment with = {}) {
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    with.insert(QStringLiteral("ASAN_OPTIONS"),
                asan + (asan.isEmpty() ? "" : ":") +
                    QStringLiteral("detect_leaks=0:verify_asan_link_order=0"));
    return with;
}

// The same, traced by strace with these arguments first (a fault injected);
// without strace, or where it cannot trace, the test is skipped.
inline bool canTrace() {
    return QProcess::execute(QStringLiteral("strace"), {"-qq", "-o", "/dev/null", "-e",
                                                        "inject=getpid:retval=1", "/bin/true"}) ==
           0;
}
inline Run traced(const QStringList& strace, const QStringList& args,
                  const QProcessEnvironment& with = {}) {
    return start(QStringLiteral("strace"),
                 QStringList{"-f", "-qq", "-o", "/dev/null"} + strace + QStringList{program()} +
                     args,
                 {}, {}, withoutLeakCheck(with));
}

inline QJsonObject json(const QByteArray& out) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON (%s): %s", qPrintable(error.errorString()), out.constData());
    return doc.object();
}

// Any name, also one that is not valid UTF-8 (there is none on Windows).
inline QByteArray readFile(const QByteArray& path) {
#ifdef Q_OS_WIN
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
#else
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray("<missing>");
    QByteArray bytes;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
#endif
}

inline QByteArray readFile(const QString& path) {
    return readFile(QFile::encodeName(path));
}

// A link counts, also one that leads nowhere.
inline bool exists(const QByteArray& path) {
#ifdef Q_OS_WIN
    const QFileInfo info(QFile::decodeName(path));
    return info.exists() || info.isSymLink();
#else
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
#endif
}

// The copy of a test that runs as another user starts the program beside it.
inline void programBesideUnprivilegedCopy() {
#ifndef Q_OS_WIN
    if (::geteuid() != 0)
        return;
    const QString beside = QFileInfo(unprivileged::programCopy()).absolutePath() + "/ordovin-sync";
    if (!QFile::exists(beside))
        QVERIFY(QFile::copy(program(), beside));
#endif
}

} // namespace syncrun

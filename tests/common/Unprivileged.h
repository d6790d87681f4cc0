// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

// Permission bits do not stop root, and tests run as root on CI. There the
// test function at hand runs again, in a copy of this test program, as the
// unprivileged user "nobody"; its outcome is the outcome of the test.
//
//     void unreadableFolder() {
//         OVN_RUN_UNPRIVILEGED();
//         ... // runs as an ordinary user
//     }
#ifdef Q_OS_WIN
// Permission bits and owners are a matter of POSIX; Windows has none to test.
#define OVN_RUN_UNPRIVILEGED() QSKIP("permission bits and owners: POSIX only")
#else
#define OVN_RUN_UNPRIVILEGED()                                                                     \
    do {                                                                                           \
        if (::geteuid() == 0) {                                                                    \
            unprivileged::rerun();                                                                 \
            return;                                                                                \
        }                                                                                          \
    } while (0)
#endif

namespace unprivileged {

constexpr const char* Nobody = "65534";

// The program, copied where nobody may run it: the build folder may be out of its reach.
inline QString programCopy() {
    static QTemporaryDir dir(QDir::tempPath() + "/ordovin-nobody-XXXXXX");
    const QString copy =
        dir.path() + "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!QFile::exists(copy)) {
        QFile::copy(QCoreApplication::applicationFilePath(), copy);
        const auto rx = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(dir.path(), rx);
        QFile::setPermissions(copy, rx);
    }
    return copy;
}

// The environment of the copy. Every process reads the files that the
// sanitizers' options name (suppressions), and where they lie (a clone in a
// private home) nobody may be unable to: they are copied beside the program
// and named there.
inline QProcessEnvironment environment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QDir dir = QFileInfo(programCopy()).absoluteDir();
    static const QRegularExpression named(QStringLiteral("(^|[: ])suppressions=([^: ]+)"));
    for (const char* variable : {"ASAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const QString name = QString::fromLatin1(variable);
        QString options = env.value(name);
        for (const QRegularExpressionMatch& m : named.globalMatch(env.value(name))) {
            const QString copy =
                dir.filePath(name.toLower() + u'-' + QFileInfo(m.captured(2)).fileName());
            if (!QFile::exists(copy)) {
                QFile::copy(m.captured(2), copy);
                QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther);
            }
            options.replace(m.captured(0), m.captured(1) + QStringLiteral("suppressions=") + copy);
        }
        if (env.contains(name))
            env.insert(name, options);
    }
    return env;
}

inline void rerun() {
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += u':' + QString::fromLatin1(QTest::currentDataTag());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setProcessEnvironment(environment());
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=") + Nobody, QStringLiteral("--regid=") + Nobody,
                 QStringLiteral("--clear-groups"), QStringLiteral("--"), programCopy(), function});
    if (!child.waitForStarted())
        QSKIP("setpriv cannot be started: no way to run as an unprivileged user");
    QVERIFY(child.waitForFinished(500'000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (output.startsWith(QStringLiteral("setpriv:")))
        QSKIP(qPrintable("cannot run as an unprivileged user: " + output));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable("as user nobody:\n" + output));
    // A child that skipped makes the test a skip here too.
    if (output.contains(QStringLiteral("SKIP   :")))
        QSKIP(qPrintable("as user nobody:\n" + output));
}

} // namespace unprivileged

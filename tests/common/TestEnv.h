// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Every test runs with HOME and the XDG folders in a temporary folder, so the
// real home is never read or written, and with the offscreen platform.
namespace testenv {

inline QTemporaryDir& home() {
    static QTemporaryDir dir(QDir::tempPath() + "/ordovin-test-home-XXXXXX");
    return dir;
}

inline void isolate() {
    const QString h = home().path();
    qputenv("HOME", QFile::encodeName(h));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(h + "/.config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(h + "/.local/share"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(h + "/.cache"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(h + "/.local/state"));
    const QString runtime = h + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
#ifdef Q_OS_WIN
    // The user's folders there follow these (the settings folder below AppData\Roaming).
    const QString native = QDir::toNativeSeparators(h);
    qputenv("USERPROFILE", native.toUtf8());
    qputenv("APPDATA", (native + QStringLiteral("\\AppData\\Roaming")).toUtf8());
    qputenv("LOCALAPPDATA", (native + QStringLiteral("\\AppData\\Local")).toUtf8());
    QDir().mkpath(h + QStringLiteral("/AppData/Roaming"));
    QDir().mkpath(h + QStringLiteral("/AppData/Local"));
    // The single-instance channel is named after the temporary folder there.
    QDir().mkpath(h + QStringLiteral("/Temp"));
    qputenv("TMP", (native + QStringLiteral("\\Temp")).toUtf8());
    qputenv("TEMP", (native + QStringLiteral("\\Temp")).toUtf8());
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests compare German texts: keep the translator out unless a test asks.
    qputenv("LANGUAGE", "de");
    qputenv("LC_ALL", "de_DE.UTF-8");
}

// Where a file moved to the trash lands: the desktop trash of the test
// home; under Wine the recycle bin is the desktop trash of the home Wine
// was started with, which the Wine pass names in WINE_UNIX_HOME.
inline QString trashFiles() {
#ifdef Q_OS_WIN
    return QStringLiteral("Z:") + qEnvironmentVariable("WINE_UNIX_HOME") +
           QStringLiteral("/.local/share/Trash/files");
#else
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files");
#endif
}

} // namespace testenv

// Like QTEST_MAIN / QTEST_GUILESS_MAIN, with the isolated environment first.
#define OVN_TEST_MAIN_IMPL(TestObject, AppClass)                                                   \
    int main(int argc, char** argv) {                                                              \
        testenv::isolate();                                                                        \
        AppClass app(argc, argv);                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

#define OVN_TEST_MAIN_CORE(TestObject) OVN_TEST_MAIN_IMPL(TestObject, QCoreApplication)
#define OVN_TEST_MAIN_GUI(TestObject) OVN_TEST_MAIN_IMPL(TestObject, QApplication)

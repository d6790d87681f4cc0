// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestEnv.h"

#include <QProcess>
#include <QProcessEnvironment>

// The program's command line, answered without a window or a display.
class TestCommandLine : public QObject {
    Q_OBJECT

    struct Run {
        // Stays -1 when the program does not finish or does not end normally, so such a run can
        // match none of the codes the tests expect (0, 1 and 2).
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Runs the program with no display at all: an answer that needed one
    // would fail to start instead.
    static Run run(const QStringList& args, const QString& language = QStringLiteral("de")) {
        // The child inherits the rest of this process's environment; just the display, the
        // platform choice and the language are set apart.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // A platform set for the test run, such as offscreen, would let the program start with no
        // display, and noDisplayIsOneLine() would have nothing to see.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("LANGUAGE"), language);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + "/ordovin", args);
        Run r;
        // False after 20 seconds, but also when the program could not be started at all. The wait
        // after kill() lets the process end before the QProcess is destroyed; the result then
        // keeps its -1 and empty texts.
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        // After a crash exitCode() means nothing, so the exit status is looked at first.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

private slots:
    void help_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("--help") << "--help";
        QTest::newRow("-h") << "-h";
    }
    void help() {
        QFETCH(QString, option);
        const Run r = run({option});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(QStringLiteral("--lang")), qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("--version")));
        QVERIFY(r.out.contains(QStringLiteral("Sprache der Oberfläche")));
        // Qt's own options pass through but are not offered.
        QVERIFY(!r.out.contains(QStringLiteral("--platform")));
    }

    void helpInEnglish() {
        // The option has to outrank the environment: run() sets LANGUAGE to "de" here, and the
        // answer is still English.
        const Run r =
            run({QStringLiteral("--help"), QStringLiteral("--lang"), QStringLiteral("en")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(QStringLiteral("Language of the user interface")),
                 qPrintable(r.out));
    }

    // The first language of the user's list with a catalogue, Qt's own
    // texts ("Usage:") with it.
    void helpInTheFirstLanguageWithACatalogue_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("description");
        // Traced with the three rows: "fr:en" has no French catalogue and goes on to English, "fr"
        // alone ends at German, and "de:en" stops at its first entry.
        QTest::newRow("fr:en") << "fr:en"
                               << "Usage:"
                               << "Ordovin compares two folder trees";
        QTest::newRow("fr") << "fr"
                            << "Aufruf:"
                            << "Ordovin vergleicht zwei Ordnerbäume";
        QTest::newRow("de:en") << "de:en"
                               << "Aufruf:"
                               << "Ordovin vergleicht zwei Ordnerbäume";
    }
    void helpInTheFirstLanguageWithACatalogue() {
        QFETCH(QString, language);
        QFETCH(QString, usage);
        QFETCH(QString, description);
#ifdef Q_OS_WIN
        // The run speaks German where no catalogue of LANGUAGE comes first.
        if (language == QStringLiteral("fr:en"))
            QSKIP("LANGUAGE names the languages on POSIX; Windows has its own");
#endif
        const Run r = run({QStringLiteral("--help")}, language);
        QCOMPARE(r.exitCode, 0);
        // The start of the output is Qt's own text and the description is the program's, so the
        // two checks together show that both speak the same language.
        QVERIFY2(r.out.startsWith(usage), qPrintable(r.out));
        QVERIFY2(r.out.contains(description), qPrintable(r.out));
    }

    // Without a display the window cannot open: one line says so, exit 1
    // (Qt alone would abort with a page of advice).
    void noDisplayIsOneLine_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("German") << "de"
                                << "ordovin: Kein Bildschirm erreichbar";
        QTest::newRow("English") << "en"
                                 << "ordovin: No display can be reached";
    }
    void noDisplayIsOneLine() {
#ifdef Q_OS_WIN
        QSKIP("a desktop without a display: POSIX only");
#endif
        QFETCH(QString, language);
        QFETCH(QString, text);
        // No arguments means the normal start with a window, which is the case that needs a
        // display.
        const Run r = run({}, language);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(text), qPrintable(r.err));
        // One newline is the end of the one line; a second would mean further text after it.
        QCOMPARE(r.err.count(u'\n'), 1);
        QVERIFY(r.out.isEmpty());
    }

    void version() {
        const Run r = run({QStringLiteral("--version")});
        QCOMPARE(r.exitCode, 0);
        // The version macro is a string literal joined to the name at compile time; trimmed()
        // takes off the line end.
        QCOMPARE(r.out.trimmed(), QStringLiteral("ordovin " ORDOVIN_VERSION));
    }

    void refused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("named");
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "frobnicate";
        QTest::newRow("unknown short option") << QStringList{"-x"} << "x";
        QTest::newRow("argument") << QStringList{"/some/folder"} << "/some/folder";
        QTest::newRow("--lang without value") << QStringList{"--lang"} << "lang";
    }
    void refused() {
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        const Run r = run(args);
        // Exit code 2 keeps a refused command line apart from the 1 of a missing display. As run()
        // offers no display either, the arguments must be judged before a window is tried.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(named), qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("ordovin --help")));
        // The complaint belongs on the error output alone, so that a caller reading the normal
        // output gets nothing.
        QVERIFY(r.out.isEmpty());
    }
};

OVN_TEST_MAIN_CORE(TestCommandLine)
#include "tst_commandline.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestEnv.h"
#include "fileops/WindowsPathList.h"

#include <stdexcept>

// The path lists handed to the Windows shell, built here where they can be read.
class TestWindowsPathList : public QObject {
    Q_OBJECT

private slots:
    void listsAreDoubleNulWithBackslashes_data() {
        QTest::addColumn<QStringList>("paths");
        // A bar can stand in for the NUL because Windows allows none in a file name, so no path in
        // the rows can hold one of its own.
        QTest::addColumn<QString>("list"); // "|" stands for a NUL
        QTest::newRow("one path") << QStringList{"C:/A/x.txt"} << "C:\\A\\x.txt||";
        QTest::newRow("two paths")
            << QStringList{"C:/A/x.txt", "D:/B/new/x.txt"} << "C:\\A\\x.txt|D:\\B\\new\\x.txt||";
        QTest::newRow("backslashes stay") << QStringList{"C:\\A/b\\c"} << "C:\\A\\b\\c||";
        QTest::newRow("umlauts") << QStringList{"C:/Größe/Äpfel.txt"} << "C:\\Größe\\Äpfel.txt||";
        QTest::newRow("beyond the BMP") << QStringList{"C:/😀.txt"} << "C:\\😀.txt||";
        QTest::newRow("network share")
            << QStringList{"//server/share/a"} << "\\\\server\\share\\a||";
        // The last NUL closes the list and each path brings one of its own: one path ends in two,
        // no path at all leaves just the closing one.
        QTest::newRow("empty list") << QStringList{} << "|";
    }
    void listsAreDoubleNulWithBackslashes() {
        QFETCH(QStringList, paths);
        QFETCH(QString, list);
        std::vector<std::string> utf8;
        for (const QString& p : paths)
            utf8.push_back(p.toStdString());
        const std::u16string built = windowsPathList(utf8, utf8.size());
        QString expected = list;
        expected.replace(u'|', QChar(0));
        QCOMPARE(QString::fromStdU16String(built), expected);
    }

    void invalidUtf8BecomesReplacementCharacters() {
        // 0xFF can begin no UTF-8 sequence, and 0xC3 wants a continuation byte but meets the
        // slash. Each becomes one U+FFFD, and the slash is not swallowed: it still turns into a
        // backslash.
        const std::u16string built = windowsPathList({std::string("C:/a\xff\xc3/b")}, 1);
        QCOMPARE(QString::fromStdU16String(built),
                 QStringLiteral("C:\\a\uFFFD\uFFFD\\b") + QChar(0) + QChar(0));
    }

    void onlyTheCountedPathsAndNoMore() {
        const std::vector<std::string> paths{"C:/a", "C:/b"};
        QCOMPARE(QString::fromStdU16String(windowsPathList(paths, 1)),
                 QStringLiteral("C:\\a") + QChar(0) + QChar(0));
        // A count past the end, 3 for two paths, must throw instead of reading beyond the vector.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, windowsPathList(paths, 3));
    }
};

OVN_TEST_MAIN_CORE(TestWindowsPathList)
#include "tst_windowspathlist.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingPresenter.h"
#include "TestEnv.h"
#include "base/MessageBoxes.h"
#include "base/MessageTexts.h"
#include "base/PathBelow.h"

// Checks pathBelow with a table of paths, and the message boxes and their German texts word for
// word. The path rows pair a full path with a base and the remainder expected; some apply only on
// Windows or only elsewhere. The box tests create a RecordingPresenter first, then show a box and
// read back its kind, caption, text or answer.
class TestOptionClass : public QObject {
    Q_OBJECT

private slots:
    void relativePath_data() {
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("below a folder") << "/home/u/Daten/Sub/a.txt"
                                        << "/home/u/Daten"
                                        << "Sub/a.txt";
        // A separator at the end of the base must not cost the remainder its first character.
        QTest::newRow("base with separator") << "/home/u/Daten/Sub/a.txt"
                                             << "/home/u/Daten/"
                                             << "Sub/a.txt";
        // Here the base is nothing but the separator, so skipping one more character would give
        // "aten/Sub/a.txt".
        QTest::newRow("below the root") << "/Daten/Sub/a.txt"
                                        << "/"
                                        << "Daten/Sub/a.txt";
        QTest::newRow("equal paths") << "/home/u/Daten"
                                     << "/home/u/Daten"
                                     << "";
        // A path above the base has no remainder and gives an empty text, as equal paths do.
        QTest::newRow("full shorter") << "/home"
                                      << "/home/u/Daten"
                                      << "";
        // "/Bäume" has 6 characters but 7 bytes in UTF-8; cutting by bytes would lose the "Ä".
        QTest::newRow("umlauts count as characters") << "/Bäume/Äste/ö.txt"
                                                     << "/Bäume"
                                                     << "Äste/ö.txt";
#ifdef Q_OS_WIN
        QTest::newRow("windows drive") << "D:\\Daten\\Sub\\a.txt"
                                       << "D:\\Daten"
                                       << "Sub\\a.txt";
        QTest::newRow("windows root") << "D:\\Daten\\Sub\\a.txt"
                                      << "D:\\"
                                      << "Daten\\Sub\\a.txt";
#else
        // The base ends in a backslash that belongs to the name. Taken for a separator, it would
        // leave "/a" instead of "a".
        QTest::newRow("backslash is no separator here") << "/x\\/a"
                                                        << "/x\\"
                                                        << "a";
#endif
    }

    void relativePath() {
        QFETCH(QString, full);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(pathBelow(full, base), expected);
    }

    void errorBoxHasProgramCaption() {
        RecordingPresenter boxes;
        MessageBoxes::showError(MessageTexts::nothingToCopy());
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].kind, QStringLiteral("error"));
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ordovin — Fehler"));
        QCOMPARE(boxes.boxes[0].text, QStringLiteral("Keine Datei zu kopieren!"));
    }

    void questionReturnsPressedButton() {
        RecordingPresenter boxes;
        // The answers are used up in order: Yes comes back as 6, No as 7.
        boxes.answers = {MessagePresenter::Yes, MessagePresenter::No};
        QCOMPARE(MessageBoxes::showQuestion(MessageTexts::askCopyLeftToRight()), 6);
        QCOMPARE(MessageBoxes::showQuestion(MessageTexts::askCopyLeftToRight()), 7);
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ordovin"));
        QCOMPARE(boxes.boxes[0].text,
                 QStringLiteral("Alle selektierten Dateien von\r\nlinks nach rechts kopieren?"));
    }

    // The right folder's text says "Ordner" where the left one says "Ordners"; the exact
    // comparison holds both wordings, with line break and %s.
    void folderQuestionsDifferInOneLetter() {
        QCOMPARE(MessageTexts::askDeleteLeftFolder(),
                 QStringLiteral("Löschen des linken Ordners\r\n%s?"));
        QCOMPARE(MessageTexts::askDeleteRightFolder(),
                 QStringLiteral("Löschen des rechten Ordner\r\n%s?"));
    }
};

OVN_TEST_MAIN_CORE(TestOptionClass)
#include "tst_programtexts.moc"

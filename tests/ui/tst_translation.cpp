// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "ProfileFixture.h"
#include "RecordingPresenter.h"
#include "TestEnv.h"
#include "options/LanguageLoader.h"
#include "options/ProgramOptions.h"
#include "profiles/ProfileStore.h"
#include "ui/MainWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// The catalogue of the user's language replaces window texts and messages.
class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    // Every English text keeps the line breaks and placeholders of its
    // German source, and none is left untranslated.
    void catalogueMatchesItsSources() {
        QFile ts(QStringLiteral(ORDOVIN_TS_FILE));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ts.readAll());
        static const QRegularExpression message(
            QStringLiteral("<source>(.*?)</source>\\s*(?:<comment>(.*?)</comment>\\s*)?"
                           "<translation( type=\"unfinished\")?>(.*?)</translation>"),
            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression placeholder(QStringLiteral("%[sd1-9]"));
        auto placeholders = [](const QString& s) {
            QStringList found;
            for (auto it = placeholder.globalMatch(s); it.hasNext();)
                found << it.next().captured();
            found.sort();
            return found;
        };
        int checked = 0;
        for (auto it = message.globalMatch(text); it.hasNext(); ++checked) {
            const QRegularExpressionMatch m = it.next();
            const QString source = m.captured(1), id = m.captured(2), translation = m.captured(4);
            const QByteArray what = (id + u' ' + source.left(40)).toUtf8();
            QVERIFY2(m.captured(3).isEmpty() && !translation.isEmpty(), what.constData());
            QVERIFY2(source.count(u'\n') == translation.count(u'\n'), what.constData());
            QVERIFY2(source.count(QStringLiteral("<byte value=\"xd\"/>")) ==
                         translation.count(QStringLiteral("<byte value=\"xd\"/>")),
                     what.constData());
            QVERIFY2(placeholders(source) == placeholders(translation), what.constData());
        }
        QVERIFY(checked > 100);
    }

    void chosenLanguage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lc_all");
        QTest::addColumn<QString>("expected");
        QTest::newRow("option") << QStringList{"ordovin", "--lang", "en"} << "de"
                                << "de_DE.UTF-8"
                                << "en";
        QTest::newRow("option with =") << QStringList{"ordovin", "--lang=en_GB"} << ""
                                       << ""
                                       << "en_GB";
        QTest::newRow("LANGUAGE list") << QStringList{"ordovin"} << "en_US:de"
                                       << "de_DE.UTF-8"
                                       << "en_US";
        QTest::newRow("LC_ALL with encoding") << QStringList{"ordovin"} << ""
                                              << "en_GB.UTF-8@euro"
                                              << "en_GB";
        QTest::newRow("C locale") << QStringList{"ordovin"} << ""
                                  << "C"
                                  << "";
    }

    void chosenLanguage() {
        QFETCH(QStringList, args);
        QFETCH(QString, language);
        QFETCH(QString, lc_all);
        QFETCH(QString, expected);
        const QByteArray savedLanguage = qgetenv("LANGUAGE"), savedAll = qgetenv("LC_ALL"),
                         savedMessages = qgetenv("LC_MESSAGES"), savedLang = qgetenv("LANG");
        qputenv("LANGUAGE", language.toUtf8());
        qputenv("LC_ALL", lc_all.toUtf8());
        qunsetenv("LC_MESSAGES");
        qunsetenv("LANG");
        const QString got = requestedLanguage(args);
        qputenv("LANGUAGE", savedLanguage);
        qputenv("LC_ALL", savedAll);
        qputenv("LC_MESSAGES", savedMessages);
        qputenv("LANG", savedLang);
        QCOMPARE(got, expected);
    }

    void germanWithoutCatalogue() {
        QCOMPARE(installTranslation(*QCoreApplication::instance(), {"ordovin", "--lang", "de"}),
                 QString());
        QCOMPARE(ProgramOptions::ErrNonCopy(), QStringLiteral("Keine Datei zu kopieren!"));
    }

    // Runs last: the English catalogue stays installed.
    void englishWindowTextsAndMessages() {
        QCOMPARE(installTranslation(*QCoreApplication::instance(), {"ordovin", "--lang", "en"}),
                 QStringLiteral("en"));
        RecordingPresenter boxes;
        {
            MainWindow w;
            w.show();
            QCOMPARE(ui<QLabel>(w, "lab_Filter")->text(), QStringLiteral("File filter"));
            QCOMPARE(ui<QPushButton>(w, "bbt_Beenden")->text(), QStringLiteral("Quit"));
            QCOMPARE(ui<QPushButton>(w, "bbt_FindLinks")->text(), QStringLiteral("find"));
            QCOMPARE(ui<QCheckBox>(w, "cb_AllowHidden")->text(),
                     QStringLiteral("search hidden files"));
            QCOMPARE(ui<QGroupBox>(w, "grb_LinkeSeite")->title(), QStringLiteral("Left side"));
            QCOMPARE(ProgramOptions::ErrNonCopy(), QStringLiteral("No file to copy!"));
            // The start-up message of a first start, in English.
            QCOMPARE(boxes.texts(), QStringList{"There is no profile yet."});
            QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ordovin — Error"));
        }

        // A profile file that does not load, and where its bytes are kept.
        {
            QFile broken(fixture::konfigDir() + "/ovn_Profile.xml");
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("<profile/>");
        }
        boxes.clear();
        MainWindow again;
        again.show();
        QCOMPARE(boxes.boxes.size(), 2);
        QVERIFY2(boxes.boxes[0].text.startsWith(
                     QStringLiteral("Error loading the profiles:\r\nThe profile file does not "
                                    "have the right format.\r\nThe file is kept unchanged as:")),
                 qPrintable(boxes.boxes[0].text));
        QCOMPARE(boxes.boxes[1].text, QStringLiteral("There is no profile yet."));
    }
};

OVN_TEST_MAIN_GUI(TestTranslation)
#include "tst_translation.moc"

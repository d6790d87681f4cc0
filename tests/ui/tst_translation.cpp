// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "ProfileFixture.h"
#include "RecordingPresenter.h"
#include "TestEnv.h"
#include "TreeTestKit.h"
#include "base/LanguageLoader.h"
#include "base/MessageTexts.h"
#include "profiles/ProfileStore.h"
#include "ui/MainWindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

// The catalogue of the user's language replaces window texts and messages.
class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    // Every English text keeps the line breaks and placeholders of its
    // German source, and none is left untranslated.
    void catalogueMatchesItsSources() {
        // ORDOVIN_TS_FILE has to expand to a string literal, because QStringLiteral puts its
        // prefix onto the text at compile time. The test reads the catalogue as plain text, so it
        // needs no translator to be installed.
        QFile ts(QStringLiteral(ORDOVIN_TS_FILE));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ts.readAll());
        // Group 1 is the source, 2 the optional comment, 3 is set just for an unfinished entry,
        // and 4 is the translation. The lazy groups stop at the nearest closing tag, and the dot
        // option lets texts run over several lines.
        static const QRegularExpression message(
            QStringLiteral("<source>(.*?)</source>\\s*(?:<comment>(.*?)</comment>\\s*)?"
                           "<translation( type=\"unfinished\")?>(.*?)</translation>"),
            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression placeholder(QStringLiteral("%L?[sdn1-9]"));
        static const QRegularExpression count(QStringLiteral("%L?n"));
        static const QRegularExpression numerus(QStringLiteral("<numerusform>(.*?)</numerusform>"),
                                                QRegularExpression::DotMatchesEverythingOption);
        // Sorting makes the comparison independent of word order: "%1 of %2" and "%2: %1" both
        // give %1, %2. A placeholder used twice is listed twice, so losing one of the two is
        // noticed.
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
            // The comment and the first 40 characters of the source name the message in a failure
            // report. The bytes stay in a variable because the checks below take a bare pointer
            // into them.
            const QByteArray what = (id + u' ' + source.left(40)).toUtf8();
            QVERIFY2(m.captured(3).isEmpty() && !translation.isEmpty(), what.constData());
            // A text with a count has one form per plural; each is held alike.
            QStringList forms;
            for (auto f = numerus.globalMatch(translation); f.hasNext();)
                forms << f.next().captured(1);
            // This holds both ways: a source with %n or %Ln needs plural forms, and a source
            // without a count must have none.
            QVERIFY2(forms.isEmpty() == !source.contains(count), what.constData());
            if (forms.isEmpty())
                forms << translation;
            for (const QString& form : std::as_const(forms)) {
                QVERIFY2(!form.isEmpty(), what.constData());
                QVERIFY2(source.count(u'\n') == form.count(u'\n'), what.constData());
                // A .ts file writes a carriage return as this byte element, so the \r of each \r\n
                // is counted as markup here, while the \n was counted as a character above.
                QVERIFY2(source.count(QStringLiteral("<byte value=\"xd\"/>")) ==
                             form.count(QStringLiteral("<byte value=\"xd\"/>")),
                         what.constData());
                // Each plural form is compared by itself, so a singular such as "%n file" has to
                // keep its %n and may not spell out the number.
                QVERIFY2(placeholders(source) == placeholders(form), what.constData());
            }
        }
        // If the pattern matched nothing, the loop would pass without checking a thing. The lower
        // bound turns that into a failure.
        QVERIFY(checked > 100);
    }

    void languageOption_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("option") << QStringList{"ordovin", "--lang", "en"} << QStringList{"en"};
        // The encoding is cut off at the dot: en_GB.UTF-8 is asked for as en_GB, with the region
        // kept.
        QTest::newRow("option with =")
            << QStringList{"ordovin", "--lang=en_GB.UTF-8"} << QStringList{"en_GB"};
        QTest::newRow("BCP 47 form")
            << QStringList{"ordovin", "--lang", "pt-BR"} << QStringList{"pt_BR"};
        // "C" names no language, so the request is empty and does not fall through to another
        // entry.
        QTest::newRow("C locale") << QStringList{"ordovin", "--lang", "C"} << QStringList{};
    }

    void languageOption() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        QCOMPARE(requestedLanguages(args), expected);
    }

    // The first language of the user's list that has a catalogue wins, and
    // Qt's standard buttons speak the same language: never French buttons
    // in a German window.
    void firstLanguageWithACatalogue_data() {
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("cancel"); // Qt's own text
        QTest::addColumn<QString>("ordovin");
        // Neither fr_FR nor fr has a catalogue, so the third wish is the one installed.
        QTest::newRow("fr:en") << QStringList{"fr_FR", "fr", "en"} << "en"
                               << "Cancel"
                               << "No file to copy!";
        QTest::newRow("fr alone") << QStringList{"fr"} << ""
                                  << "Abbrechen"
                                  << "Keine Datei zu kopieren!";
        // An empty result stands for German, the language of the sources. de_AT comes first and
        // ends the choice, although en behind it has a catalogue.
        QTest::newRow("de before en") << QStringList{"de_AT", "en"} << ""
                                      << "Abbrechen"
                                      << "Keine Datei zu kopieren!";
        // The result is the name as it was asked for, en_GB, while the texts are the same as for
        // en.
        QTest::newRow("en_GB") << QStringList{"en_GB"} << "en_GB"
                               << "Cancel"
                               << "No file to copy!";
        QTest::newRow("nothing asked") << QStringList{} << ""
                                       << "Abbrechen"
                                       << "Keine Datei zu kopieren!";
    }

    void firstLanguageWithACatalogue() {
        QFETCH(QStringList, wanted);
        QFETCH(QString, installed);
        QFETCH(QString, cancel);
        QFETCH(QString, ordovin);
        QCoreApplication& app = *QCoreApplication::instance();
        // A translator removes itself when it goes.
        struct Uninstall {
            QCoreApplication& app;
            // The guard also runs when a failed QCOMPARE leaves the function early. Otherwise the
            // translators of one row would still be active in the next. It finds them as children
            // of the application, so installLanguage must give them that parent.
            ~Uninstall() { qDeleteAll(app.findChildren<QTranslator*>()); }
        } uninstall{app};
        QCOMPARE(installLanguage(app, wanted), installed);
        // The box is built after the installation, so its button takes its text from the
        // translators just installed.
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);
        QCOMPARE(MessageTexts::nothingToCopy(), ordovin);
    }

    void germanWithoutCatalogue() {
        // Qt Test runs the slots in the order of their declaration. This one needs the German
        // sources, so it has to stand before the test that leaves English installed.
        QCOMPARE(installTranslation(*QCoreApplication::instance(), {"ordovin", "--lang", "de"}),
                 QString());
        QCOMPARE(MessageTexts::nothingToCopy(), QStringLiteral("Keine Datei zu kopieren!"));
    }

    // Run last: the English catalogue stays installed.
    void englishWindowTextsAndMessages() {
        QCOMPARE(installTranslation(*QCoreApplication::instance(), {"ordovin", "--lang", "en"}),
                 QStringLiteral("en"));
        // The presenter is set up before the window, because the first message already comes while
        // the window starts.
        RecordingPresenter boxes;
        {
            MainWindow w;
            w.show();
            settle(w);
            QCOMPARE(ui<QLabel>(w, "lab_Filter")->text(), QStringLiteral("File filter"));
            QCOMPARE(ui<QPushButton>(w, "bbt_Beenden")->text(), QStringLiteral("Quit"));
            QCOMPARE(ui<QPushButton>(w, "bbt_FindLinks")->text(), QStringLiteral("find"));
            QCOMPARE(ui<QCheckBox>(w, "cb_AllowHidden")->text(),
                     QStringLiteral("search hidden files"));
            QCOMPARE(ui<QGroupBox>(w, "grb_LinkeSeite")->title(), QStringLiteral("Left side"));
            QCOMPARE(MessageTexts::nothingToCopy(), QStringLiteral("No file to copy!"));
            // The start-up message of a first start, in English.
            QCOMPARE(boxes.texts(), QStringList{"There is no profile yet."});
            QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ordovin — Error"));
        }

        // A profile file that does not load, and where its bytes are kept.
        {
            // The inner block matters: the destructor of QFile writes out and closes the file
            // before the next window reads it.
            QFile broken(fixture::configDir() + "/ovn_Profile.xml");
            QVERIFY(broken.open(QIODevice::WriteOnly));
            // This is well-formed XML, so the message expected below is the one about the wrong
            // format.
            broken.write("<profile/>");
        }
        boxes.clear();
        MainWindow again;
        again.show();
        settle(again);
        QCOMPARE(boxes.boxes.size(), 2);
        // Only the beginning is compared, since the name of the kept copy follows it.
        QVERIFY2(boxes.boxes[0].text.startsWith(
                     QStringLiteral("Error loading the profiles:\r\nThe profile file does not "
                                    "have the right format.\r\nThe file is kept unchanged as:")),
                 qPrintable(boxes.boxes[0].text));
        QCOMPARE(boxes.boxes[1].text, QStringLiteral("There is no profile yet."));
    }

    // Counts take the English plural; dates follow the English pattern.
    void englishPluralsAndDates() {
        // The English texts come from the catalogue that the test before left installed, so this
        // slot has to follow it.
        treekit::TwoRoots roots;
        roots.setUp();
        const time_t t = DirFixture::local(2024, 3, 9, 14, 5, 0);
        // The left "a" is 100 seconds newer than its partner and "b" has none. The search below
        // therefore takes both, and one of them replaces a file.
        roots.fx->file("L/a", t + 100, 10);
        roots.fx->file("R/a", t, 10);
        roots.fx->file("L/b", t, 5);
        roots.openWindow();
        MainWindow& w = *roots.w;
        PairTreeView* left = treekit::tree(w, Side::Left);
        QCOMPARE(treekit::findRow(left, "b").siblingAtColumn(1).data().toString(),
                 QStringLiteral("2024-03-09 14:05"));
        treekit::click(left, treekit::findRow(left, "a"));
        QCOMPARE(ui<QLabel>(w, "lab_AnzLeft")->text(),
                 QStringLiteral("Selected: 1 file, 10 bytes"));
        // The partner is selected along with the clicked file, but its side shows no byte sum.
        QCOMPARE(ui<QLabel>(w, "lab_AnzRght")->text(), QStringLiteral("Selected: 1 file"));
        treekit::click(left, treekit::findRow(left, "b"), Qt::ControlModifier);
        QCOMPARE(ui<QLabel>(w, "lab_AnzLeft")->text(),
                 QStringLiteral("Selected: 2 files, 15 bytes"));
        QTest::mouseClick(ui<QPushButton>(w, "bbt_Refresh"), Qt::LeftButton);
        settle(w);
        QCOMPARE(ui<QLabel>(w, "lab_AnzLeft")->text(), QStringLiteral("Selected: 0 files"));

        // What a copy takes and what it did.
        QTest::mouseClick(ui<QPushButton>(w, "bbt_FindLinks"), Qt::LeftButton);
        settle(w);
        // The answer is laid ready before the click, because the question is asked while the copy
        // is being started.
        roots.boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(w);
        // The sum is 10 bytes for "a" and 5 for "b". Just "a" exists on the right, hence one
        // replacement.
        QCOMPARE(roots.boxes->texts(),
                 QStringList{"Copy all selected files from\r\nleft to right?\r\n\r\n2 files, 15 "
                             "bytes\r\n1 of them replaces an existing file.\r\nThe old version "
                             "goes to the trash first."});
        const QString said = ui<QLabel>(w, "lab_Status")->text();
        // The time taken differs from run to run, so the comparison stops before it.
        QVERIFY2(said.startsWith(QStringLiteral("2 files copied (15 bytes) in ")),
                 qPrintable(said));
        roots.tearDown();
    }
};

// The class with Q_OBJECT stands in a .cpp file, so its moc output has to be included after it for
// the test to link.
OVN_TEST_MAIN_GUI(TestTranslation)
#include "tst_translation.moc"

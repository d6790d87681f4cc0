// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestEnv.h"
#include "options/ProgramOptions.h"
#include "ui/ProgramInfoDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>

namespace {

QString text(const QWidget& dlg, const char* name) {
    const auto* label = dlg.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

const char* const kValueLabels[] = {"lbProgName",    "lbProgVers",  "lbCopyright",
                                    "lbErstelltMit", "lbHilfeVon1", "lbBeschreibung"};

// A catalogue that replaces two texts, as a translation would.
class EnglishBits : public QTranslator {
public:
    QString translate(const char* context, const char* /*source*/, const char* disambiguation,
                      int /*n*/) const override {
        if (qstrcmp(context, "dlgproginfo") != 0 || !disambiguation)
            return {};
        if (qstrcmp(disambiguation, "rsberdasprogra") == 0)
            return QStringLiteral("%s — about the program");
        if (qstrcmp(disambiguation, "tsAnleitung.Caption") == 0)
            return QStringLiteral("Quick guide");
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class TestProgInfo : public QObject {
    Q_OBJECT

    static void showAndClose(ProgramInfoDialog& dlg) {
        dlg.show();
        QVERIFY(dlg.isVisible());
        dlg.close();
        QVERIFY(!dlg.isVisible());
    }

private slots:
    void createdHiddenWithNothingRead() {
        ProgramInfoDialog dlg;
        QCOMPARE(dlg.objectName(), QStringLiteral("dlgProgramInfo"));
        QVERIFY(!dlg.isVisible());
        QVERIFY(!dlg.VersionInfoRead());
        QCOMPARE(dlg.versionInfoReads(), 0);
        for (const char* name : kValueLabels)
            QVERIFY2(text(dlg, name).isEmpty(), name);
        QCOMPARE(dlg.findChild<QTabWidget*>("pcProgInfo")->currentWidget()->objectName(),
                 QStringLiteral("tsProgramm"));
    }

    void captionsAndPages_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Label1") << "Label1"
                                << "Programmname:";
        QTest::newRow("Label2") << "Label2"
                                << "Programmversion:";
        QTest::newRow("Label3") << "Label3"
                                << "Copyrights:";
        QTest::newRow("Label4") << "Label4"
                                << "Erstellt mit:";
        QTest::newRow("Label5") << "Label5"
                                << "und:";
        QTest::newRow("Label6") << "Label6"
                                << "Beschreibung:";
        QTest::newRow("tsProgramm") << "tsProgramm"
                                    << "Programm";
        QTest::newRow("tsAnleitung") << "tsAnleitung"
                                     << "Kurzanleitung";
    }

    void captionsAndPages() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        ProgramInfoDialog dlg;
        auto* pages = dlg.findChild<QTabWidget*>("pcProgInfo");
        QVERIFY(pages);
        if (auto* label = dlg.findChild<QLabel*>(name)) {
            QCOMPARE(label->text(), expected);
        } else {
            auto* page = dlg.findChild<QWidget*>(name);
            QVERIFY2(page, qPrintable(name));
            QCOMPARE(pages->tabText(pages->indexOf(page)), expected);
        }
    }

    void firstShowingFillsAllValues() {
        ProgramInfoDialog dlg;
        showAndClose(dlg);
        QVERIFY(dlg.VersionInfoRead());
        QCOMPARE(dlg.versionInfoReads(), 1);
        QCOMPARE(text(dlg, "lbProgName"), QStringLiteral("Ordovin.exe"));
        QCOMPARE(text(dlg, "lbProgVers"), QStringLiteral(ORDOVIN_VERSION ", 23.07.2022"));
        QCOMPARE(text(dlg, "lbCopyright"), QString::fromUtf8(ORDOVIN_LEGAL_COPYRIGHT));
        QCOMPARE(text(dlg, "lbErstelltMit"), ProgramOptions::ProgErstellt());
        QCOMPARE(text(dlg, "lbHilfeVon1"), ProgramOptions::ProgHilfeVon());
        QCOMPARE(text(dlg, "lbBeschreibung"), ProgramOptions::ProgDescript().replace(
                                                  QLatin1String("\r\n"), QLatin1String("\n")));
        QCOMPARE(text(dlg, "lbBeschreibung").count(u'\n'), 1); // two lines
        for (const char* name : kValueLabels)
            QVERIFY2(!text(dlg, name).isEmpty(), name);
    }

    // The build's four-part version, e.g. 0.9.5.2, 23.07.2022.
    void versionIsTheBuildsFourPartVersion() {
        ProgramInfoDialog dlg;
        showAndClose(dlg);
        static const QRegularExpression shape(
            QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+, 23\\.07\\.2022$"));
        QVERIFY2(shape.match(text(dlg, "lbProgVers")).hasMatch(),
                 qPrintable(text(dlg, "lbProgVers")));
    }

    void secondShowingReadsNothingAgain() {
        ProgramInfoDialog dlg;
        showAndClose(dlg);
        QStringList first;
        for (const char* name : kValueLabels)
            first << text(dlg, name);
        // A label changed behind the dialog's back stays changed: nothing is refilled.
        dlg.findChild<QLabel*>("lbProgName")->setText(QStringLiteral("marker"));
        showAndClose(dlg);
        showAndClose(dlg);
        QCOMPARE(dlg.versionInfoReads(), 1);
        QCOMPARE(text(dlg, "lbProgName"), QStringLiteral("marker"));
        for (int i = 1; i < first.size(); ++i)
            QCOMPARE(text(dlg, kValueLabels[i]), first[i]);
    }

    void captionIsSetAtEveryShowing() {
        ProgramInfoDialog dlg;
        for (int showing = 0; showing < 2; ++showing) {
            dlg.setWindowTitle(QStringLiteral("something else"));
            dlg.show();
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Ordovin — über das Programm"));
            dlg.close();
        }
    }

    void lastPageIsKeptBetweenShowings() {
        ProgramInfoDialog dlg;
        auto* pages = dlg.findChild<QTabWidget*>("pcProgInfo");
        auto* anleitung = dlg.findChild<QWidget*>("tsAnleitung");
        dlg.show();
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tsProgramm"));
        pages->setCurrentWidget(anleitung);
        dlg.close();
        dlg.show();
        QCOMPARE(pages->currentWidget(), anleitung);
        dlg.close();
    }

    void manualHoldsTheColourLines_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("grau") << "- grau sind sozusagen nicht vorhandene Dateien, ihr Gegenstück "
                                 "ist blau";
        QTest::newRow("blau") << "- blau ist demzufolge eine Waise, die noch nicht kopiert wurde";
        QTest::newRow("grün") << "- grün ist eine neuere Datei, ihr Gegenstück ist rot";
        QTest::newRow("rot") << "- rot ist demzufolge eine ältere Datei als ihr grünes Gegenstück";
    }

    void manualHoldsTheColourLines() {
        QFETCH(QString, line);
        ProgramInfoDialog dlg;
        const QStringList lines =
            dlg.findChild<QPlainTextEdit*>("piAnleitMemo")->toPlainText().split(u'\n');
        QVERIFY2(lines.contains(line), qPrintable(line));
    }

    void colourLinesFormTwoGroups() {
        ProgramInfoDialog dlg;
        const QString manual = dlg.findChild<QPlainTextEdit*>("piAnleitMemo")->toPlainText();
        QVERIFY(manual.contains(QStringLiteral("ist blau\n- blau ist demzufolge eine Waise, die "
                                               "noch nicht kopiert wurde\n\n- grün ")));
    }

    // The main window's "Info" button runs exec(); OK must end it with result 1.
    void okButtonEndsModalShowingWithOne() {
        ProgramInfoDialog dlg;
        auto* ok = dlg.findChild<QPushButton*>("btn_Back");
        QVERIFY(ok);
        QVERIFY(ok->isDefault());
        QTimer::singleShot(0, ok, &QPushButton::click);
        QTimer::singleShot(5000, &dlg, [&dlg] { dlg.done(99); }); // never hang the run
        QCOMPARE(dlg.exec(), 1);
        QVERIFY(!dlg.isVisible());
        QVERIFY(dlg.VersionInfoRead());
    }

    void logoIsShown() {
        ProgramInfoDialog dlg;
        auto* image = dlg.findChild<QLabel*>("piImage");
        QVERIFY(image);
        QCOMPARE(image->pixmap().size(), QSize(128, 116));
    }

    void catalogueReplacesCaptionAndPageTitle() {
        EnglishBits catalogue;
        QCoreApplication::installTranslator(&catalogue);
        ProgramInfoDialog dlg;
        dlg.show();
        const QString caption = dlg.windowTitle();
        auto* pages = dlg.findChild<QTabWidget*>("pcProgInfo");
        const QString pageTitle = pages->tabText(1);
        dlg.close();
        QCoreApplication::removeTranslator(&catalogue);
        QCOMPARE(caption, QStringLiteral("Ordovin — about the program"));
        QCOMPARE(pageTitle, QStringLiteral("Quick guide"));
        QCOMPARE(pages->tabText(0), QStringLiteral("Programm"));
    }
};

OVN_TEST_MAIN_GUI(TestProgInfo)
#include "tst_proginfo.moc"

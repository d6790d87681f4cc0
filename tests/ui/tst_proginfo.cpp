// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "ProfileFixture.h"
#include "RecordingPresenter.h"
#include "TestEnv.h"
#include "ui/MainWindow.h"
#include "ui/ProgramInfoDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>

namespace {

// A catalogue that replaces two texts, as a translation would.
class EnglishBits : public QTranslator {
public:
    // Entries are matched by context and disambiguation; the source text plays no part. A null
    // QString means that this catalogue has no translation, and QCoreApplication::translate then
    // falls back to the source text.
    QString translate(const char* context, const char* /*source*/, const char* disambiguation,
                      int /*n*/) const override {
        if (qstrcmp(context, "dlgproginfo") != 0 || !disambiguation)
            return {};
        // The %s must stay in the replacement: the caption test expects the program's name in its
        // place, "Ordovin — about the program".
        if (qstrcmp(disambiguation, "rsberdasprogra") == 0)
            return QStringLiteral("%s — about the program");
        if (qstrcmp(disambiguation, "tsAnleitung.Caption") == 0)
            return QStringLiteral("Quick guide");
        return {};
    }
    // A QTranslator counts as empty until it has loaded data, and installing an empty one sends no
    // LanguageChange event. The texts here are in code, so the class has to say that it holds
    // some.
    bool isEmpty() const override { return false; }
};

// What one showing of the dialog showed.
struct Seen {
    QString caption;
    // Title of the page in front before look ran, so a page change made by look shows only in the
    // next showing.
    QString page;
    QStringList labels; // "name=text" of every label with text
    // Stays false if the timer below never ran or the dialog ended with another result.
    bool closedByOk = false;
};

} // namespace

// The information dialog, opened from the main window's "Info" button and
// closed with its OK button, as a user does.
class TestProgInfo : public QObject {
    Q_OBJECT

    // Opens the dialog from the button; look runs while it is shown, then OK.
    static Seen showFromInfoButton(MainWindow& w,
                                   const std::function<void(ProgramInfoDialog&)>& look = {}) {
        // The dialog is looked up before the button is pressed, so it has to exist along with the
        // main window.
        auto* dlg = ui<ProgramInfoDialog>(w, "dlgProgramInfo");
        Seen seen;
        // Queued before the click because the click is expected to return only once the dialog is
        // closed; the timer fires inside the dialog's event loop. The captures by reference depend
        // on that too.
        QTimer::singleShot(0, dlg, [&] {
            seen.caption = dlg->windowTitle();
            auto* pages = ui<QTabWidget>(dlg, "pcProgInfo");
            seen.page = pages->tabText(pages->currentIndex());
            for (QLabel* label : dlg->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    seen.labels << label->objectName() + u'=' + label->text();
            // findChildren follows the order of the widget tree; sorting lets two showings be
            // compared as whole lists.
            seen.labels.sort();
            if (look)
                look(*dlg);
            QTest::mouseClick(ui<QPushButton>(dlg, "btn_Back"), Qt::LeftButton);
            seen.closedByOk = !dlg->isVisible() && dlg->result() == QDialog::Accepted;
        });
        // 99 is neither Accepted nor Rejected, so a run ended this way cannot pass for one closed
        // with OK. With dlg as context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(5000, dlg, [dlg] { dlg->done(99); }); // never hang the run
        QTest::mouseClick(ui<QPushButton>(w, "bbt_Ueber"), Qt::LeftButton);
        return seen;
    }

private slots:
    // QTest runs this before each test function, not once for the class.
    void init() { fixture::resetConfigDir(); }

    void infoButtonShowsTheProgram() {
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        const Seen seen = showFromInfoButton(w);
        QVERIFY(seen.closedByOk);
        QCOMPARE(seen.caption, QStringLiteral("Ordovin — über das Programm"));
        QCOMPARE(seen.page, QStringLiteral("Programm"));
        // Each line has to be among the labels; further labels do not fail the test.
        const QStringList expected{
            "Label1=Programmname:",
            "Label2=Programmversion:",
            "Label3=Copyrights:",
            "Label4=Erstellt mit:",
            "Label5=und:",
            "Label6=Beschreibung:",
            "lbBeschreibung=Backup-Programm, vergleicht Dateien des PCs mit\neinem "
            "Backup-Datenträger und sichert neuere.",
            "lbCopyright=" + QString::fromUtf8(ORDOVIN_LEGAL_COPYRIGHT),
            "lbProgName=Ordovin.exe",
            "lbProgVers=" ORDOVIN_VERSION ", 23.07.2022",
        };
        for (const QString& line : expected)
            QVERIFY2(seen.labels.contains(line), qPrintable(line));
        // The tools it was made with, whatever they are, and the build's
        // four-part version.
        for (const char* name : {"lbErstelltMit", "lbHilfeVon1"})
            QVERIFY2(seen.labels.filter(QString::fromLatin1(name) + u'=').size() == 1, name);
        static const QRegularExpression version(
            QStringLiteral("^lbProgVers=\\d+\\.\\d+\\.\\d+\\.\\d+, 23\\.07\\.2022$"));
        QVERIFY(!seen.labels.filter(version).isEmpty());
        // The logo stands beside the values.
        QVERIFY(!ui<QLabel>(w, "piImage")->pixmap().isNull());
    }

    // Shown again, it shows the same, on the page the user left it on.
    void secondShowingKeepsValuesAndPage() {
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        // The click goes to the middle of the second tab, index 1. It comes after the first
        // showing's page was noted and before OK, so the dialog closes on the manual's page.
        const Seen first = showFromInfoButton(w, [](ProgramInfoDialog& dlg) {
            auto* pages = ui<QTabWidget>(dlg, "pcProgInfo");
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                              pages->tabBar()->tabRect(1).center());
        });
        const Seen second = showFromInfoButton(w);
        QVERIFY(second.closedByOk);
        QCOMPARE(second.page, QStringLiteral("Kurzanleitung"));
        QCOMPARE(second.caption, first.caption);
        QCOMPARE(second.labels, first.labels);
    }

    // The manual's colour lines, in two groups, as a reader finds them.
    void manualHoldsTheColourLines() {
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        QString manual;
        showFromInfoButton(w, [&](ProgramInfoDialog& dlg) {
            manual = ui<QPlainTextEdit>(dlg, "piAnleitMemo")->toPlainText();
        });
        // The blank lines are part of the text searched for: they prove that grey and blue form
        // one group and green and red the next.
        QVERIFY(manual.contains(
            "\n\n- grau sind sozusagen nicht vorhandene Dateien, ihr Gegenstück ist blau\n"
            "- blau ist demzufolge eine Waise, die noch nicht kopiert wurde\n\n"
            "- grün ist eine neuere Datei, ihr Gegenstück ist rot\n"
            "- rot ist demzufolge eine ältere Datei als ihr grünes Gegenstück\n\n"));
    }

    void catalogueReplacesCaptionAndPageTitle() {
        // Installed before the window is built, so that texts fetched during construction already
        // pass through it.
        EnglishBits catalogue;
        QCoreApplication::installTranslator(&catalogue);
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        QString manualTitle;
        const Seen seen = showFromInfoButton(w, [&](ProgramInfoDialog& dlg) {
            manualTitle = ui<QTabWidget>(dlg, "pcProgInfo")->tabText(1);
        });
        // Taken out before the checks, as a failing QCOMPARE leaves the function at once.
        QCoreApplication::removeTranslator(&catalogue);
        QCOMPARE(seen.caption, QStringLiteral("Ordovin — about the program"));
        QCOMPARE(manualTitle, QStringLiteral("Quick guide"));
        // The catalogue has no entry for this title, so the German source text has to remain.
        QCOMPARE(seen.page, QStringLiteral("Programm"));
    }
};

OVN_TEST_MAIN_GUI(TestProgInfo)
#include "tst_proginfo.moc"

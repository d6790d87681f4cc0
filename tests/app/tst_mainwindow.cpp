/*
 * Drives the real main window through Qt Test and checks what it shows, stores and reports. Where
 * a test needs profiles or a window-state file, it writes them first, then sets up a
 * RecordingPresenter and then builds TovnMain, so that the window finds both in place. Messages
 * are read from the presenter's list. Options is a global that window and tests share: the checks
 * read it while a window lives, and the last test supplies its own object. Changes to the
 * environment are undone before the checks, since a failing check leaves its function at once.
 */
#include "ProfileFixture.h"
#include "RecordingPresenter.h"
#include "TestEnv.h"
#include "app/WindowStateFile.h"
#include "app/ovnmainfrm.h"
#include "options/OptionClass.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

// Start-up, the window-state file and the top panel of the main window.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before every test function and again before every data row, so what one
    // row stores does not reach the next.
    void init() { fixture::resetKonfigDir(); }

    // Neither profiles nor a state file are written here, so the window meets an empty
    // configuration. The index into boxes.boxes is the order of the messages: the load error
    // first, the missing profile second.
    void firstStartShowsBothErrorsInOrder() {
        RecordingPresenter boxes;
        TovnMain w;
        w.show();
        QVERIFY(QDir(fixture::konfigDir()).exists());
        QCOMPARE(boxes.boxes.size(), 2);
        // Only the fixed first line is compared, as the reason after it is free to vary.
        QVERIFY2(
            boxes.boxes[0].text.startsWith(QStringLiteral("Fehler beim Laden der Profile:\r\n")),
            qPrintable(boxes.boxes[0].text));
        // The first line with its \r\n has 32 characters, so a longer text must carry a reason.
        QVERIFY(boxes.boxes[0].text.size() > 32); // the reason follows on the second line
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ordovin — Fehler"));
        QCOMPARE(boxes.boxes[1].text, QStringLiteral("Es ist noch kein Profil vorhanden."));
        QCOMPARE(Options->aktProfil(), -1);
        QCOMPARE(w.cmb_SelectProfil->currentIndex(), -1);
        QCOMPARE(w.lab_Profile->text(), QStringLiteral("Profil"));
    }

    // The first string of each pair is an object name that findChild() looks up at run time.
    // Renaming a widget therefore fails here and not in the build.
    void germanTextsAndNames() {
        RecordingPresenter boxes;
        TovnMain w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Ordovin"));
        const QList<QPair<const char*, QString>> texts{
            {"lab_Filter", "Datei-Filter"},
            {"cb_AllowNewerFiles", "neuere Dateien mit älteren überschreiben"},
            {"cb_AllowOverwriteWP", "schreibgeschützte Dateien überschreiben"},
            {"cb_AllowDeleteDir", "löschen von Ordnern erlauben"},
            {"cb_AllowHidden", "versteckte Dateien suchen"},
            {"bbt_Refresh", "Neu einlesen"},
            {"bbt_Beenden", "Beenden"},
            {"bbt_Ueber", "Info"},
            {"bbt_Profile", "Profile"},
            {"bbt_FindLinks", "suchen"},
            {"bbt_FindRchts", "suchen"},
            {"bbt_CopyLeftToRght", "kopieren"},
            {"bbt_CopyRghtToLeft", "kopieren"},
        };
        for (const auto& [name, text] : texts) {
            QWidget* c = w.findChild<QWidget*>(QString::fromLatin1(name));
            // A failed check returns from the test, so c is not used when it is null.
            QVERIFY2(c, name);
            // The table mixes labels, check boxes and buttons, which share no base class with a
            // text() method. Reading the property by name serves them all; a widget without one
            // yields an empty string and fails the comparison.
            QCOMPARE(c->property("text").toString(), text);
        }
        QCOMPARE(w.grb_LinkeSeite->title(), QStringLiteral("Linke Seite"));
        QCOMPARE(w.grb_RechteSeite->title(), QStringLiteral("Rechte Seite"));
        QCOMPARE(w.edi_DatFilt->text(), QStringLiteral(".*"));
        QVERIFY(w.edi_DatFilt->isReadOnly());
        QCOMPARE(w.bbt_Refresh->toolTip(), QStringLiteral("... der Ordner auf beiden Seiten"));
        QCOMPARE(w.cmb_SelectProfil->toolTip(), QStringLiteral("Auswählen eines Profils"));
        for (const char* name : {"pan_Oben", "pan_Client", "pan_Unten", "pan_UntenLeft",
                                 "pan_UntenRght", "trv_Links", "trv_Rchts", "lab_AnzLeft",
                                 "lab_AnzRght", "cmb_SelectProfil", "edi_DatFilt", "lab_Profile"})
            QVERIFY2(w.findChild<QWidget*>(QString::fromLatin1(name)), name);
        // findChildren() searches through all levels and would also return buttons of dialogs
        // owned by the window. The test on window() leaves those out.
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->window() == &w)
                QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
    }

    // Ties each check box to its option by property name. The two names can differ:
    // cb_AllowDeleteDir sets AllowDelDir.
    void switchesStartOffAndSetOptions() {
        RecordingPresenter boxes;
        TovnMain w;
        w.show();
        const QList<QPair<QCheckBox*, const char*>> switches{
            {w.cb_AllowNewerFiles, "AllowNewerFiles"},
            {w.cb_AllowOverwriteWP, "AllowOverwriteWP"},
            {w.cb_AllowDeleteDir, "AllowDelDir"},
            {w.cb_AllowHidden, "AllowHidden"},
        };
        for (const auto& [box, prop] : switches) {
            QVERIFY(!box->isChecked());
            // An unknown property also reads as false, so it is the check for true after the first
            // click that shows the name is right.
            QCOMPARE(Options->property(prop).toBool(), false);
            // A check box reacts on its indicator and text, not on its full width. A click at x =
            // 5 hits the indicator, where the default click in the centre could miss a wide box.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            QVERIFY2(Options->property(prop).toBool(), prop);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            QVERIFY2(!Options->property(prop).toBool(), prop);
        }
    }

    // The first row covers the singular form, the others the plural.
    void profileCountLabel_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::newRow("one") << 1 << "1 Profil";
        QTest::newRow("two") << 2 << "2 Profile";
        QTest::newRow("three") << 3 << "3 Profile";
    }

    void profileCountLabel() {
        QFETCH(int, count);
        QFETCH(QString, label);
        QList<fixture::Profile> profiles;
        for (int i = 0; i < count; ++i)
            profiles.append({QStringLiteral("P%1").arg(i), QStringLiteral("/nowhere/l"),
                             QStringLiteral("/nowhere/r"), QStringLiteral(".*")});
        fixture::writeProfiles(profiles);
        // A stored -1 starts the window with no profile selected, so the label is tested apart
        // from a selection.
        fixture::writeWindowState(QStringLiteral("<aktuellesProfil Value=\"-1\"/>"));
        RecordingPresenter boxes;
        TovnMain w;
        w.show();
        QCOMPARE(w.lab_Profile->text(), label);
        QCOMPARE(w.cmb_SelectProfil->count(), count);
        QCOMPARE(w.cmb_SelectProfil->itemText(0), QStringLiteral("P0"));
        // The joined texts go into the failure output, to show which message came up unasked.
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
    }

    // stored is the text put into the state file, selected the expected row of the combo box and
    // aktProfil the expected value in Options.
    void storedProfilePosition_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("aktProfil");
        QTest::newRow("second") << "1" << 1 << 1;
        QTest::newRow("none stored") << "" << 0 << 0;
        QTest::newRow("minus one") << "-1" << -1 << -1;
        // With two profiles, position 7 selects nothing in the combo box, yet Options keeps the 7.
        QTest::newRow("beyond the list") << "7" << -1 << 7;
    }

    void storedProfilePosition() {
        QFETCH(QString, stored);
        QFETCH(int, selected);
        QFETCH(int, aktProfil);
        fixture::writeProfiles(
            {{"A", "/nowhere/a", "/nowhere/b", ".*"}, {"B", "/nowhere/c", "/nowhere/d", ".*"}});
        // The row "none stored" runs without a state file, which is not the same case as a stored
        // -1: it selects the first profile.
        if (!stored.isEmpty())
            fixture::writeWindowState(
                QStringLiteral("<aktuellesProfil Value=\"%1\"/>").arg(stored));
        RecordingPresenter boxes;
        TovnMain w;
        w.show();
        QCOMPARE(w.cmb_SelectProfil->currentIndex(), selected);
        // aktProfil matters just for the rows with nothing selected, where the combo box shows -1
        // for both a stored -1 and a stored 7.
        if (selected < 0)
            QCOMPARE(Options->aktProfil(), aktProfil);
    }

    // Changes bounds and profile in one window, then checks the file it leaves and a second window
    // that reads it.
    void windowStateRoundTrip() {
        fixture::writeProfiles(
            {{"A", "/nowhere/a", "/nowhere/b", ".*"}, {"B", "/nowhere/c", "/nowhere/d", ".*"}});
        RecordingPresenter boxes;
        {
            // The inner block destroys the first window before the file is opened and before the
            // second window is built.
            TovnMain w;
            w.show();
            w.move(120, 80);
            w.resize(900, 600);
            Options->setAktProfil(1);
            QTest::mouseClick(w.bbt_Beenden, Qt::LeftButton);
            QVERIFY(!w.isVisible());
        }
        QDomDocument doc;
        QFile f(fixture::konfigDir() + "/Ordovin.xml");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(doc.setContent(&f));
        QCOMPARE(doc.documentElement().tagName(), QStringLiteral("CONFIG"));
        QVERIFY(!doc.documentElement().firstChildElement("MainForm").isNull());

        TovnMain again;
        // Bounds are compared before show(), so that showing the window cannot alter them first.
        QCOMPARE(again.pos(), QPoint(120, 80));
        QCOMPARE(again.size(), QSize(900, 600));
        again.show();
        QCOMPARE(again.cmb_SelectProfil->currentIndex(), 1);
        QCOMPARE(Options->aktProfil(), 1);
    }

    void defaultBoundsWithoutStateFile() {
        RecordingPresenter boxes;
        TovnMain w;
        // The window is not shown, so these are the bounds set by its construction.
        QCOMPARE(w.pos(), QPoint(50, 50));
        QCOMPARE(w.size(), QSize(1010, 627));
    }

    void resizeKeepsLeftHalf_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("odd") << 1011;
        QTest::newRow("even") << 800;
    }

    void resizeKeepsLeftHalf() {
        QFETCH(int, width);
        RecordingPresenter boxes;
        TovnMain w;
        w.show();
        w.resize(width, 640);
        // Lets pending resize and layout events run, since the widths below depend on them.
        QApplication::processEvents();
        // The half is taken from the frame, not the client area, and rounds down: 1011 / 2 = 505.
        // A window system that adds side borders makes the frame wider than 1011, hence the
        // condition on the fixed number below.
        const int half = w.frameGeometry().width() / 2;
        QCOMPARE(w.grb_LinkeSeite->width(), half);
        QCOMPARE(w.pan_UntenLeft->width(), half);
        if (w.frameGeometry().width() == 1011)
            QCOMPARE(half, 505);
        // Buttons anchored right keep their distance to the right edge.
        QCOMPARE(w.pan_Oben->width() - w.bbt_Beenden->geometry().right() - 1, 10);
    }

    void konfigDirNeverGetsBackslashes() {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        const QString local = testenv::home().path() + "/Local/cfg";
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(local));
        RecordingPresenter boxes;
        const QString dir = TovnMain::GetKonfigDir();
        // Restored ahead of the checks; otherwise a failing one would leave the changed path to
        // later tests.
        qputenv("XDG_CONFIG_HOME", saved);
        QCOMPARE(dir, local + "/Ordovin");
        QVERIFY(!dir.contains(u'\\'));
        // GetKonfigDir() creates the folder as well as naming it.
        QVERIFY(QDir(dir).exists());
        QVERIFY(boxes.boxes.isEmpty());
    }

    void konfigDirFailureIsReported() {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        // A regular file in the way stops root as well.
        const QString blocker = testenv::home().path() + "/blocker";
        QFile b(blocker);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.close();
        // The path asks for a folder below a regular file, which the file system refuses whatever
        // the permissions.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker + "/cfg"));
        RecordingPresenter boxes;
        TOptionClass options;
        // No window is built here, so the test provides the global itself.
        Options = &options;
        const QString dir = TovnMain::GetKonfigDir();
        qputenv("XDG_CONFIG_HOME", saved);
        // options lives on the stack; the global must let go of it before a failing check can end
        // the function.
        Options = nullptr;
        QVERIFY(dir.isEmpty());
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("Fehler beim Erzeugen des Config-Verzeichnisses.")});
    }
};

OVN_TEST_MAIN_GUI(TestMainWindow)
#include "tst_mainwindow.moc"

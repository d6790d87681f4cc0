// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSizeLimitChild.h"
#include "FindWidget.h"
#include "PosixOnly.h"
#include "ProfileFixture.h"
#include "RecordingPresenter.h"
#include "Settle.h"
#include "TestEnv.h"
#include "base/OvnError.h"
#include "ui/MainWindow.h"
#include "ui/ProfileDialog.h"
#include "ui/VisibleBounds.h"
#include "ui/WindowStateFile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QDomDocument>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <sys/stat.h>

// The tests drive a whole main window through its widgets, as a user would, and read the outcome
// from widget properties, from recorded message boxes and from the files left in the settings
// folder. A test prepares its profile and window-state files before it constructs a window,
// because stored bounds are applied in the constructor and the profile list and its messages are
// checked once the window is shown and settled. Tests of what is kept between starts end the scope
// of a first window and build a second one over the same folder. The placing of windows on screens
// is also tested as a plain function, without a window.
Q_DECLARE_METATYPE(QList<QRect>)

namespace {

// Every file and folder below root (or only its entries when not deep).
QStringList listing(const QString& root, bool deep) {
    // Hidden and System make dot files, pipes and dangling links count too, so that a stray file
    // of an unusual kind also shows up when two listings are compared.
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    deep ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext())
        out << it.next();
    // A directory iterator promises no order; without the sort two listings of the same folder
    // could differ.
    out.sort();
    return out;
}

// Opens the list and clicks the entry, as the user would.
void choose(QComboBox* combo, int row) {
    // The list of a combo box opens as a window of its own, so the click has to wait until that
    // window is exposed. A check that fails here leaves this helper but not the test that called
    // it: the test is marked as failed and still runs on.
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // The rectangle is in coordinates of the viewport, so the click must go to the viewport and
    // not to the view around it.
    const QRect r = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QTRY_VERIFY(!view->window()->isVisible());
    settle(combo);
}

// The variable that names the folder in which the settings folder lies.
#ifdef Q_OS_WIN
constexpr const char* kConfigHome = "APPDATA";
#else
constexpr const char* kConfigHome = "XDG_CONFIG_HOME";
#endif

// A file that cannot be opened reads as empty, so a comparison with content that is not empty
// fails and needs no check of its own.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Start-up, the window-state file and the top panel of the main window.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each row of its data, so no
    // row finds the files that an earlier row stored.
    void init() { fixture::resetConfigDir(); }

    // No profile file yet is the first start: one box, the guide to "Profile".
    void firstStartShowsOnlyTheGuide() {
        // The recorder has to exist before the window, because boxes may come up while the window
        // is built or shown. Declared first, it is also destroyed last and still takes what comes
        // up on closing.
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        settle(w);
        QVERIFY(QDir(fixture::configDir()).exists());
        // Comparing the whole list also fails on a second, unexpected box.
        QCOMPARE(boxes.texts(), QStringList{"Es ist noch kein Profil vorhanden."});
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ordovin — Fehler"));
        QCOMPARE(ui<QComboBox>(w, "cmb_SelectProfil")->currentIndex(), -1);
        QCOMPARE(ui<QLabel>(w, "lab_Profile")->text(), QStringLiteral("Profil"));
    }

    // The window is not shown here: texts, names and icons must be there once the constructor is
    // done. The other tests find their widgets by these object names, so a renamed widget breaks
    // them as well.
    void germanTextsAndNames() {
        RecordingPresenter boxes;
        MainWindow w;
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
            // Labels, check boxes and push buttons share the Qt property "text", so one loop
            // serves them without a cast. The lookup gives null for an unknown name and is checked
            // before it is used.
            QWidget* c = w.findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(c, name);
            QCOMPARE(c->property("text").toString(), text);
        }
        QCOMPARE(ui<QGroupBox>(w, "grb_LinkeSeite")->title(), QStringLiteral("Linke Seite"));
        QCOMPARE(ui<QGroupBox>(w, "grb_RechteSeite")->title(), QStringLiteral("Rechte Seite"));
        QCOMPARE(ui<QLineEdit>(w, "edi_DatFilt")->text(), QStringLiteral(".*"));
        QVERIFY(ui<QLineEdit>(w, "edi_DatFilt")->isReadOnly());
        // The hint names the key that does the same.
        QCOMPARE(ui<QPushButton>(w, "bbt_Refresh")->toolTip(),
                 QStringLiteral("... der Ordner auf beiden Seiten (F5)"));
        QCOMPARE(ui<QComboBox>(w, "cmb_SelectProfil")->toolTip(),
                 QStringLiteral("Auswählen eines Profils"));
        // These have no fixed text to compare, or had it compared above, so it is enough that they
        // can be found.
        for (const char* name : {"pan_Oben", "pan_Client", "pan_Unten", "pan_UntenLeft",
                                 "pan_UntenRght", "trv_Links", "trv_Rchts", "lab_AnzLeft",
                                 "lab_AnzRght", "cmb_SelectProfil", "edi_DatFilt", "lab_Profile"})
            QVERIFY2(w.findChild<QWidget*>(QString::fromLatin1(name)), name);
        // The search also goes down into the dialogs that belong to the window. Their buttons have
        // another window() and are left out of the icon check.
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->window() == &w)
                QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
    }

    // The file filter is shown, not typed in: it is drawn on the panel's
    // background, not as a white field to edit, and takes no typing.
    void theFilterFieldLooksShownOnly() {
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLineEdit* filter = ui<QLineEdit>(w, "edi_DatFilt");
        QWidget* panel = ui<QWidget>(w, "pan_Oben");
        const QImage shot = w.grab().toImage();
        // Right of the text, inside the frame.
        const QPoint inside = filter->mapTo(&w, QPoint(filter->width() - 8, filter->height() / 2));
        // A point near the corner of the panel stands for its plain background; a widget placed
        // over it would spoil the comparison.
        const QPoint beside = panel->mapTo(&w, QPoint(4, 4));
        // Widget coordinates are logical, the image counts device pixels. At a ratio of 2 the
        // logical point 4,4 is the pixel 8,8; without the factor the wrong spots would be compared
        // on a scaled screen.
        const qreal ratio = shot.devicePixelRatio();
        QCOMPARE(QColor(shot.pixel((QPointF(inside) * ratio).toPoint())),
                 QColor(shot.pixel((QPointF(beside) * ratio).toPoint())));
        filter->setFocus();
        QTest::keyClicks(filter, "abc");
        QCOMPARE(filter->text(), QStringLiteral(".*"));
    }

    // The switches are not kept: every start begins with the four of old off
    // and "alte Versionen in den Papierkorb" on.
    static bool startsOn(const QCheckBox* box) {
        // The box is told by its object name; any other check box, a new one included, is expected
        // to start unchecked.
        return box->objectName() == QStringLiteral("cb_KeepVersions");
    }
    void switchesStartAsAtEveryStart() {
        RecordingPresenter boxes;
        {
            MainWindow w;
            w.show();
            settle(w);
            for (QCheckBox* box : w.findChildren<QCheckBox*>()) {
                QVERIFY2(box->isChecked() == startsOn(box), qPrintable(box->objectName()));
                // A check box takes clicks on its indicator and text but not on the empty room
                // beside them. The default click in the middle could miss in a wide box, so this
                // one aims 5 pixels from the left edge.
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
                // Proves that the click did switch the box. Otherwise the second window could show
                // the starting values simply because nothing had been changed.
                QVERIFY2(box->isChecked() != startsOn(box), qPrintable(box->objectName()));
            }
            QTest::mouseClick(ui<QPushButton>(w, "bbt_Beenden"), Qt::LeftButton);
        }
        MainWindow again;
        again.show();
        settle(again);
        const QList<QCheckBox*> boxesShown = again.findChildren<QCheckBox*>();
        // Without a fixed count the loop below would pass on an empty list. A sixth switch has to
        // be entered here and, if it starts checked, in startsOn().
        QCOMPARE(boxesShown.size(), 5);
        for (QCheckBox* box : boxesShown)
            QVERIFY2(box->isChecked() == startsOn(box), qPrintable(box->objectName()));
    }

    // A profile file that is a named pipe no longer keeps the start waiting
    // for a writer: the window says what it is and leaves it as it is.
    void profileFileThatIsAPipeDoesNotHangTheStart() {
        OVN_POSIX_ONLY("FIFOs: POSIX only");
        QDir().mkpath(fixture::configDir());
        const QString file = fixture::configDir() + "/ovn_Profile.xml";
        // The pipe has no writer, so a plain blocking open for reading would wait without end. The
        // start must find out what kind of file it is before it opens it.
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        settle(w);
        QCOMPARE(boxes.texts(),
                 (QStringList{"Fehler beim Laden der Profile:\r\n" + file +
                                  ": keine gewöhnliche Datei (ein Ordner, ein Gerät oder eine "
                                  "benannte Pipe)\r\nDie Datei wird nicht überschrieben, denn sie "
                                  "kann nicht aufbewahrt werden.",
                              "Es ist noch kein Profil vorhanden."}));
        // It exists and still is no regular file: the pipe was neither replaced by a new profile
        // file nor moved away.
        QVERIFY(!QFileInfo(file).isFile() && QFileInfo::exists(file));
    }

    // A profile file nested far beyond what the store writes is refused at
    // the start, where the parse took minutes, and kept beside.
    void profileFileOfAnAbsurdShapeIsRefusedAtTheStart() {
        QDir().mkpath(fixture::configDir());
        const QString file = fixture::configDir() + "/ovn_Profile.xml";
        // The column 212 expected below follows from this line. The two outer tags take 10 and 15
        // characters and are levels 1 and 2; 62 tags of 3 characters each fill levels 3 to 64 and
        // end at column 25 + 186 = 211. The next tag would open level 65 and begins at column 212.
        // Changing the outer tags moves the number in the message.
        const QByteArray xml = "<profiles><profil id=\"a\">" + QByteArray("<a>").repeated(100000) +
                               QByteArray("</a>").repeated(100000) + "</profil></profiles>";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
        // Closed before the window is built, so that the content is flushed to disk when the start
        // reads it.
        f.close();
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        settle(w);
        QCOMPARE(
            boxes.texts(),
            (QStringList{
                "Fehler beim Laden der Profile:\r\n" + QDir::toNativeSeparators(file) +
                    ":1:212: mehr als 64 Ebenen tief verschachtelt, zu tief für "
                    "eine Profil-Datei\r\nDie Datei ist unverändert aufbewahrt "
                    "als:\r\n" +
                    QDir::toNativeSeparators(fixture::configDir() + "/ovn_Profile.aufbewahrt.xml"),
                "Es ist noch kein Profil vorhanden."}));
        // Compared byte by byte: the file kept aside is the one that was refused, not one written
        // anew.
        QCOMPARE(readAll(fixture::configDir() + "/ovn_Profile.aufbewahrt.xml"), xml);
    }

    // A profile whose folder is no absolute path is not loaded: it would be
    // taken from the folder the window was started in, here one where it is.
    void relativeFolderOfAProfileIsNotLoaded_data() {
        // The "@" in a row stands for the data folder, whose path is known only at run time; the
        // test puts it in. A path without "@" stays relative.
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("message");
        QTest::newRow("left") << "data/L"
                              << "@R"
                              << "Der linke Pfad ist nicht absolut:\r\ndata/L";
        // ".." in the root stays in the root, so forty steps up arrive there from any folder less
        // than forty levels deep. Such a path leads to the same place from nearly everywhere and
        // must be refused all the same.
        QTest::newRow("right, up to the root")
            << "@L" << QString("../").repeated(40) + "etc"
            << "Der rechte Pfad ist nicht absolut:\r\n" + QString("../").repeated(40) + "etc";
    }
    void relativeFolderOfAProfileIsNotLoaded() {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, message);
        const QString data = testenv::home().path() + "/data";
        QVERIFY(QDir().mkpath(data + "/L") && QDir().mkpath(data + "/R"));
        // The temporary QFile creates an empty file and closes it at the end of the statement.
        // With it the left folder is not empty, so a left tree without rows means that the folder
        // was not read.
        QFile(data + "/L/neu.txt").open(QIODevice::WriteOnly);
        left.replace("@", data + '/');
        right.replace("@", data + '/');
        fixture::writeProfiles({{"Relativ", left, right, ".*"}});
        const QString before = QDir::currentPath();
        // From here "data/L" does name an existing folder. The refusal therefore rests on the form
        // of the path and not on a missing folder.
        QVERIFY(QDir::setCurrent(testenv::home().path()));
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        settle(w);
        // Set back before the checks, because a failed check returns from the test at once and
        // would leave the later tests in the wrong folder.
        QDir::setCurrent(before);
        QCOMPARE(boxes.texts(), QStringList{message});
        for (const char* tree : {"trv_Links", "trv_Rchts"})
            QCOMPARE(ui<QTreeView>(w, tree)->model()->rowCount(), 0);
    }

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
        // With -1 stored no profile is selected, so the missing folders below /nowhere give no
        // cause for a message. The last check, that no box came up, relies on this.
        fixture::writeWindowState(QStringLiteral("<aktuellesProfil Value=\"-1\"/>"));
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        settle(w);
        QCOMPARE(ui<QLabel>(w, "lab_Profile")->text(), label);
        QCOMPARE(ui<QComboBox>(w, "cmb_SelectProfil")->count(), count);
        QCOMPARE(ui<QComboBox>(w, "cmb_SelectProfil")->itemText(0), QStringLiteral("P0"));
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
    }

    // A position outside the list selects nothing and is written back as it was.
    void storedProfilePosition_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("writtenBack");
        QTest::newRow("second") << "1" << 1 << 1;
        // An empty text means that no window state is written at all. The first profile is then
        // selected, and its position 0 is what gets stored.
        QTest::newRow("none stored") << "" << 0 << 0;
        QTest::newRow("minus one") << "-1" << -1 << -1;
        // The list has two entries, positions 0 and 1. The combo box therefore shows -1, yet the 7
        // has to survive: the value written on closing cannot simply be taken from the combo box.
        QTest::newRow("beyond the list") << "7" << -1 << 7;
    }

    void storedProfilePosition() {
        QFETCH(QString, stored);
        QFETCH(int, selected);
        QFETCH(int, writtenBack);
        fixture::writeProfiles(
            {{"A", "/nowhere/a", "/nowhere/b", ".*"}, {"B", "/nowhere/c", "/nowhere/d", ".*"}});
        if (!stored.isEmpty())
            fixture::writeWindowState(
                QStringLiteral("<aktuellesProfil Value=\"%1\"/>").arg(stored));
        RecordingPresenter boxes;
        {
            MainWindow w;
            w.show();
            settle(w);
            QCOMPARE(ui<QComboBox>(w, "cmb_SelectProfil")->currentIndex(), selected);
            // Closing with this button writes the window state, so the file may be read only after
            // it.
            QTest::mouseClick(ui<QPushButton>(w, "bbt_Beenden"), Qt::LeftButton);
        }
        WindowStateFile state(fixture::configDir() + "/Ordovin.xml", "MainForm");
        state.read();
        QCOMPARE(state.value("aktuellesProfil"), QString::number(writtenBack));
    }

    void windowStateRoundTrip() {
        const QString data = testenv::home().path() + "/data";
        for (const char* name : {"a", "b", "c", "d"})
            QVERIFY(QDir().mkpath(data + '/' + name));
        fixture::writeProfiles(
            {{"A", data + "/a", data + "/b", ".*"}, {"B", data + "/c", data + "/d", ".*"}});
        RecordingPresenter boxes;
        {
            MainWindow w;
            w.show();
            settle(w);
            // Position and size differ from the defaults, 50,50 and 1010 x 627, so a second window
            // that ignored the file would be noticed.
            w.move(120, 80);
            w.resize(900, 600);
            choose(ui<QComboBox>(w, "cmb_SelectProfil"), 1);
            QTest::mouseClick(ui<QPushButton>(w, "bbt_Beenden"), Qt::LeftButton);
            QVERIFY(!w.isVisible());
        }
        // Read with a plain XML parser and not with WindowStateFile, so that an error made alike
        // in writing and reading cannot hide the wrong element names.
        QDomDocument doc;
        QFile f(fixture::configDir() + "/Ordovin.xml");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(doc.setContent(&f));
        QCOMPARE(doc.documentElement().tagName(), QStringLiteral("CONFIG"));
        QVERIFY(!doc.documentElement().firstChildElement("MainForm").isNull());

        MainWindow again;
        // Bounds are compared before the window is shown, since a window manager may move or
        // resize it afterwards. The selected profile is checked only after showing and settling.
        QCOMPARE(again.pos(), QPoint(120, 80));
        QCOMPARE(again.size(), QSize(900, 600));
        again.show();
        settle(again);
        QCOMPARE(ui<QComboBox>(again, "cmb_SelectProfil")->currentIndex(), 1);
    }

    void defaultBoundsWithoutStateFile() {
        RecordingPresenter boxes;
        MainWindow w;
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
        MainWindow w;
        w.show();
        settle(w);
        w.resize(width, 640);
        QApplication::processEvents();
        // Half of the frame's width, not of the inner width. The division drops the remainder: of
        // 1011 the left side gets 505 and 506 are left over.
        const int half = w.frameGeometry().width() / 2;
        QCOMPARE(ui<QGroupBox>(w, "grb_LinkeSeite")->width(), half);
        QCOMPARE(ui<QWidget>(w, "pan_UntenLeft")->width(), half);
        // Where the window system draws borders, the frame is wider than the size asked for. The
        // fixed number holds only when the frame is exactly 1011 wide.
        if (w.frameGeometry().width() == 1011)
            QCOMPARE(half, 505);
        // Buttons anchored right keep their distance to the right edge.
        QCOMPARE(ui<QWidget>(w, "pan_Oben")->width() -
                     ui<QPushButton>(w, "bbt_Beenden")->geometry().right() - 1,
                 10);
    }

    void configDirNeverGetsBackslashes() {
#ifdef Q_OS_WIN
        QSKIP("the settings folder there lies below APPDATA, in backslashes");
#else
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        const QString local = testenv::home().path() + "/Local/cfg";
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(local));
        RecordingPresenter boxes;
        const QString dir = MainWindow::settingsFolder();
        // The variable holds for the whole process, so it is set back before the first check that
        // could end the test.
        qputenv("XDG_CONFIG_HOME", saved);
        QCOMPARE(dir, local + "/Ordovin");
        QVERIFY(!dir.contains(u'\\'));
        // Asking for the folder's name also creates the folder.
        QVERIFY(QDir(dir).exists());
        QVERIFY(boxes.boxes.isEmpty());
#endif
    }

    // Without a settings folder the program goes on, and writes neither file
    // anywhere else: not in the root, not in the current folder, not at home.
    void noSettingsFolderWritesNothing() {
        const QByteArray saved = qgetenv(kConfigHome);
        // A regular file stands where a folder would be needed, so "blocker/cfg" cannot be created
        // below it, whatever rights the user has.
        const QString blocker = testenv::home().path() + "/blocker";
        QFile b(blocker);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.close();
        qputenv(kConfigHome, QFile::encodeName(blocker + "/cfg"));
        const QString l = testenv::home().path() + "/data/l";
        const QString r = testenv::home().path() + "/data/r";
        QDir().mkpath(l);
        QDir().mkpath(r);
        // Taken after the blocker and both data folders are made, so that what the test itself
        // creates does not count as a change. The root and the current folder are listed without
        // their subfolders.
        const QStringList home = listing(testenv::home().path(), true);
        const QStringList root = listing("/", false);
        const QStringList current = listing(QDir::currentPath(), false);

        RecordingPresenter boxes;
        {
            MainWindow w;
            w.show();
            settle(w);
            ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
            // The click on "Profile" further down does not return while the dialog is open. These
            // steps must be queued before it and then run from the dialog's own event loop.
            QTimer::singleShot(0, &d, [&] {
                QTest::mouseClick(ui<QPushButton>(d, "bbt_profNeu"), Qt::LeftButton);
                ui<QLineEdit>(d, "edi_profName")->setText("Neu");
                ui<QLineEdit>(d, "edi_DirLinks")->setText(l);
                ui<QLineEdit>(d, "edi_DirRechts")->setText(r);
                QTest::mouseClick(ui<QPushButton>(d, "bbt_profSave"), Qt::LeftButton);
                QTest::mouseClick(ui<QPushButton>(d, "bbt_Back"), Qt::LeftButton);
            });
            // The dialog is the context object of the timer: once it is destroyed with the window
            // the timer is dropped, and the captured reference is not used any more.
            QTimer::singleShot(5000, &d, [&] { d.reject(); }); // never hang on a failed step
            ui<QPushButton>(w, "bbt_Profile")->click();
            settle(w);
            // The new profile is in the list although it could not be saved; the failure is told
            // in a box and does not undo the entry.
            QCOMPARE(ui<QComboBox>(w, "cmb_SelectProfil")->count(), 1);
            QTest::mouseClick(ui<QPushButton>(w, "bbt_Beenden"), Qt::LeftButton);
        }
        qputenv(kConfigHome, saved);
        // The order counts. The guide comes a second time before the save fails, and closing adds
        // no box about the window state, which has no folder to go to.
        QCOMPARE(boxes.texts(), (QStringList{"Fehler beim Erzeugen des Config-Verzeichnisses.",
                                             "Es ist noch kein Profil vorhanden.",
                                             "Es ist noch kein Profil vorhanden.",
                                             "Fehler beim Speichern der Profile:\r\n"
                                             "Fehler beim Erzeugen des Config-Verzeichnisses."}));
        QCOMPARE(listing(testenv::home().path(), true), home);
        QCOMPARE(listing("/", false), root);
        QCOMPARE(listing(QDir::currentPath(), false), current);
        // The blocker is part of the first listing of the home folder, so it may go only after the
        // comparison.
        QFile::remove(blocker);
    }

    void configDirFailureIsReported() {
        const QByteArray saved = qgetenv(kConfigHome);
        // A regular file in the way stops root as well.
        const QString blocker = testenv::home().path() + "/blocker";
        QFile b(blocker);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.close();
        qputenv(kConfigHome, QFile::encodeName(blocker + "/cfg"));
        RecordingPresenter boxes;
        const QString dir = MainWindow::settingsFolder();
        qputenv(kConfigHome, saved);
        // An empty name is the sign that there is no settings folder; a caller that put a file
        // name behind it would write into the root.
        QVERIFY(dir.isEmpty());
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("Fehler beim Erzeugen des Config-Verzeichnisses.")});
    }

    // Bounds from a monitor that is gone come back onto the nearest screen.
    void visibleBoundsOnScreens_data() {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QRect>("expected");
        const QRect wide(0, 0, 1920, 1080);
        // The second screen joins the first at x = 1920. A screen to the left of the main one has
        // negative coordinates, so a negative position alone does not mean that a window is lost.
        const QRect second(1920, 0, 1280, 1024);
        const QRect leftOfIt(-1280, 0, 1280, 1024);
        QTest::newRow("on the second monitor")
            << QList<QRect>{wide, second} << QRect(2100, 100, 800, 600)
            << QRect(2100, 100, 800, 600);
        // The right edge may be at most 1920, so x becomes 1920 - 800 = 1120. The height 100 fits
        // the remaining screen and stays.
        QTest::newRow("second monitor gone")
            << QList<QRect>{wide} << QRect(2100, 100, 800, 600) << QRect(1120, 100, 800, 600);
        QTest::newRow("monitor left of the main one")
            << QList<QRect>{leftOfIt, wide} << QRect(-1000, 100, 800, 600)
            << QRect(-1000, 100, 800, 600);
        QTest::newRow("left monitor gone")
            << QList<QRect>{wide} << QRect(-1000, 100, 800, 600) << QRect(0, 100, 800, 600);
        // The second screen ends at 1920 + 1280 = 3200, which gives x = 3200 - 800 = 2400. Taking
        // the first screen would give 1120.
        QTest::newRow("far away, nearest screen takes it")
            << QList<QRect>{wide, second} << QRect(4000, 300, 800, 600)
            << QRect(2400, 300, 800, 600);
        // From -700 a window 600 high ends at -100, wholly above the screen. It comes down to 0
        // and keeps its x.
        QTest::newRow("top edge above every screen")
            << QList<QRect>{wide} << QRect(100, -700, 800, 600) << QRect(100, 0, 800, 600);
        // A window of 2500 x 1500 fits nowhere at its size, so it is cut to the screen's 1920 x
        // 1080 and placed at its origin.
        QTest::newRow("larger than the screen")
            << QList<QRect>{wide} << QRect(3000, 2000, 2500, 1500) << wide;
        // At 1700,900 a piece of 220 x 180 pixels is still on the screen, the top edge with it.
        // Such bounds are left alone, even though most of the window is outside.
        QTest::newRow("partly off, but its top edge can be grabbed")
            << QList<QRect>{wide} << QRect(1700, 900, 800, 600) << QRect(1700, 900, 800, 600);
        // Without a screen there is nothing to measure against, and the bounds come back
        // unchanged.
        QTest::newRow("no screen known")
            << QList<QRect>{} << QRect(9000, 9000, 800, 600) << QRect(9000, 9000, 800, 600);
    }

    void visibleBoundsOnScreens() {
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, bounds);
        QFETCH(QRect, expected);
        QCOMPARE(visibleBounds(bounds, screens), expected);
    }

    void offScreenBoundsComeBack_data() {
        QTest::addColumn<QPoint>("stored");
        QTest::newRow("right and below") << QPoint(5000, 4000);
        QTest::newRow("left and above") << QPoint(-3000, -2000);
    }

    void offScreenBoundsComeBack() {
        QFETCH(QPoint, stored);
        fixture::writeWindowState(
            QStringLiteral("<Left Value=\"%1\"/><Top Value=\"%2\"/><Width Value=\"400\"/>"
                           "<Height Value=\"300\"/>")
                .arg(stored.x())
                .arg(stored.y()));
        RecordingPresenter boxes;
        MainWindow w;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The size of the real screen differs between machines, so the test asks that the window
        // lies wholly inside it and not for a fixed position.
        QVERIFY2(screen.contains(QRect(w.pos(), w.size())),
                 qPrintable(QString("%1,%2").arg(w.pos().x()).arg(w.pos().y())));
        QCOMPARE(w.size(), QSize(400, 300));
    }

    // A window state that cannot be written is reported, not ignored.
    void failedWindowStateWriteIsReported() {
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        settle(w);
        const QString file = fixture::configDir() + "/Ordovin.xml";
        // Placed after the start and before closing, so that it is the write which fails and not
        // the reading.
        QVERIFY(QDir().mkpath(file)); // a folder where the file goes stops root too
        // Forgets the boxes of the start, such as the guide shown without a profile file, so that
        // the count of 1 below stands for the failed write alone.
        boxes.clear();
        QTest::mouseClick(ui<QPushButton>(w, "bbt_Beenden"), Qt::LeftButton);
        QCOMPARE(boxes.boxes.size(), 1);
        // Only the beginning is compared; after the colon comes the reason for the failure.
        QVERIFY2(boxes.boxes[0].text.startsWith("Fehler beim Speichern des Fensterzustands:\r\n" +
                                                QDir::toNativeSeparators(file) + ": "),
                 qPrintable(boxes.boxes[0].text));
        QDir(file).removeRecursively();
    }

    // Under a file size limit (a full disk) the write fails, the old state
    // stays as it was, and no temporary file is left.
    void windowStateWriteIsAtomic() {
#ifdef Q_OS_LINUX
        QTemporaryDir dir;
        const QString path = dir.filePath("Ordovin.xml");
        WindowStateFile state(path, "MainForm");
        state.setValue("Left", "10");
        state.write();
        const QByteArray before = readAll(path);
        // 20,000 characters cannot fit under the limit of 4096 bytes, while the first state,
        // already on disk, is far smaller.
        state.setValue("aktuellesProfil", QString(20000, u'7'));
        // The limit holds in a child process, so the test's own files and log stay free of it. The
        // child hands its result back as bytes, which is why the exception is turned into text
        // inside.
        const ChildOutcome child = runUnderFileSizeLimit(4096, [&] {
            try {
                state.write();
            } catch (const OvnError& e) {
                return e.message().toUtf8();
            }
            // Reached only when the write went through. The text does not begin with the path, so
            // the check below fails and prints it.
            return QByteArray("<no error>");
        });
        // Writing past the limit raises SIGXFSZ, which by default ends the process. A child that
        // died of a signal has tested no error handling, so this is checked first.
        QVERIFY2(child.exitedNormally, qPrintable(QString::number(child.signal)));
        QVERIFY2(child.text.startsWith(QFile::encodeName(path) + ": "), child.text.constData());
        QCOMPARE(readAll(path), before);
        // Hidden files are listed too, as a temporary file may well have a name that begins with a
        // dot.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Ordovin.xml"});
#else
        QSKIP("needs a file size limit (Linux) to make the write fail");
#endif
    }
};

OVN_TEST_MAIN_GUI(TestMainWindow)
#include "tst_mainwindow.moc"

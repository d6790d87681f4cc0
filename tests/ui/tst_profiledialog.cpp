// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "ProfileFixture.h"
#include "RecordingPresenter.h"
#include "Settle.h"
#include "TestEnv.h"
#include "profiles/ProfileStore.h"
#include "ui/MainWindow.h"
#include "ui/ProfileDialog.h"
#include "ui/WindowStateFile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDomDocument>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

namespace {

QString profileFile() {
    // The tests read and write this file directly, past the profile store, so that they judge what
    // really reached the disk.
    return fixture::configDir() + QStringLiteral("/ovn_Profile.xml");
}

// The profiles in the file on disk as "name|links|rechts|filter"; any other
// child of the root (something a form-state storage left there) is listed
// as "!" + its name.
QStringList profilesOnDisk() {
    // A file that cannot be opened or parsed comes back as one bracketed entry. It can then never
    // be mistaken for an empty list of profiles, and a failed comparison shows the reason.
    QFile file(profileFile());
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    QDomDocument doc;
    if (!doc.setContent(&file))
        return {QStringLiteral("<not XML>")};
    QStringList out;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        // Foreign elements are listed instead of skipped, so any comparison with the expected
        // profiles fails when something else was written below the root.
        if (e.tagName() != QStringLiteral("profil")) {
            out << u'!' + e.tagName();
            continue;
        }
        // The filter is stored in single quotes with inner quotes doubled. Stored 'c''x' has 6
        // characters; mid(1, 4) leaves c''x, and the replacement gives c'x, the value the fields
        // show.
        QString filter = e.firstChildElement(QStringLiteral("filter")).text();
        filter =
            filter.mid(1, filter.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        // An element that is missing gives an empty text, so a profile without name and folders
        // reads "|||.*".
        out << QStringList{e.attribute(QStringLiteral("id")),
                           e.firstChildElement(QStringLiteral("pfadLinks")).text(),
                           e.firstChildElement(QStringLiteral("pfadrechts")).text(), filter}
                   .join(u'|');
    }
    return out;
}

void click(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types as the user would, with key events. The old text is selected and deleted first because
// keyClicks inserts at the cursor; with an empty text the call therefore just clears the field.
// The field must be enabled.
void typeInto(QLineEdit* e, const QString& text) {
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

// Opens the list and clicks the entry, as the user would.
void choose(QComboBox* combo, int row) {
    // The popup must be on screen before the row's rectangle is asked for, as the list is laid out
    // by then. A failed check here returns from this helper alone; the calling test goes on.
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QRect r = view->visualRect(view->model()->index(row, 0));
    // The entries are painted on the viewport, and visualRect is in its coordinates, so the click
    // goes there and not to the view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    // The popup closes after the click; going on earlier could send the next click to a window
    // that is still covered by it.
    QTRY_VERIFY(!view->window()->isVisible());
    settle(combo);
}

// The current profile's position as the window-state file keeps it.
QString storedPosition() {
    // This is the same entry that the tests preset with fixture::writeWindowState. It holds the
    // position counted from 0, as text, so "1" means the second profile.
    WindowStateFile state(fixture::configDir() + QStringLiteral("/Ordovin.xml"),
                          QStringLiteral("MainForm"));
    state.read();
    return state.value(QStringLiteral("aktuellesProfil"));
}

// The patterns of every profile in the file on disk, in their order.
QStringList exclusionsOnDisk() {
    // Here a file that cannot be parsed is reported like a missing one. A good file without any
    // pattern gives an empty list, which stays distinct from both.
    QFile file(profileFile());
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return {QStringLiteral("<no file>")};
    QStringList out;
    // The lists of all profiles are run together without a mark between them, so a test that needs
    // to know the owner must use a single profile.
    for (QDomElement p = doc.documentElement().firstChildElement(); !p.isNull();
         p = p.nextSiblingElement())
        for (QDomElement e = p.firstChildElement(QStringLiteral("ausschluss")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("ausschluss")))
            out << e.text();
    return out;
}

// Duplicates and empty names are kept, so the result can be compared with the stored profiles
// position by position.
QStringList items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// The order is name, left folder, right folder, filter, the same as in profilesOnDisk, so joining
// with "|" gives a line that compares directly with one from the file. The patterns to leave out
// are not part of it.
QStringList fields(ProfileDialog& d) {
    return {ui<QLineEdit>(d, "edi_profName")->text(), ui<QLineEdit>(d, "edi_DirLinks")->text(),
            ui<QLineEdit>(d, "edi_DirRechts")->text(), ui<QLineEdit>(d, "edi_RegEx")->text()};
}

// A catalogue that marks every text of the dialog with its key.
class KeyCatalogue : public QTranslator {
public:
    // The key of a text arrives as its disambiguation. A null string tells Qt that this catalogue
    // has no translation, so texts of other contexts and texts without a key keep their usual
    // wording.
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int /*n*/) const override {
        if (qstrcmp(context, "dlgsuchprofil") != 0 || !disambiguation)
            return {};
        // These two texts carry a placeholder. They get wording of their own so that the test can
        // see the count and the program name filled into the translated text, not into the German
        // one.
        if (qstrcmp(disambiguation, "rsprofil") == 0)
            return QStringLiteral("%d profile");
        if (qstrcmp(disambiguation, "rsprofilebearb") == 0)
            return QStringLiteral("%s: edit profiles");
        // A caption comes out as, for example, "Label3.Caption=RegEx für Datei-Suche": the part
        // before the sign proves the key, the part after it the source text.
        return QString::fromUtf8(disambiguation) + u'=' + QString::fromUtf8(source);
    }
    // QTranslator's own answer goes by loaded data, and there is none here; without this override
    // Qt would take the catalogue for an empty one.
    bool isEmpty() const override { return false; }
};

} // namespace

// The profile dialog driven through its controls, with the profile file on disk.
class TestProfileDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;

    // A folder that exists, below the test's temporary folder.
    QString folder(const QString& name) {
        // mkpath also succeeds for a folder that exists, so the same name can be asked for
        // repeatedly: once to write a profile and again to build the expected value.
        const QString path = m_tmp.path() + u'/' + name;
        QDir().mkpath(path);
        return path;
    }
    // Nothing in this class creates the folder "gone", so a path below it does not exist, although
    // it is absolute and well formed.
    QString missing(const QString& name) { return m_tmp.path() + QStringLiteral("/gone/") + name; }

    // Profiles A, B and C with existing folders.
    void writeABC() {
        // The three differ in every value, so a mix-up of profiles shows. The quote in C's filter
        // also sends the quoting in the file through each test that compares all three.
        fixture::writeProfiles({{"A", folder("al"), folder("ar"), ".*"},
                                {"B", folder("bl"), folder("br"), "b.*"},
                                {"C", folder("cl"), folder("cr"), "c'x"}});
    }
    // The expected lines for writeABC, in the form of profilesOnDisk. The two must be changed
    // together.
    QStringList abcOnDisk() {
        return {"A|" + folder("al") + "|" + folder("ar") + "|.*",
                "B|" + folder("bl") + "|" + folder("br") + "|b.*",
                "C|" + folder("cl") + "|" + folder("cr") + "|c'x"};
    }

    static void openDialog(ProfileDialog& d) {
        // open() returns at once, unlike exec(), so the test can go on clicking in plain sequence.
        // The wait makes sure that the window is on screen before mouse events are sent to it.
        d.open();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
    }

    // Tells the two states apart: the fields, the folder buttons and "Speichern" follow the
    // argument, while the list and the remaining commands must be usable in both states. A failure
    // names the widget.
    static void checkEditable(ProfileDialog& d, bool on) {
        const std::initializer_list<QWidget*> editable{
            ui<QLineEdit>(d, "edi_profName"),        ui<QLineEdit>(d, "edi_DirLinks"),
            ui<QPushButton>(d, "bbt_suchLinks"),     ui<QLineEdit>(d, "edi_DirRechts"),
            ui<QPushButton>(d, "bbt_suchRechts"),    ui<QLineEdit>(d, "edi_RegEx"),
            ui<QPlainTextEdit>(d, "mem_Ausschluss"), ui<QPushButton>(d, "bbt_profSave")};
        for (QWidget* w : editable)
            QVERIFY2(w->isEnabled() == on, qPrintable(w->objectName()));
        // Because these stay enabled during editing, the user can leave an edit half way by any of
        // them; the tests on sequences of commands build on that.
        const std::initializer_list<QWidget*> always{
            ui<QComboBox>(d, "cmb_profAuswahl"),  ui<QPushButton>(d, "bbt_profNeu"),
            ui<QPushButton>(d, "bbt_Bearbeiten"), ui<QPushButton>(d, "bbt_Loeschen"),
            ui<QPushButton>(d, "bbt_Back"),       ui<QPushButton>(d, "bbt_Cancel")};
        for (QWidget* w : always)
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    }

private slots:
    void initTestCase() { QVERIFY(m_tmp.isValid()); }

    // QTest runs this before each test function and each data row, so every one starts without the
    // settings of the one before. m_tmp lives for the whole run, and folders made earlier are
    // still there.
    void init() { fixture::resetConfigDir(); }

    void namesTextsAndStartState() {
        // Each test creates the presenter before the main window, so it is in place for boxes
        // shown while the window is built and is destroyed after it.
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        QCOMPARE(d.objectName(), QStringLiteral("dlgProfile"));
        // Before a list has been loaded the label shows its raw text, placeholder included.
        QCOMPARE(ui<QLabel>(d, "lab_AnzProfile")->text(), QStringLiteral("%s Profile"));
        const QList<QPair<const char*, QString>> texts{
            {"Label1", "linker Ordner"},         {"Label2", "rechter Ordner"},
            {"Label3", "RegEx für Datei-Suche"}, {"bbt_suchLinks", "..."},
            {"bbt_suchRechts", "..."},           {"bbt_profNeu", "Neues Profil"},
            {"bbt_Bearbeiten", "Bearbeiten"},    {"bbt_Loeschen", "Löschen"},
            {"bbt_profSave", "Speichern"},
        };
        // Labels and buttons share no base class with a text() function, so the text is read
        // through the property that both have.
        for (const auto& [name, text] : texts) {
            QWidget* c = d.findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(c, name);
            QCOMPARE(c->property("text").toString(), text);
        }
        QCOMPARE(ui<QGroupBox>(d, "grb_profAuswahl")->title(),
                 QStringLiteral("Profil erstellen, bearbeiten oder löschen"));
        QCOMPARE(ui<QGroupBox>(d, "grb_profAktuell")->title(), QStringLiteral("aktuelles Profil"));
        QCOMPARE(ui<QComboBox>(d, "cmb_profAuswahl")->toolTip(),
                 QStringLiteral("Profil auswählen"));
        QCOMPARE(ui<QPushButton>(d, "bbt_suchLinks")->toolTip(),
                 QStringLiteral("den linken Ordner einstellen"));
        QCOMPARE(ui<QPushButton>(d, "bbt_suchRechts")->toolTip(),
                 QStringLiteral("den rechten Ordner einstellen"));
        QCOMPARE(ui<QPushButton>(d, "bbt_profNeu")->toolTip(), QStringLiteral("... anlegen"));
        QVERIFY(ui<QPushButton>(d, "bbt_Bearbeiten")->toolTip().isEmpty());
        for (const char* name : {"grb_profAuswahl", "lab_AnzProfile", "cmb_profAuswahl",
                                 "grb_profAktuell", "edi_profName", "edi_DirLinks", "edi_DirRechts",
                                 "edi_RegEx", "pan_BotBut", "bbt_Cancel", "bbt_Back"})
            QVERIFY2(d.findChild<QWidget*>(QString::fromLatin1(name)), name);
        // The default button is the one that Enter in a field presses; okWithAnUnsavedProfileAsks
        // relies on it.
        QVERIFY(ui<QPushButton>(d, "bbt_Back")->isDefault());
        checkEditable(d, false);

        // The profiles are written after the window was built. The dialog reads the file when it
        // is shown, so it still finds them, and the message about a missing profile does not
        // appear.
        writeABC();
        openDialog(d);
        QCOMPARE(d.windowTitle(), QStringLiteral("Ordovin — Profile bearbeiten"));
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
        d.reject();
    }

    void textsComeFromTheCatalogue() {
        fixture::writeProfiles({{"A", folder("al"), folder("ar"), ".*"}});
        KeyCatalogue catalogue;
        // Installed before the window exists, so the texts are looked up in the catalogue from the
        // first time on.
        QCoreApplication::installTranslator(&catalogue);
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        QCOMPARE(
            ui<QGroupBox>(d, "grb_profAuswahl")->title(),
            QStringLiteral("grb_profAuswahl.Caption=Profil erstellen, bearbeiten oder löschen"));
        QCOMPARE(ui<QLabel>(d, "Label3")->text(),
                 QStringLiteral("Label3.Caption=RegEx für Datei-Suche"));
        // Tool tips have keys ending in "Hint", captions keys ending in "Caption"; one of each
        // kind on different widgets is enough to show that both are asked for.
        QCOMPARE(ui<QPushButton>(d, "bbt_Loeschen")->toolTip(),
                 QStringLiteral("bbt_Loeschen.Hint=... dieses Profils"));
        QCOMPARE(ui<QPushButton>(d, "bbt_suchRechts")->text(),
                 QStringLiteral("bbt_suchRechts.Caption=..."));
        openDialog(d);
        // "%s: edit profiles" with the program's name filled in; the count below comes from "%d
        // profile" in the same way, with 1 for the single profile.
        QCOMPARE(d.windowTitle(), QStringLiteral("Ordovin: edit profiles"));
        QCOMPARE(ui<QLabel>(d, "lab_AnzProfile")->text(), QStringLiteral("1 profile"));
        d.reject();
        // Later tests need the German texts again. Should a check above fail and return early, the
        // destructor of QTranslator takes the catalogue out as well.
        QCoreApplication::removeTranslator(&catalogue);
    }

    void countLabelAndList_data() {
        QTest::addColumn<int>("count");
        // One and two profiles are the smallest counts that tell the singular from the plural.
        QTest::addColumn<QString>("label");
        QTest::newRow("one") << 1 << "1 Profil";
        QTest::newRow("two") << 2 << "2 Profile";
    }

    void countLabelAndList() {
        QFETCH(int, count);
        QFETCH(QString, label);
        QList<fixture::Profile> profiles;
        QStringList names;
        // The profiles share their folders, as only name and number matter here; two profiles with
        // the same pair are no error.
        for (int i = 0; i < count; ++i) {
            names << QStringLiteral("P%1").arg(i);
            profiles.append({names.last(), folder("l"), folder("r"), ".*"});
        }
        fixture::writeProfiles(profiles);
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        QCOMPARE(ui<QLabel>(d, "lab_AnzProfile")->text(), label);
        QCOMPARE(items(ui<QComboBox>(d, "cmb_profAuswahl")), names);
        QVERIFY(boxes.boxes.isEmpty());
        d.reject();
    }

    // The wanted position is the main window's current profile; outside the
    // list the first is shown. A profile shown with both folders becomes
    // the current one.
    void openingSelectsCurrentProfile_data() {
        // Positions count from 0, so the last valid one for A, B and C is 2. The row with 3 is the
        // first position past the end, where a comparison with <= in place of < would show.
        QTest::addColumn<int>("profileIndex");
        QTest::addColumn<int>("shown");
        QTest::newRow("second") << 1 << 1;
        QTest::newRow("equal to the count") << 3 << 0;
        QTest::newRow("negative") << -1 << 0;
        QTest::newRow("far beyond") << 99 << 0;
    }

    void openingSelectsCurrentProfile() {
        QFETCH(int, profileIndex);
        QFETCH(int, shown);
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        // Must come before the dialog is opened, since the position is applied at the showing.
        d.setCurrentProfile(profileIndex);
        openDialog(d);
        QCOMPARE(ui<QComboBox>(d, "cmb_profAuswahl")->currentIndex(), shown);
        QCOMPARE(fields(d).join(u'|'), abcOnDisk().at(shown));
        // The position itself is corrected, not just the display: 99 becomes 0, and the main
        // window would go on with 0.
        QCOMPARE(d.currentProfile(), shown);
        QVERIFY(boxes.boxes.isEmpty());
        d.reject();
    }

    void missingFolderIsReported_data() {
        QTest::addColumn<bool>("leftThere");
        QTest::addColumn<bool>("rightThere");
        QTest::addColumn<QString>("firstLine");
        // The letter chooses which of the two paths the message has to quote, as the paths
        // themselves are not made until the test runs.
        QTest::addColumn<QString>("reported"); // which path
        QTest::newRow("left") << false << true << "Der linke Pfad existiert nicht:"
                              << "L";
        QTest::newRow("right") << true << false << "Der rechte Pfad existiert nicht:"
                               << "R";
        QTest::newRow("both: the left one") << false << false << "Der linke Pfad existiert nicht:"
                                            << "L";
    }

    void missingFolderIsReported() {
        QFETCH(bool, leftThere);
        QFETCH(bool, rightThere);
        QFETCH(QString, firstLine);
        QFETCH(QString, reported);
        const QString l = leftThere ? folder("xl") : missing("xl");
        const QString r = rightThere ? folder("xr") : missing("xr");
        // The sound profile is at 0 and the broken one at 1, so the test can move both ways and
        // see which moves change the position.
        fixture::writeProfiles({{"A", folder("al"), folder("ar"), ".*"}, {"X", l, r, "x.*"}});
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        d.setCurrentProfile(1);
        openDialog(d);
        // The broken profile's values are shown all the same, so that the user can correct them.
        QCOMPARE(fields(d), (QStringList{"X", l, r, "x.*"}));
        // Exactly one box is expected even when both folders are missing: the left one is checked
        // first and ends the matter.
        QCOMPARE(boxes.texts(), QStringList{firstLine + "\r\n" + (reported == "L" ? l : r)});
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ordovin — Fehler"));
        QCOMPARE(d.currentProfile(), 1); // not shown whole: the position stays

        // Choosing the sound profile sets the position; choosing X again reports again
        // and leaves it at A.
        boxes.clear();
        choose(ui<QComboBox>(d, "cmb_profAuswahl"), 0);
        QCOMPARE(fields(d).join(u'|'), "A|" + folder("al") + "|" + folder("ar") + "|.*");
        QCOMPARE(d.currentProfile(), 0);
        QVERIFY(boxes.boxes.isEmpty());
        choose(ui<QComboBox>(d, "cmb_profAuswahl"), 1);
        QCOMPARE(boxes.texts(), QStringList{firstLine + "\r\n" + (reported == "L" ? l : r)});
        QCOMPARE(d.currentProfile(), 0);
        d.reject();
    }

    void threeStates() {
        // Goes through viewing, adding and editing; after each command the helper checks which
        // controls are enabled.
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        checkEditable(d, false);
        click(ui<QPushButton>(d, "bbt_profNeu"));
        checkEditable(d, true);
        // Saving an untouched new profile is allowed. It gives a profile without a name, which the
        // next step then finds at the head of the list and edits.
        click(ui<QPushButton>(d, "bbt_profSave"));
        checkEditable(d, false);
        click(ui<QPushButton>(d, "bbt_Bearbeiten"));
        checkEditable(d, true);
        click(ui<QPushButton>(d, "bbt_profSave"));
        checkEditable(d, false);
        // Each showing starts anew, whatever was left.
        for (const char* left : {"bbt_Bearbeiten", "bbt_profNeu"}) {
            // Each round leaves the dialog with a different command pending, and the next showing
            // must not take it over.
            click(ui<QPushButton>(d, left));
            click(ui<QPushButton>(d, "bbt_Cancel"));
            QVERIFY(!d.isVisible());
            openDialog(d);
            checkEditable(d, false);
        }
        d.reject();
    }

    // The patterns left out, one a line: edited with the profile, saved
    // one element each, shown again at the next showing; a line of blanks
    // is none. A new profile starts without any.
    void exclusionsAreEditedOnePerLine() {
        // With a single profile the flat list from exclusionsOnDisk belongs to it beyond doubt.
        fixture::writeProfiles({{"A", folder("al"), folder("ar"), ".*"}});
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        QPlainTextEdit* patterns = ui<QPlainTextEdit>(d, "mem_Ausschluss");
        QCOMPARE(ui<QLabel>(d, "lab_Ausschluss")->text(),
                 QStringLiteral("Auslassen, ein Muster je Zeile (etwa node_modules/ oder *.tmp)"));
        QCOMPARE(patterns->toPlainText(), QString());
        click(ui<QPushButton>(d, "bbt_Bearbeiten"));
        patterns->setFocus();
        // Every line is closed with Return, so the text also ends in an empty line. Of the five
        // lines typed, three hold a pattern; the empty one and the one of two blanks must
        // disappear.
        for (const char* line : {"node_modules/", "", "  ", "*.tmp", ".cache/"}) {
            QTest::keyClicks(patterns, line);
            QTest::keyClick(patterns, Qt::Key_Return);
        }
        // "Speichern" takes the patterns into the list of profiles; the file is looked at after
        // "Back" has closed the dialog.
        click(ui<QPushButton>(d, "bbt_profSave"));
        click(ui<QPushButton>(d, "bbt_Back"));
        QVERIFY(!d.isVisible());
        QCOMPARE(exclusionsOnDisk(), (QStringList{"node_modules/", "*.tmp", ".cache/"}));

        openDialog(d);
        // Shown from the saved patterns and not from what was typed: the blank lines and the
        // trailing line break are gone.
        QCOMPARE(patterns->toPlainText(), QStringLiteral("node_modules/\n*.tmp\n.cache/"));
        // "Neues Profil" must empty this field too, or the new profile would inherit the patterns
        // of A.
        click(ui<QPushButton>(d, "bbt_profNeu"));
        QCOMPARE(patterns->toPlainText(), QString());
        click(ui<QPushButton>(d, "bbt_Cancel")); // nothing typed: no question
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));

        // A pattern the file cannot hold is refused, the fields kept.
        openDialog(d);
        click(ui<QPushButton>(d, "bbt_Bearbeiten"));
        // Set directly, as an escape character cannot be entered like an ordinary key. The message
        // quotes the line with the bad character, not the sound one before it.
        patterns->setPlainText(QStringLiteral("ok/\nbad\x1b"));
        click(ui<QPushButton>(d, "bbt_profSave"));
        QCOMPARE(boxes.texts(), QStringList{"„bad\x1b“ enthält das Zeichen U+001B, das die "
                                            "Profil-Datei nicht aufnehmen kann."});
        QVERIFY(patterns->isEnabled());
        boxes.clear();
        // Closed with the refused text still in the field. As the boxes are cleared just before
        // and checked at the end, this also shows that closing this way asks nothing.
        d.reject();
        QCOMPARE(exclusionsOnDisk(), (QStringList{"node_modules/", "*.tmp", ".cache/"}));

        // All of them taken away: the file holds none again.
        openDialog(d);
        click(ui<QPushButton>(d, "bbt_Bearbeiten"));
        patterns->selectAll();
        QTest::keyClick(patterns, Qt::Key_Delete);
        click(ui<QPushButton>(d, "bbt_profSave"));
        click(ui<QPushButton>(d, "bbt_Back"));
        // An empty list here means that the file was read and holds no patterns; an unreadable
        // file would have given one entry. The next check shows that the profile itself is still
        // there.
        QCOMPARE(exclusionsOnDisk(), QStringList());
        QCOMPARE(profilesOnDisk(), QStringList{"A|" + folder("al") + "|" + folder("ar") + "|.*"});
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
    }

    // A new profile starts with every file taking part, whatever the profile
    // shown before had.
    void newProfileStartsWithAllFilesAndIsAdded() {
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        // B is chosen because its filter is "b.*". With A shown, whose filter is ".*" already, a
        // filter carried over to the new profile would go unnoticed.
        d.setCurrentProfile(1);
        openDialog(d);
        click(ui<QPushButton>(d, "bbt_profNeu"));
        QCOMPARE(fields(d), (QStringList{"", "", "", ".*"}));
        typeInto(ui<QLineEdit>(d, "edi_profName"), "Neu");
        typeInto(ui<QLineEdit>(d, "edi_DirLinks"), folder("nl"));
        typeInto(ui<QLineEdit>(d, "edi_DirRechts"), folder("nr"));
        click(ui<QPushButton>(d, "bbt_profSave"));
        // The list is back on its first entry; the fields keep what was saved.
        QCOMPARE(items(ui<QComboBox>(d, "cmb_profAuswahl")), (QStringList{"A", "B", "C", "Neu"}));
        QCOMPARE(ui<QComboBox>(d, "cmb_profAuswahl")->currentIndex(), 0);
        QCOMPARE(fields(d), (QStringList{"Neu", folder("nl"), folder("nr"), ".*"}));
        // The label counts the new profile at once, before anything has been written to the file.
        QCOMPARE(ui<QLabel>(d, "lab_AnzProfile")->text(), QStringLiteral("4 Profile"));
        // "Cancel" drops what is still being edited but not what was saved with "Speichern": the
        // new profile has to be in the file afterwards.
        click(ui<QPushButton>(d, "bbt_Cancel"));
        QCOMPARE(profilesOnDisk(), abcOnDisk()
                                       << "Neu|" + folder("nl") + "|" + folder("nr") + "|.*");
        QVERIFY(boxes.boxes.isEmpty());
    }

    // A new profile left as it starts is saved, with every file taking part
    // (not with the filter of the profile shown before).
    void untouchedNewProfileIsAdded() {
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        // As above, B's own filter differs from the ".*" expected for the new profile.
        d.setCurrentProfile(1);
        openDialog(d);
        click(ui<QPushButton>(d, "bbt_profNeu"));
        click(ui<QPushButton>(d, "bbt_profSave"));
        // The list is sorted by name, and the empty name comes before "A".
        QCOMPARE(items(ui<QComboBox>(d, "cmb_profAuswahl")), (QStringList{"", "A", "B", "C"}));
        click(ui<QPushButton>(d, "bbt_Cancel"));
        QCOMPARE(profilesOnDisk(), QStringList{"|||.*"} + abcOnDisk());
        QVERIFY(boxes.boxes.isEmpty());
    }

    // A filter that no file passes (empty, or no expression at all) is
    // refused at "Speichern" and at OK with the engine's reason; the profile
    // stays unsaved in its fields until it is corrected.
    void unusableFilterIsRefusedAtSave_data() {
        QTest::addColumn<bool>("editing"); // the shown profile, or a new one
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("reason"); // empty: the engine's own words
        // An empty expression is refused with a fixed reason of the program's own, so its text can
        // be compared in full.
        QTest::newRow("new, empty") << false << ""
                                    << "Leerer Filterausdruck";
        QTest::newRow("edited, empty") << true << ""
                                       << "Leerer Filterausdruck";
        // The lone bracket is no valid expression. The reason is worded by the expression engine,
        // so the row leaves it open and the test asks merely for some text.
        QTest::newRow("new, no expression") << false << "("
                                            << "";
    }

    void unusableFilterIsRefusedAtSave() {
        QFETCH(bool, editing);
        QFETCH(QString, filter);
        QFETCH(QString, reason);
        writeABC();
        // Position 1 makes the main window start with B, so the dialog opens on B and the editing
        // row changes that profile.
        fixture::writeWindowState(QStringLiteral("<aktuellesProfil Value=\"1\"/>"));
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        settle(w);
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        QStringList refusals;
        bool stayedOpen = false;
        // The click on "Profile" further down does not return until the modal dialog is closed.
        // The steps are therefore queued beforehand and run from the dialog's own event loop.
        QTimer::singleShot(0, &d, [&] {
            click(ui<QPushButton>(d, editing ? "bbt_Bearbeiten" : "bbt_profNeu"));
            if (!editing) {
                typeInto(ui<QLineEdit>(d, "edi_profName"), "Neu");
                typeInto(ui<QLineEdit>(d, "edi_DirLinks"), folder("nl"));
                typeInto(ui<QLineEdit>(d, "edi_DirRechts"), folder("nr"));
            }
            typeInto(ui<QLineEdit>(d, "edi_RegEx"), filter);
            click(ui<QPushButton>(d, "bbt_profSave"));
            // What was seen is collected here and compared after the dialog has closed: a failed
            // QCOMPARE in the lambda would leave just the lambda, with the dialog still open.
            refusals << boxes.texts();
            checkEditable(d, true);
            // OK asks to save, and is refused the same way.
            boxes.clear();
            // The answer to the question whether to save, given in advance. The boxes are then the
            // question followed by the refusal.
            boxes.answers = {MessagePresenter::Yes};
            click(ui<QPushButton>(d, "bbt_Back"));
            stayedOpen = d.isVisible();
            // mid(1) drops the question, so the list ends with two refusals: one from "Speichern"
            // and one from OK.
            refusals << boxes.texts().mid(1);
            // With a usable filter the same click on OK is accepted, saves and closes the dialog.
            typeInto(ui<QLineEdit>(d, "edi_RegEx"), "n.*");
            boxes.clear();
            boxes.answers = {MessagePresenter::Yes};
            click(ui<QPushButton>(d, "bbt_Back"));
        });
        QTimer::singleShot(5000, &d, [&] { d.reject(); }); // never hang on a failed step
        ui<QPushButton>(w, "bbt_Profile")->click();
        settle(w);
        QVERIFY(stayedOpen);
        QCOMPARE(refusals.size(), 2);
        for (const QString& text : std::as_const(refusals)) {
            // The message has the heading in its first line and the reason in its second. value()
            // gives an empty text instead of failing when the second is missing.
            const QStringList lines = text.split(QStringLiteral("\r\n"));
            QCOMPARE(lines.value(0), QStringLiteral("Ungültige RegEx für Datei-Suche:"));
            if (reason.isEmpty())
                QVERIFY2(lines.value(1).size() > 5, qPrintable(text));
            else
                QCOMPARE(lines.value(1), reason);
        }
        // Corrected, it is saved and shown; nothing was saved before.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The edited profile keeps its name and so its place at index 1; "Neu" sorts after C and
        // is appended.
        const QString saved = editing ? "B|" + folder("bl") + "|" + folder("br") + "|n.*"
                                      : "Neu|" + folder("nl") + "|" + folder("nr") + "|n.*";
        QStringList expected = abcOnDisk();
        if (editing)
            expected[1] = saved;
        else
            expected << saved;
        QCOMPARE(profilesOnDisk(), expected);
        // The main window has taken over the corrected profile, filter included, without being
        // asked to read again.
        QCOMPARE(ui<QLineEdit>(w, "edi_DatFilt")->text(), QStringLiteral("n.*"));
    }

    void editChangesTheChosenProfile() {
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        choose(ui<QComboBox>(d, "cmb_profAuswahl"), 1);
        click(ui<QPushButton>(d, "bbt_Bearbeiten"));
        typeInto(ui<QLineEdit>(d, "edi_profName"), "D");
        typeInto(ui<QLineEdit>(d, "edi_RegEx"), "d.*");
        click(ui<QPushButton>(d, "bbt_profSave"));
        // Renamed from B to D, the profile moves behind C, as the list is sorted by name; its old
        // entry is gone, so it was replaced and not added.
        QCOMPARE(items(ui<QComboBox>(d, "cmb_profAuswahl")), (QStringList{"A", "C", "D"}));
        click(ui<QPushButton>(d, "bbt_Cancel"));
        QStringList expected = abcOnDisk();
        expected.removeAt(1);
        // The folders are still those of B, since just the name and the filter were typed anew.
        expected << "D|" + folder("bl") + "|" + folder("br") + "|d.*";
        QCOMPARE(profilesOnDisk(), expected);
    }

    // Sequences the commands allow in any order: a profile is only ever
    // replaced by values edited from itself, and a new one never replaces.
    void unsafeSequencesKeepOtherProfiles_data() {
        // Each step is a small command that the test below turns into clicks: "choose 2" picks row
        // 2 of the list, "name Z" fills the name field, and the others press one button.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("added"); // names expected beyond A, B, C
        // "New" must forget that B was being edited; otherwise saving Z would replace B.
        QTest::newRow("edit, then new")
            << QStringList{"choose 1", "edit", "new", "name Z", "save"} << QStringList{"Z"};
        QTest::newRow("edit, new, edit, new")
            << QStringList{"edit", "new", "edit", "new", "name Z", "save"} << QStringList{"Z"};
        // After the save the list stands on A while the fields still show Z. Editing and saving
        // now must neither write Z's values over A nor add a second Z.
        QTest::newRow("edit and save right after a save")
            << QStringList{"new", "name Z", "save", "edit", "save"} << QStringList{"Z"};
        // The names are given in the sorted order in which they end up in the file, so Y comes
        // before Z although it was added later.
        QTest::newRow("edit after a save, then new")
            << QStringList{"new", "name Z", "save", "edit", "new", "name Y", "save"}
            << QStringList{"Y", "Z"};
        // The edit began on A, but the fields hold C when it is saved. A must not receive C's
        // values.
        QTest::newRow("edit, choose another, save")
            << QStringList{"choose 0", "edit", "choose 2", "save"} << QStringList{};
        // Choosing B drops the new profile that was never saved, so Z must not turn up in the
        // file.
        QTest::newRow("new, choose another, edit, save")
            << QStringList{"new", "name Z", "choose 1", "edit", "save"} << QStringList{};
        // No profile has this name, so nothing is deleted; the name left in the field must not
        // reach a profile through the edit that follows.
        QTest::newRow("delete an unknown name, edit, save")
            << QStringList{"new", "name Nix", "delete", "edit", "save"} << QStringList{};
        // Z is deleted by the name in the field, which stays there. The edit and the save after it
        // must neither bring Z back nor put its values into another profile.
        QTest::newRow("delete after a save, edit, save")
            << QStringList{"new", "name Z", "save", "delete", "edit", "save"} << QStringList{};
    }

    void unsafeSequencesKeepOtherProfiles() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, added);
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        // The number or name is the rest of the step after its keyword: "choose " has 7 characters
        // and "name " has 5.
        for (const QString& step : std::as_const(steps)) {
            if (step == "new")
                click(ui<QPushButton>(d, "bbt_profNeu"));
            else if (step == "edit")
                click(ui<QPushButton>(d, "bbt_Bearbeiten"));
            else if (step == "save")
                click(ui<QPushButton>(d, "bbt_profSave"));
            else if (step == "delete")
                click(ui<QPushButton>(d, "bbt_Loeschen"));
            else if (step.startsWith("choose "))
                choose(ui<QComboBox>(d, "cmb_profAuswahl"), step.mid(7).toInt());
            else if (step.startsWith("name "))
                typeInto(ui<QLineEdit>(d, "edi_profName"), step.mid(5));
            else
                QFAIL(qPrintable("unknown step " + step));
        }
        click(ui<QPushButton>(d, "bbt_Cancel"));
        // None of these sequences may raise a question or an error.
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
        const QStringList onDisk = profilesOnDisk();
        // The complete lines are searched for, so a profile that kept its name but lost a folder
        // or its filter is noticed. The names are compared afterwards, which also catches surplus
        // profiles.
        for (const QString& p : abcOnDisk())
            QVERIFY2(onDisk.contains(p), qPrintable(p + " lost from " + onDisk.join(" ; ")));
        QStringList names;
        for (const QString& p : onDisk)
            names << p.section(u'|', 0, 0);
        QCOMPARE(names, QStringList({"A", "B", "C"}) + added);
    }

    void editWithNothingSelected() {
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d); // no profile file yet: the dialog is usable
        // -1 is Qt's index for no selection, which the two commands below have to cope with.
        QCOMPARE(ui<QComboBox>(d, "cmb_profAuswahl")->currentIndex(), -1);
        // Without a profile there is nothing to edit, so the fields stay locked; deleting likewise
        // changes nothing.
        click(ui<QPushButton>(d, "bbt_Bearbeiten"));
        checkEditable(d, false);
        click(ui<QPushButton>(d, "bbt_Loeschen"));
        QVERIFY(w.profileStore().profiles().isEmpty());
        d.reject();
    }

    // No profile file yet is the first start: no load error, only the guide
    // to the first profile, which is made here.
    void firstStartDialogShowsNoLoadError() {
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        QVERIFY(d.isVisible());
        QCOMPARE(boxes.texts(), QStringList{"Es ist noch kein Profil vorhanden."});
        // With no profile there is no count to fill in, and the label keeps its raw text.
        QCOMPARE(ui<QLabel>(d, "lab_AnzProfile")->text(), QStringLiteral("%s Profile"));

        boxes.clear();
        click(ui<QPushButton>(d, "bbt_profNeu"));
        typeInto(ui<QLineEdit>(d, "edi_profName"), "Erstes");
        typeInto(ui<QLineEdit>(d, "edi_DirLinks"), folder("el"));
        typeInto(ui<QLineEdit>(d, "edi_DirRechts"), folder("er"));
        typeInto(ui<QLineEdit>(d, "edi_RegEx"), ".*");
        click(ui<QPushButton>(d, "bbt_profSave"));
        // The first save switches the label from the raw text to the singular.
        QCOMPARE(ui<QLabel>(d, "lab_AnzProfile")->text(), QStringLiteral("1 Profil"));
        // The profile was saved already, so OK closes without a question and writes the file.
        click(ui<QPushButton>(d, "bbt_Back"));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(profilesOnDisk(),
                 QStringList{"Erstes|" + folder("el") + "|" + folder("er") + "|.*"});
        QVERIFY(boxes.boxes.isEmpty());

        // Now the file loads on the next showing.
        openDialog(d);
        // The store was never loaded from a file in the first showing, since there was none; this
        // is the first time it reads back what the dialog wrote.
        QVERIFY(w.profileStore().isLoaded());
        QCOMPARE(fields(d).join(u'|'), profilesOnDisk().constFirst());
        d.reject();
    }

    // A profile file in Latin-1 without a declaration does not load. The
    // start and the dialog say where its bytes are kept; making a new profile
    // then writes the file anew, and the old bytes stay in the kept copy.
    void failedLoadThenSaveKeepsTheOldBytes() {
        // 0xFC is ü in Latin-1 but no valid byte sequence in UTF-8, which XML assumes when nothing
        // is declared. The escape ends before the "l", as that is no hexadecimal digit.
        const QByteArray old("<profiles><profil id=\"M\xfcller\"><pfadLinks>/alt</pfadLinks>"
                             "</profil></profiles>");
        // The directory is made here because the test writes its file before any window exists.
        QDir().mkpath(fixture::configDir());
        {
            // The block closes the file, and so flushes it, before the main window tries to load
            // it.
            QFile f(profileFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        const QString kept = fixture::configDir() + "/ovn_Profile.aufbewahrt.xml";
        const QString where =
            "Die Datei ist unverändert aufbewahrt als:\r\n" + QDir::toNativeSeparators(kept);
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        settle(w);
        // Two boxes in this order: the load error with the place of the kept copy, then the hint
        // that no profile exists, since none could be read.
        QCOMPARE(boxes.boxes.size(), 2);
        QVERIFY2(boxes.boxes[0].text.startsWith("Fehler beim Laden der Profile:\r\n"),
                 qPrintable(boxes.boxes[0].text));
        QVERIFY2(boxes.boxes[0].text.endsWith(where), qPrintable(boxes.boxes[0].text));
        QCOMPARE(boxes.boxes[1].text, QStringLiteral("Es ist noch kein Profil vorhanden."));

        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        boxes.clear();
        openDialog(d);
        // The dialog loads the file again when shown and reports the same pair once more.
        QCOMPARE(boxes.boxes.size(), 2);
        QVERIFY2(boxes.boxes[0].text.endsWith(where), qPrintable(boxes.boxes[0].text));
        boxes.clear();
        click(ui<QPushButton>(d, "bbt_profNeu"));
        typeInto(ui<QLineEdit>(d, "edi_profName"), "Neu");
        typeInto(ui<QLineEdit>(d, "edi_DirLinks"), folder("nl"));
        typeInto(ui<QLineEdit>(d, "edi_DirRechts"), folder("nr"));
        typeInto(ui<QLineEdit>(d, "edi_RegEx"), ".*");
        click(ui<QPushButton>(d, "bbt_profSave"));
        click(ui<QPushButton>(d, "bbt_Cancel"));
        // The file that did not load is written over without any further message; the user was
        // told before where the old one is kept.
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
        QCOMPARE(profilesOnDisk(), QStringList{"Neu|" + folder("nl") + "|" + folder("nr") + "|.*"});
        QFile copy(kept);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // Compared as raw bytes, so a copy that had been decoded and encoded again would fail.
        QCOMPARE(copy.readAll(), old);
    }

    // A control character in any field, typed, pasted or brought by the
    // folder chooser, is refused at "Speichern" with the field and the
    // character named; the fields stay for correcting it.
    void controlCharactersAreRefusedAtSave() {
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        // The names are the ones by which the message refers to each field. The filter comes last,
        // which the correction after the loops makes use of.
        const QList<QPair<QLineEdit*, QString>> fieldsAndNames{
            {ui<QLineEdit>(d, "edi_profName"), "Profilname"},
            {ui<QLineEdit>(d, "edi_DirLinks"), "linker Ordner"},
            {ui<QLineEdit>(d, "edi_DirRechts"), "rechter Ordner"},
            {ui<QLineEdit>(d, "edi_RegEx"), "RegEx für Datei-Suche"}};
        // The codes 1 to 31 in four fields give 124 refusals. Tab and both line break characters
        // are among them and are refused like the rest.
        for (char16_t code = 1; code < 0x20; ++code) {
            for (const auto& [field, name] : fieldsAndNames) {
                // Each round begins with "Neues Profil" and fills every field again, so the bad
                // character of the round before is gone and exactly one field is at fault.
                click(ui<QPushButton>(d, "bbt_profNeu"));
                typeInto(ui<QLineEdit>(d, "edi_profName"), "Neu");
                typeInto(ui<QLineEdit>(d, "edi_DirLinks"), folder("nl"));
                typeInto(ui<QLineEdit>(d, "edi_DirRechts"), folder("nr"));
                typeInto(ui<QLineEdit>(d, "edi_RegEx"), ".*");
                // The character is followed by an "x", so it stands inside the text, where
                // trimming the ends would not remove it.
                field->setText(field->text() + QChar(code) + "x");
                boxes.clear();
                click(ui<QPushButton>(d, "bbt_profSave"));
                // For code 27 this gives "1b", then "1B", then "001B", as in U+001B.
                const QString hex =
                    QString::number(int(code), 16).toUpper().rightJustified(4, u'0');
                const QString expected = "„" + name + "“ enthält das Zeichen U+" + hex +
                                         ", das die Profil-Datei nicht aufnehmen kann.";
                QCOMPARE(boxes.texts(), QStringList{expected});
                // The refused profile is not in the list, and the fields remain open for
                // correction.
                QCOMPARE(items(ui<QComboBox>(d, "cmb_profAuswahl")), (QStringList{"A", "B", "C"}));
                checkEditable(d, true);
            }
        }
        // Corrected, it is saved and reads back.
        typeInto(ui<QLineEdit>(d, "edi_RegEx"), ".*");
        // The last round left its bad character in the filter alone, so typing the filter anew was
        // all the correction needed.
        boxes.clear();
        click(ui<QPushButton>(d, "bbt_profSave"));
        QCOMPARE(items(ui<QComboBox>(d, "cmb_profAuswahl")), (QStringList{"A", "B", "C", "Neu"}));
        click(ui<QPushButton>(d, "bbt_Cancel"));
        QVERIFY(boxes.boxes.isEmpty());
        // Four profiles and not "<not XML>": the file could be parsed again with the new one in
        // it.
        QCOMPARE(profilesOnDisk().size(), 4);
    }

    // A folder that is no absolute path is refused at "Speichern": it would be
    // taken from whatever folder the window is started in. Empty is allowed
    // (and reported as missing when the profile is loaded).
    void relativeFoldersAreRefusedAtSave_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("refused"); // the message; empty: saved
        // A leading "@" stands for an existing folder of that name below the temporary folder; the
        // test puts in the full path.
        QTest::newRow("left") << "Fotos"
                              << "@nr"
                              << "Der linke Pfad ist nicht absolut:\r\nFotos";
        // Climbing up with ".." may well end at the root, but the start still depends on the
        // current folder, so the path counts as relative.
        QTest::newRow("right, up to the root")
            << "@nl"
            << "../../../../etc"
            << "Der rechte Pfad ist nicht absolut:\r\n../../../../etc";
        // The tilde is not expanded, so this is a relative path as well. With both sides at fault
        // the left one is named.
        QTest::newRow("both: the left one") << "~/a"
                                            << "b"
                                            << "Der linke Pfad ist nicht absolut:\r\n~/a";
        // No message is expected, which sends the test down its branch for a saved profile.
        QTest::newRow("empty") << ""
                               << "" << QString();
    }
    void relativeFoldersAreRefusedAtSave() {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, refused);
        // Works on the two local copies of the row's values, so the later expectations use the
        // full paths too.
        for (QString* path : {&left, &right})
            if (path->startsWith(u'@'))
                *path = folder(path->mid(1));
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        click(ui<QPushButton>(d, "bbt_profNeu"));
        typeInto(ui<QLineEdit>(d, "edi_profName"), "Neu");
        typeInto(ui<QLineEdit>(d, "edi_DirLinks"), left);
        typeInto(ui<QLineEdit>(d, "edi_DirRechts"), right);
        click(ui<QPushButton>(d, "bbt_profSave"));
        // With empty folders the line in the file is "Neu|||.*": the filter is the one that a new
        // profile starts with.
        if (refused.isEmpty()) {
            QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
            click(ui<QPushButton>(d, "bbt_Cancel"));
            QCOMPARE(profilesOnDisk(), abcOnDisk() << "Neu|" + left + "|" + right + "|.*");
            return;
        }
        QCOMPARE(boxes.texts(), QStringList{refused});
        QCOMPARE(items(ui<QComboBox>(d, "cmb_profAuswahl")), (QStringList{"A", "B", "C"}));
        checkEditable(d, true);
        // The refused profile was never saved, so closing drops it and the file keeps its three.
        click(ui<QPushButton>(d, "bbt_Cancel"));
        QCOMPARE(profilesOnDisk(), abcOnDisk());
    }

    // A settings path below a regular file fails to load and to save, for root too.
    void failedSaveIsReportedAndKeepsTheProfiles() {
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        // A path that leads through a regular file cannot be opened or created whatever the user's
        // rights are, which a folder without write permission would not ensure.
        const QString blocker = m_tmp.path() + QStringLiteral("/blocker");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Set after the window was built and before the dialog is shown, so the dialog's loading
        // and saving both meet the blocked path.
        w.profileStore().setFileName(blocker + QStringLiteral("/ovn_Profile.xml"));
        openDialog(d);
        click(ui<QPushButton>(d, "bbt_profNeu"));
        typeInto(ui<QLineEdit>(d, "edi_profName"), "Z");
        typeInto(ui<QLineEdit>(d, "edi_DirLinks"), folder("zl"));
        typeInto(ui<QLineEdit>(d, "edi_DirRechts"), folder("zr"));
        click(ui<QPushButton>(d, "bbt_profSave"));
        // Drops the messages about loading, so that what follows is the outcome of saving alone.
        boxes.clear();
        click(ui<QPushButton>(d, "bbt_Cancel"));
        // The dialog closes although the file could not be written.
        QVERIFY(!d.isVisible());
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.boxes[0].text.startsWith("Fehler beim Speichern der Profile:\r\n"),
                 qPrintable(boxes.boxes[0].text));
        // The heading with its line break has 36 characters, so more than 40 means that a reason
        // follows it.
        QVERIFY(boxes.boxes[0].text.size() > 40);

        // Showing again reports the file again but keeps what it could not take.
        boxes.clear();
        openDialog(d);
        // One box and not two: the store still holds Z in memory, so the hint that there is no
        // profile is not due.
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY(boxes.boxes[0].text.startsWith("Fehler beim Laden der Profile:\r\n"));
        QCOMPARE(items(ui<QComboBox>(d, "cmb_profAuswahl")), QStringList{"Z"});
        QCOMPARE(ui<QLineEdit>(d, "edi_profName")->text(), QStringLiteral("Z"));
        d.reject();
    }

    void deleteTakesTheNameField_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("typed"); // empty: the shown profile's name
        QTest::addColumn<QStringList>("left");
        // Nothing is typed, so the name in the field is that of the shown profile, B.
        QTest::newRow("shown one") << QStringList{"A", "B", "C"} << "" << QStringList{"A", "C"};
        QTest::newRow("unknown name")
            << QStringList{"A", "B", "C"} << "Nix" << QStringList{"A", "B", "C"};
        // Of two profiles with the same name, one deletion removes one.
        QTest::newRow("two of that name")
            << QStringList{"A", "B", "B"} << "" << QStringList{"A", "B"};
    }

    void deleteTakesTheNameField() {
        QFETCH(QStringList, names);
        QFETCH(QString, typed);
        QFETCH(QStringList, left);
        QList<fixture::Profile> profiles;
        for (const QString& n : names)
            profiles.append({n, folder("l"), folder("r"), ".*"});
        fixture::writeProfiles(profiles);
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        // Position 1 is a B in all the rows, so the field holds "B" unless something is typed.
        d.setCurrentProfile(1);
        openDialog(d);
        if (!typed.isEmpty()) {
            // The name field is locked while a profile is merely shown; "Neues Profil" opens it
            // for typing.
            click(ui<QPushButton>(d, "bbt_profNeu"));
            typeInto(ui<QLineEdit>(d, "edi_profName"), typed);
        }
        const QStringList before = fields(d);
        click(ui<QPushButton>(d, "bbt_Loeschen"));
        QCOMPARE(items(ui<QComboBox>(d, "cmb_profAuswahl")), left);
        // After deleting, the list goes back to its first entry, even when nothing matched. The
        // fields do not follow it but keep what they showed, as the next check demands.
        QCOMPARE(ui<QComboBox>(d, "cmb_profAuswahl")->currentIndex(), 0);
        QCOMPARE(fields(d), before);
        click(ui<QPushButton>(d, "bbt_Cancel"));
        QStringList onDisk;
        for (const QString& p : profilesOnDisk())
            onDisk << p.section(u'|', 0, 0);
        QCOMPARE(onDisk, left);
        QVERIFY(boxes.boxes.isEmpty());
    }

    void deletingTheOnlyProfileIsNotWritten() {
        fixture::writeProfiles({{"A", folder("al"), folder("ar"), ".*"}});
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        click(ui<QPushButton>(d, "bbt_Loeschen"));
        QCOMPARE(ui<QComboBox>(d, "cmb_profAuswahl")->count(), 0);
        // The last profile is gone from the list, and the dialog gives the same hint as at a first
        // start.
        QCOMPARE(boxes.texts(), QStringList{"Es ist noch kein Profil vorhanden."});
        // The label is left at its last count, since none is filled in for an empty list.
        QCOMPARE(ui<QLabel>(d, "lab_AnzProfile")->text(), QStringLiteral("1 Profil"));
        click(ui<QPushButton>(d, "bbt_Back"));
        // An empty list is not written, so the file still has A and the next load would bring it
        // back.
        QCOMPARE(profilesOnDisk(), QStringList{"A|" + folder("al") + "|" + folder("ar") + "|.*"});
    }

    void folderChooser_data() {
        // An empty path stands for a cancelled chooser.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("left");
        QTest::newRow("left, confirmed") << "/some/where" << true;
        QTest::newRow("right, confirmed") << "/some/where" << false;
        QTest::newRow("left, cancelled") << "" << true;
        QTest::newRow("right, cancelled") << "" << false;
    }

    void folderChooser() {
        QFETCH(QString, chosen);
        QFETCH(bool, left);
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        QStringList presets;
        QWidget* asker = nullptr;
        // Takes the place of the real folder dialog, which would wait for a user. It notes who
        // asked and with which folder, and returns the row's answer.
        d.setFolderChooser([&](QWidget* parent, const QString& preset) {
            asker = parent;
            presets << preset;
            return chosen;
        });
        // The folder buttons are locked until a profile is being edited.
        click(ui<QPushButton>(d, "bbt_Bearbeiten"));
        QLineEdit* field =
            left ? ui<QLineEdit>(d, "edi_DirLinks") : ui<QLineEdit>(d, "edi_DirRechts");
        const QString before = field->text();
        click(left ? ui<QPushButton>(d, "bbt_suchLinks") : ui<QPushButton>(d, "bbt_suchRechts"));
        // The dialog itself has to be the parent, so that a real chooser would open above it and
        // not above the main window.
        QCOMPARE(asker, &d);
        QCOMPARE(presets, QStringList{before});
        // After a cancel the old folder stays. "/some/where" need not exist, as the chosen path is
        // taken over unchecked here.
        QCOMPARE(field->text(), chosen.isEmpty() ? before : chosen);

        // An empty field presets nothing.
        click(ui<QPushButton>(d, "bbt_profNeu"));
        click(left ? ui<QPushButton>(d, "bbt_suchLinks") : ui<QPushButton>(d, "bbt_suchRechts"));
        QCOMPARE(presets.last(), QString());
        d.reject();
    }

    void escapeAndCloseBoxSaveToo_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close box") << false;
    }

    void escapeAndCloseBoxSaveToo() {
        QFETCH(bool, escape);
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        click(ui<QPushButton>(d, "bbt_profNeu"));
        // A name is enough: empty folders are accepted when saving.
        typeInto(ui<QLineEdit>(d, "edi_profName"), "Z");
        click(ui<QPushButton>(d, "bbt_profSave"));
        if (escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        QVERIFY(!d.isVisible());
        // The dialog counts as rejected and still writes the saved profile: A, B, C and Z make
        // four.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(profilesOnDisk().size(), 4);
    }

    // Driven modally from the main window's "Profile" button, with B shown.
    // The main window takes the position the dialog leaves: after Cancel its
    // list and trees stay as they were and the next "Neu einlesen" and the
    // window state use that position; OK shows the profile there. Each
    // showing starts with nothing being edited.
    void mainWindowTakesTheDialogsPosition_data() {
        // "listed", "current" and "shown" describe the main window right after the dialog,
        // "reloaded" what it shows after reading again. A filter may follow the name there,
        // separated by a blank.
        QTest::addColumn<QStringList>("steps"); // "reopen" shows the dialog again
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("shown");    // the profile the trees show
        QTest::addColumn<QString>("reloaded"); // after "Neu einlesen"
        QTest::addColumn<QStringList>("onDisk");
        // The change of the filter reaches the store but not the trees. They take it up with "Neu
        // einlesen", when the filter field must read "bb.*".
        QTest::newRow("cancel after saving a change of the shown profile")
            << QStringList{"edit", "regex bb.*", "save", "cancel"} << QStringList{"A", "B", "C"}
            << 1 << "B"
            << "B bb.*" << QStringList{"A", "B", "C"};
        // "0" sorts before A and moves the others up by one, so row 3 of the dialog is C. The main
        // window still lists three names and stands on B until it reads again at position 3.
        QTest::newRow("cancel after adding one and choosing another")
            << QStringList{"new", "name 0", "save", "choose 3", "cancel"}
            << QStringList{"A", "B", "C"} << 1 << "B"
            << "C" << QStringList{"0", "A", "B", "C"};
        // With B deleted the store holds A and C, so position 1 now means C. The trees show B
        // until they are read again.
        QTest::newRow("cancel after deleting the shown one")
            << QStringList{"delete", "cancel"} << QStringList{"A", "B", "C"} << 1 << "B"
            << "C" << QStringList{"A", "C"};
        // The same deletion confirmed with OK: the main window refills its list and shows C at
        // once.
        QTest::newRow("ok after deleting the shown one")
            << QStringList{"delete", "ok"} << QStringList{"A", "C"} << 1 << "C"
            << "C" << QStringList{"A", "C"};
        // The edit is pending when the dialog is cancelled. If the next showing took it over, OK
        // would ask whether to save, and the check for no boxes would fail.
        QTest::newRow("ok after an edit that Cancel left")
            << QStringList{"choose 0", "edit", "cancel", "reopen", "ok"}
            << QStringList{"A", "B", "C"} << 0 << "A"
            << "A" << QStringList{"A", "B", "C"};
    }

    void mainWindowTakesTheDialogsPosition() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, listed);
        QFETCH(int, current);
        QFETCH(QString, shown);
        QFETCH(QString, reloaded);
        QFETCH(QStringList, onDisk);
        writeABC();
        fixture::writeWindowState(QStringLiteral("<aktuellesProfil Value=\"1\"/>"));
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        settle(w);
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        QComboBox* list = ui<QComboBox>(w, "cmb_SelectProfil");
        QCOMPARE(list->currentIndex(), 1);
        // The title of the left group is the folder shown in the left tree, which tells which
        // profile the trees belong to.
        const auto left = [&w] { return ui<QGroupBox>(w, "grb_LinkeSeite")->title(); };
        // The folders are named after the profiles: "C" gives the left folder "cl" that writeABC
        // made.
        const auto folderOf = [this](const QString& name) {
            return folder(name.toLower().left(1) + u'l');
        };
        QStringList showing;
        const auto drive = [&](const QStringList& dialogSteps) {
            // Queued before the click that opens the modal dialog, as in
            // unusableFilterIsRefusedAtSave. The lambda has its own copy of the steps.
            QTimer::singleShot(0, &d, [&, dialogSteps] {
                for (const QString& step : dialogSteps) {
                    if (step == "new")
                        click(ui<QPushButton>(d, "bbt_profNeu"));
                    else if (step == "edit")
                        click(ui<QPushButton>(d, "bbt_Bearbeiten"));
                    else if (step == "save")
                        click(ui<QPushButton>(d, "bbt_profSave"));
                    else if (step == "delete")
                        click(ui<QPushButton>(d, "bbt_Loeschen"));
                    else if (step == "ok")
                        click(ui<QPushButton>(d, "bbt_Back"));
                    else if (step == "cancel")
                        click(ui<QPushButton>(d, "bbt_Cancel"));
                    else if (step.startsWith("choose "))
                        choose(ui<QComboBox>(d, "cmb_profAuswahl"), step.mid(7).toInt());
                    else if (step.startsWith("name "))
                        typeInto(ui<QLineEdit>(d, "edi_profName"), step.mid(5));
                    else if (step.startsWith("regex "))
                        typeInto(ui<QLineEdit>(d, "edi_RegEx"), step.mid(6));
                }
            });
            QTimer::singleShot(5000, &d, [&] { d.reject(); }); // never hang on a failed step
            ui<QPushButton>(w, "bbt_Profile")->click();
            settle(w);
        };
        QStringList dialogSteps;
        // The added "reopen" closes the last batch, so each batch is one showing. In the last row
        // the first showing gets "choose 0", "edit" and "cancel", the second just "ok".
        for (const QString& step : std::as_const(steps) + QStringList{"reopen"}) {
            if (step != "reopen") {
                dialogSteps << step;
                continue;
            }
            drive(dialogSteps);
            QVERIFY(!d.isVisible());
            dialogSteps.clear();
        }
        // Cancelling with an edit open asks nothing, and neither does OK when nothing is being
        // edited.
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
        QCOMPARE(items(list), listed);
        QCOMPARE(list->currentIndex(), current);
        // The label counts the entries of the main window's list, which after Cancel can differ
        // from the number of profiles in the file.
        QCOMPARE(ui<QLabel>(w, "lab_Profile")->text(),
                 QStringLiteral("%1 Profile").arg(listed.size()));
        QCOMPARE(left(), folderOf(shown));
        QStringList names;
        for (const QString& p : profilesOnDisk())
            names << p.section(u'|', 0, 0);
        QCOMPARE(names, onDisk);

        // Reads the profile at the position that the dialog left, from the store as it is now.
        click(ui<QPushButton>(w, "bbt_Refresh"));
        settle(w);
        // The part before the blank is the name: "B bb.*" gives B, and the rest is compared with
        // the filter field.
        QCOMPARE(left(), folderOf(reloaded.section(u' ', 0, 0)));
        if (reloaded.contains(u' '))
            QCOMPARE(ui<QLineEdit>(w, "edi_DatFilt")->text(), reloaded.section(u' ', 1));
        // The list says which profile the trees show now.
        QCOMPARE(list->currentText(), reloaded.section(u' ', 0, 0));
        // Taken before the window is closed. The list has been refilled by now, so this is a
        // position in the current store.
        const int position = list->currentIndex();
        click(ui<QPushButton>(w, "bbt_Beenden"));
        QCOMPARE(storedPosition(), QString::number(position));
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
    }

    // After Cancel the list still shows the profiles as they were; the one
    // chosen in it is the one read, and the list follows the store from then.
    void choiceFromTheListLeftByCancel() {
        writeABC();
        fixture::writeWindowState(QStringLiteral("<aktuellesProfil Value=\"1\"/>"));
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        settle(w);
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        // "0" sorts to the front of the store, while the main window's list still begins with A.
        // From here on rows in the list and positions in the store are one apart.
        QTimer::singleShot(0, &d, [&] {
            click(ui<QPushButton>(d, "bbt_profNeu"));
            typeInto(ui<QLineEdit>(d, "edi_profName"), "0");
            click(ui<QPushButton>(d, "bbt_profSave"));
            click(ui<QPushButton>(d, "bbt_Cancel"));
        });
        QTimer::singleShot(5000, &d, [&] { d.reject(); });
        ui<QPushButton>(w, "bbt_Profile")->click();
        settle(w);
        QComboBox* list = ui<QComboBox>(w, "cmb_SelectProfil");
        QCOMPARE(items(list), (QStringList{"A", "B", "C"}));
        // Row 2 of the old list is C, but position 2 of the store is B. Going by the row number
        // alone would read the wrong profile.
        choose(list, 2);
        QCOMPARE(ui<QGroupBox>(w, "grb_LinkeSeite")->title(), folder("cl"));
        QCOMPARE(items(list), (QStringList{"0", "A", "B", "C"}));
        QCOMPARE(list->currentText(), QStringLiteral("C"));
        click(ui<QPushButton>(w, "bbt_Beenden"));
        // C's position in the list of 0, A, B and C, not the row that was clicked.
        QCOMPARE(storedPosition(), QStringLiteral("3"));
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
    }

    // Every field of a new profile filled, then OK or Enter: the dialog asks,
    // keeps the profile on Yes and the main window shows it; on No nothing
    // is kept. The name field has its label and takes the focus.
    void okWithAnUnsavedProfileAsks_data() {
        QTest::addColumn<bool>("enter");
        QTest::addColumn<int>("answer");
        QTest::newRow("OK, yes") << false << int(MessagePresenter::Yes);
        QTest::newRow("Enter, yes") << true << int(MessagePresenter::Yes);
        // Enter is tried with Yes alone, since both ways lead to the same button; the answer No
        // needs just one row.
        QTest::newRow("OK, no") << false << int(MessagePresenter::No);
    }

    void okWithAnUnsavedProfileAsks() {
        QFETCH(bool, enter);
        QFETCH(int, answer);
        writeABC();
        // The window starts with A, so after No the check that A is still shown means that nothing
        // has moved.
        fixture::writeWindowState(QStringLiteral("<aktuellesProfil Value=\"0\"/>"));
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        settle(w);
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        QCOMPARE(ui<QLabel>(d, "lab_profName")->text(), QStringLiteral("Profilname"));
        // The buddy makes the label's shortcut and a screen reader point at the name field.
        QCOMPARE(ui<QLabel>(d, "lab_profName")->buddy(), ui<QLineEdit>(d, "edi_profName"));
        QWidget* focused = nullptr;
        QTimer::singleShot(0, &d, [&] {
            click(ui<QPushButton>(d, "bbt_profNeu"));
            // Noted directly after "Neues Profil", before the typing, and compared once the dialog
            // has closed.
            focused = d.focusWidget();
            typeInto(ui<QLineEdit>(d, "edi_profName"), "Neu");
            typeInto(ui<QLineEdit>(d, "edi_DirLinks"), folder("nl"));
            typeInto(ui<QLineEdit>(d, "edi_DirRechts"), folder("nr"));
            // Enter in a field presses the dialog's default button, which is OK.
            if (enter)
                QTest::keyClick(ui<QLineEdit>(d, "edi_DirRechts"), Qt::Key_Return);
            else
                click(ui<QPushButton>(d, "bbt_Back"));
        });
        QTimer::singleShot(5000, &d, [&] { d.reject(); }); // never hang on a failed step
        // Given before the dialog opens, because the question comes up while click() is still
        // waiting for the dialog to end.
        boxes.answers = {answer};
        ui<QPushButton>(w, "bbt_Profile")->click();
        settle(w);
        QCOMPARE(focused, ui<QLineEdit>(d, "edi_profName"));
        // Both answers close the dialog as accepted; No gives up the new profile and not the
        // closing.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(boxes.texts(),
                 QStringList{"Das Profil ist noch nicht gespeichert.\r\nJetzt speichern?"});
        QComboBox* list = ui<QComboBox>(w, "cmb_SelectProfil");
        if (answer == MessagePresenter::Yes) {
            QCOMPARE(items(list), (QStringList{"A", "B", "C", "Neu"}));
            // "Neu" sorts after A, B and C, so its position is 3, and the main window moves there
            // from A.
            QCOMPARE(list->currentIndex(), 3);
            QCOMPARE(ui<QGroupBox>(w, "grb_LinkeSeite")->title(), folder("nl"));
            QCOMPARE(profilesOnDisk().size(), 4);
        } else {
            QCOMPARE(items(list), (QStringList{"A", "B", "C"}));
            // After No the list, the position, the trees and the file are all as before.
            QCOMPARE(list->currentIndex(), 0);
            QCOMPARE(ui<QGroupBox>(w, "grb_LinkeSeite")->title(), folder("al"));
            QCOMPARE(profilesOnDisk(), abcOnDisk());
        }
    }

    // Saved with "Speichern", then OK: the new profile is the one shown.
    void savedProfileIsShownAfterOk() {
        writeABC();
        // The window starts on B at position 1. The new profile sorts to position 0, so the index
        // and the folder checked below cannot be left over from the start.
        fixture::writeWindowState(QStringLiteral("<aktuellesProfil Value=\"1\"/>"));
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        settle(w);
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        QTimer::singleShot(0, &d, [&] {
            click(ui<QPushButton>(d, "bbt_profNeu"));
            typeInto(ui<QLineEdit>(d, "edi_profName"), "0 zuerst");
            typeInto(ui<QLineEdit>(d, "edi_DirLinks"), folder("zl"));
            typeInto(ui<QLineEdit>(d, "edi_DirRechts"), folder("zr"));
            click(ui<QPushButton>(d, "bbt_profSave"));
            // The profile was saved one step earlier, so OK has no question to ask.
            click(ui<QPushButton>(d, "bbt_Back"));
        });
        QTimer::singleShot(5000, &d, [&] { d.reject(); });
        ui<QPushButton>(w, "bbt_Profile")->click();
        settle(w);
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
        QCOMPARE(ui<QComboBox>(w, "cmb_SelectProfil")->currentIndex(), 0);
        QCOMPARE(ui<QGroupBox>(w, "grb_RechteSeite")->title(), folder("zr"));
    }

    void okRefillsTheMainWindow() {
        writeABC();
        fixture::writeWindowState(QStringLiteral("<aktuellesProfil Value=\"0\"/>"));
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        settle(w);
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        QTimer::singleShot(0, &d, [&] {
            click(ui<QPushButton>(d, "bbt_profNeu"));
            typeInto(ui<QLineEdit>(d, "edi_profName"), "D");
            typeInto(ui<QLineEdit>(d, "edi_DirLinks"), folder("dl"));
            typeInto(ui<QLineEdit>(d, "edi_DirRechts"), folder("dr"));
            click(ui<QPushButton>(d, "bbt_profSave"));
            // D was saved just before and would be the one shown after OK. Choosing C afterwards
            // takes precedence, so row 2 of A, B, C and D decides.
            choose(ui<QComboBox>(d, "cmb_profAuswahl"), 2);
            click(ui<QPushButton>(d, "bbt_Back"));
        });
        QTimer::singleShot(5000, &d, [&] { d.reject(); });
        ui<QPushButton>(w, "bbt_Profile")->click();
        settle(w);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // After OK the list is filled anew and contains D, in contrast to Cancel, which leaves it
        // as it was.
        QCOMPARE(items(ui<QComboBox>(w, "cmb_SelectProfil")), (QStringList{"A", "B", "C", "D"}));
        QCOMPARE(ui<QLabel>(w, "lab_Profile")->text(), QStringLiteral("4 Profile"));
        QCOMPARE(ui<QComboBox>(w, "cmb_SelectProfil")->currentIndex(), 2);
        QCOMPARE(ui<QGroupBox>(w, "grb_LinkeSeite")->title(), folder("cl"));
        QCOMPARE(ui<QGroupBox>(w, "grb_RechteSeite")->title(), folder("cr"));
        // The quote arrives single again: its doubling exists in the file and must not show in the
        // filter field.
        QCOMPARE(ui<QLineEdit>(w, "edi_DatFilt")->text(), QStringLiteral("c'x"));
        QCOMPARE(profilesOnDisk().size(), 4);
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
    }
};

OVN_TEST_MAIN_GUI(TestProfileDialog)
#include "tst_profiledialog.moc"

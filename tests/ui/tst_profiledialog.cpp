// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "ProfileFixture.h"
#include "RecordingPresenter.h"
#include "TestEnv.h"
#include "options/ProgramOptions.h"
#include "profiles/ProfileStore.h"
#include "ui/MainWindow.h"
#include "ui/ProfileDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDomDocument>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

namespace {

QString profileFile() {
    return fixture::konfigDir() + QStringLiteral("/ovn_Profile.xml");
}

// The profiles in the file on disk as "name|links|rechts|filter"; any other
// child of the root (something a form-state storage left there) is listed
// as "!" + its name.
QStringList profilesOnDisk() {
    QFile file(profileFile());
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    QDomDocument doc;
    if (!doc.setContent(&file))
        return {QStringLiteral("<not XML>")};
    QStringList out;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        if (e.tagName() != QStringLiteral("profil")) {
            out << u'!' + e.tagName();
            continue;
        }
        QString filter = e.firstChildElement(QStringLiteral("filter")).text();
        filter =
            filter.mid(1, filter.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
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

void typeInto(QLineEdit* e, const QString& text) {
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

// Opens the list and clicks the entry, as the user would.
void choose(QComboBox* combo, int row) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QRect r = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QTRY_VERIFY(!view->window()->isVisible());
}

QStringList items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

QStringList fields(const ProfileDialog& d) {
    return {d.edi_profName->text(), d.edi_DirLinks->text(), d.edi_DirRechts->text(),
            d.edi_RegEx->text()};
}

// A catalogue that marks every text of the dialog with its key.
class KeyCatalogue : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int /*n*/) const override {
        if (qstrcmp(context, "dlgsuchprofil") != 0 || !disambiguation)
            return {};
        if (qstrcmp(disambiguation, "rsprofil") == 0)
            return QStringLiteral("%d profile");
        if (qstrcmp(disambiguation, "rsprofilebearb") == 0)
            return QStringLiteral("%s: edit profiles");
        return QString::fromUtf8(disambiguation) + u'=' + QString::fromUtf8(source);
    }
    bool isEmpty() const override { return false; }
};

} // namespace

// The profile dialog driven through its controls, with the profile file on disk.
class TestProfileDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;

    // A folder that exists, below the test's temporary folder.
    QString folder(const QString& name) {
        const QString path = m_tmp.path() + u'/' + name;
        QDir().mkpath(path);
        return path;
    }
    QString missing(const QString& name) { return m_tmp.path() + QStringLiteral("/gone/") + name; }

    // Profiles A, B and C with existing folders.
    void writeABC() {
        fixture::writeProfiles({{"A", folder("al"), folder("ar"), ".*"},
                                {"B", folder("bl"), folder("br"), "b.*"},
                                {"C", folder("cl"), folder("cr"), "c'x"}});
    }
    QStringList abcOnDisk() {
        return {"A|" + folder("al") + "|" + folder("ar") + "|.*",
                "B|" + folder("bl") + "|" + folder("br") + "|b.*",
                "C|" + folder("cl") + "|" + folder("cr") + "|c'x"};
    }

    static void openDialog(ProfileDialog& d) {
        d.open();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
    }

    static void checkEditable(const ProfileDialog& d, bool on) {
        const std::initializer_list<QWidget*> editable{
            d.edi_profName,   d.edi_DirLinks, d.bbt_suchLinks, d.edi_DirRechts,
            d.bbt_suchRechts, d.edi_RegEx,    d.bbt_profSave};
        for (QWidget* w : editable)
            QVERIFY2(w->isEnabled() == on, qPrintable(w->objectName()));
        const std::initializer_list<QWidget*> always{d.cmb_profAuswahl, d.bbt_profNeu,
                                                     d.bbt_Bearbeiten,  d.bbt_Loeschen,
                                                     d.bbt_Back,        d.bbt_Cancel};
        for (QWidget* w : always)
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    }

private slots:
    void initTestCase() { QVERIFY(m_tmp.isValid()); }

    void init() {
        fixture::resetKonfigDir();
        ProfileDialog::sdd_Verzeichnis = [](QWidget*, const QString&) {
            qWarning("the real folder chooser would block");
            return QString();
        };
    }

    void namesTextsAndStartState() {
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        QCOMPARE(d.objectName(), QStringLiteral("dlgProfile"));
        QCOMPARE(d.lab_AnzProfile->text(), QStringLiteral("%s Profile"));
        const QList<QPair<const char*, QString>> texts{
            {"Label1", "linker Ordner"},         {"Label2", "rechter Ordner"},
            {"Label3", "RegEx für Datei-Suche"}, {"bbt_suchLinks", "..."},
            {"bbt_suchRechts", "..."},           {"bbt_profNeu", "Neues Profil"},
            {"bbt_Bearbeiten", "Bearbeiten"},    {"bbt_Loeschen", "Löschen"},
            {"bbt_profSave", "Speichern"},
        };
        for (const auto& [name, text] : texts) {
            QWidget* c = d.findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(c, name);
            QCOMPARE(c->property("text").toString(), text);
        }
        QCOMPARE(d.grb_profAuswahl->title(),
                 QStringLiteral("Profil erstellen, bearbeiten oder löschen"));
        QCOMPARE(d.grb_profAktuell->title(), QStringLiteral("aktuelles Profil"));
        QCOMPARE(d.cmb_profAuswahl->toolTip(), QStringLiteral("Profil auswählen"));
        QCOMPARE(d.bbt_suchLinks->toolTip(), QStringLiteral("den linken Ordner einstellen"));
        QCOMPARE(d.bbt_suchRechts->toolTip(), QStringLiteral("den rechten Ordner einstellen"));
        QCOMPARE(d.bbt_profNeu->toolTip(), QStringLiteral("... anlegen"));
        QVERIFY(d.bbt_Bearbeiten->toolTip().isEmpty());
        for (const char* name : {"grb_profAuswahl", "lab_AnzProfile", "cmb_profAuswahl",
                                 "grb_profAktuell", "edi_profName", "edi_DirLinks", "edi_DirRechts",
                                 "edi_RegEx", "pan_BotBut", "bbt_Cancel", "bbt_Back"})
            QVERIFY2(d.findChild<QWidget*>(QString::fromLatin1(name)), name);
        QVERIFY(d.bbt_Back->isDefault());
        checkEditable(d, false);

        writeABC();
        openDialog(d);
        QCOMPARE(d.windowTitle(), QStringLiteral("Ordovin — Profile bearbeiten"));
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
        d.reject();
    }

    void textsComeFromTheCatalogue() {
        fixture::writeProfiles({{"A", folder("al"), folder("ar"), ".*"}});
        KeyCatalogue catalogue;
        QCoreApplication::installTranslator(&catalogue);
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        QCOMPARE(
            d.grb_profAuswahl->title(),
            QStringLiteral("grb_profAuswahl.Caption=Profil erstellen, bearbeiten oder löschen"));
        QCOMPARE(d.Label3->text(), QStringLiteral("Label3.Caption=RegEx für Datei-Suche"));
        QCOMPARE(d.bbt_Loeschen->toolTip(), QStringLiteral("bbt_Loeschen.Hint=... dieses Profils"));
        QCOMPARE(d.bbt_suchRechts->text(), QStringLiteral("bbt_suchRechts.Caption=..."));
        openDialog(d);
        QCOMPARE(d.windowTitle(), QStringLiteral("Ordovin: edit profiles"));
        QCOMPARE(d.lab_AnzProfile->text(), QStringLiteral("1 profile"));
        d.reject();
        QCoreApplication::removeTranslator(&catalogue);
    }

    void countLabelAndList_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::newRow("one") << 1 << "1 Profil";
        QTest::newRow("two") << 2 << "2 Profile";
    }

    void countLabelAndList() {
        QFETCH(int, count);
        QFETCH(QString, label);
        QList<fixture::Profile> profiles;
        QStringList names;
        for (int i = 0; i < count; ++i) {
            names << QStringLiteral("P%1").arg(i);
            profiles.append({names.last(), folder("l"), folder("r"), ".*"});
        }
        fixture::writeProfiles(profiles);
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        QCOMPARE(d.lab_AnzProfile->text(), label);
        QCOMPARE(items(d.cmb_profAuswahl), names);
        QVERIFY(boxes.boxes.isEmpty());
        d.reject();
    }

    // The wanted position comes from the options object; outside the list the first is shown.
    void openingSelectsAktProfil_data() {
        QTest::addColumn<int>("aktProfil");
        QTest::addColumn<int>("shown");
        QTest::newRow("second") << 1 << 1;
        QTest::newRow("equal to the count") << 3 << 0;
        QTest::newRow("negative") << -1 << 0;
        QTest::newRow("far beyond") << 99 << 0;
    }

    void openingSelectsAktProfil() {
        QFETCH(int, aktProfil);
        QFETCH(int, shown);
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        Options->setAktProfil(aktProfil);
        openDialog(d);
        QCOMPARE(d.cmb_profAuswahl->currentIndex(), shown);
        QCOMPARE(fields(d).join(u'|'), abcOnDisk().at(shown));
        QCOMPARE(Options->aktProfil(), shown);
        QVERIFY(boxes.boxes.isEmpty());
        d.reject();
    }

    void missingFolderIsReported_data() {
        QTest::addColumn<bool>("leftThere");
        QTest::addColumn<bool>("rightThere");
        QTest::addColumn<QString>("firstLine");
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
        fixture::writeProfiles({{"A", folder("al"), folder("ar"), ".*"}, {"X", l, r, "x.*"}});
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        Options->setAktProfil(1);
        openDialog(d);
        QCOMPARE(fields(d), (QStringList{"X", l, r, "x.*"}));
        QCOMPARE(boxes.texts(), QStringList{firstLine + "\r\n" + (reported == "L" ? l : r)});
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ordovin — Fehler"));
        QCOMPARE(Options->aktProfil(), 1); // unchanged: it was 1 before

        // Choosing the sound profile sets the position; choosing X again reports again
        // and leaves it at A.
        boxes.clear();
        choose(d.cmb_profAuswahl, 0);
        QCOMPARE(fields(d).join(u'|'), "A|" + folder("al") + "|" + folder("ar") + "|.*");
        QCOMPARE(Options->aktProfil(), 0);
        QVERIFY(boxes.boxes.isEmpty());
        choose(d.cmb_profAuswahl, 1);
        QCOMPARE(boxes.texts(), QStringList{firstLine + "\r\n" + (reported == "L" ? l : r)});
        QCOMPARE(Options->aktProfil(), 0);
        d.reject();
    }

    void threeStates() {
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        checkEditable(d, false);
        click(d.bbt_profNeu);
        QVERIFY(Profiles->profNeu());
        checkEditable(d, true);
        click(d.bbt_profSave);
        QVERIFY(!Profiles->profNeu() && !Profiles->profChange());
        checkEditable(d, false);
        click(d.bbt_Bearbeiten);
        QVERIFY(Profiles->profChange());
        checkEditable(d, true);
        click(d.bbt_profSave);
        checkEditable(d, false);
        // The state carries over to the next showing.
        click(d.bbt_Bearbeiten);
        click(d.bbt_Cancel);
        QVERIFY(!d.isVisible());
        openDialog(d);
        checkEditable(d, true);
        QVERIFY(Profiles->profChange());
        d.reject();
    }

    void newProfileKeepsRegExAndIsAdded() {
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        Options->setAktProfil(1);
        openDialog(d);
        click(d.bbt_profNeu);
        QCOMPARE(fields(d), (QStringList{"", "", "", "b.*"}));
        typeInto(d.edi_profName, "Neu");
        typeInto(d.edi_DirLinks, folder("nl"));
        typeInto(d.edi_DirRechts, folder("nr"));
        click(d.bbt_profSave);
        // The list is back on its first entry; the fields keep what was saved.
        QCOMPARE(items(d.cmb_profAuswahl), (QStringList{"A", "B", "C", "Neu"}));
        QCOMPARE(d.cmb_profAuswahl->currentIndex(), 0);
        QCOMPARE(fields(d), (QStringList{"Neu", folder("nl"), folder("nr"), "b.*"}));
        QCOMPARE(d.lab_AnzProfile->text(), QStringLiteral("4 Profile"));
        click(d.bbt_Cancel);
        QCOMPARE(profilesOnDisk(), abcOnDisk()
                                       << "Neu|" + folder("nl") + "|" + folder("nr") + "|b.*");
        QVERIFY(boxes.boxes.isEmpty());
    }

    void emptyNewProfileIsAdded() {
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        click(d.bbt_profNeu);
        typeInto(d.edi_RegEx, "");
        click(d.bbt_profSave);
        QCOMPARE(items(d.cmb_profAuswahl), (QStringList{"", "A", "B", "C"}));
        click(d.bbt_Cancel);
        QCOMPARE(profilesOnDisk(), QStringList{"|||"} + abcOnDisk());
    }

    void editChangesTheChosenProfile() {
        writeABC();
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        openDialog(d);
        choose(d.cmb_profAuswahl, 1);
        click(d.bbt_Bearbeiten);
        QCOMPARE(Profiles->profoldName(), QStringLiteral("B"));
        typeInto(d.edi_profName, "D");
        typeInto(d.edi_RegEx, "d.*");
        click(d.bbt_profSave);
        QCOMPARE(items(d.cmb_profAuswahl), (QStringList{"A", "C", "D"}));
        click(d.bbt_Cancel);
        QStringList expected = abcOnDisk();
        expected.removeAt(1);
        expected << "D|" + folder("bl") + "|" + folder("br") + "|d.*";
        QCOMPARE(profilesOnDisk(), expected);
    }

    // Sequences the commands allow in any order: a profile is only ever
    // replaced by values edited from itself, and a new one never replaces.
    void unsafeSequencesKeepOtherProfiles_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("added"); // names expected beyond A, B, C
        QTest::newRow("edit, then new")
            << QStringList{"choose 1", "edit", "new", "name Z", "save"} << QStringList{"Z"};
        QTest::newRow("edit, new, edit, new")
            << QStringList{"edit", "new", "edit", "new", "name Z", "save"} << QStringList{"Z"};
        QTest::newRow("edit and save right after a save")
            << QStringList{"new", "name Z", "save", "edit", "save"} << QStringList{"Z"};
        QTest::newRow("edit after a save, then new")
            << QStringList{"new", "name Z", "save", "edit", "new", "name Y", "save"}
            << QStringList{"Y", "Z"};
        QTest::newRow("edit, choose another, save")
            << QStringList{"choose 0", "edit", "choose 2", "save"} << QStringList{};
        QTest::newRow("new, choose another, edit, save")
            << QStringList{"new", "name Z", "choose 1", "edit", "save"} << QStringList{};
        QTest::newRow("delete an unknown name, edit, save")
            << QStringList{"new", "name Nix", "delete", "edit", "save"} << QStringList{};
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
        for (const QString& step : std::as_const(steps)) {
            if (step == "new")
                click(d.bbt_profNeu);
            else if (step == "edit")
                click(d.bbt_Bearbeiten);
            else if (step == "save")
                click(d.bbt_profSave);
            else if (step == "delete")
                click(d.bbt_Loeschen);
            else if (step.startsWith("choose "))
                choose(d.cmb_profAuswahl, step.mid(7).toInt());
            else if (step.startsWith("name "))
                typeInto(d.edi_profName, step.mid(5));
            else
                QFAIL(qPrintable("unknown step " + step));
        }
        click(d.bbt_Cancel);
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
        const QStringList onDisk = profilesOnDisk();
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
        QCOMPARE(d.cmb_profAuswahl->currentIndex(), -1);
        click(d.bbt_Bearbeiten);
        QVERIFY(!Profiles->profChange());
        checkEditable(d, false);
        click(d.bbt_Loeschen);
        QVERIFY(ProfArr.isEmpty());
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
        QCOMPARE(d.lab_AnzProfile->text(), QStringLiteral("%s Profile"));

        boxes.clear();
        click(d.bbt_profNeu);
        typeInto(d.edi_profName, "Erstes");
        typeInto(d.edi_DirLinks, folder("el"));
        typeInto(d.edi_DirRechts, folder("er"));
        typeInto(d.edi_RegEx, ".*");
        click(d.bbt_profSave);
        QCOMPARE(d.lab_AnzProfile->text(), QStringLiteral("1 Profil"));
        click(d.bbt_Back);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(Options->aktLinks(), folder("el"));
        QCOMPARE(Options->aktRechts(), folder("er"));
        QCOMPARE(Options->aktFilter(), QStringLiteral(".*"));
        QCOMPARE(profilesOnDisk(),
                 QStringList{"Erstes|" + folder("el") + "|" + folder("er") + "|.*"});
        QVERIFY(boxes.boxes.isEmpty());

        // Now the file loads on the next showing.
        openDialog(d);
        QVERIFY(Profiles->ProfilIsLoaded());
        QCOMPARE(fields(d).join(u'|'), profilesOnDisk().constFirst());
        d.reject();
    }

    // A profile file in Latin-1 without a declaration does not load. The
    // start and the dialog say where its bytes are kept; making a new profile
    // then writes the file anew, and the old bytes stay in the kept copy.
    void failedLoadThenSaveKeepsTheOldBytes() {
        const QByteArray old("<profiles><profil id=\"M\xfcller\"><pfadLinks>/alt</pfadLinks>"
                             "</profil></profiles>");
        QDir().mkpath(fixture::konfigDir());
        {
            QFile f(profileFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        const QString kept = fixture::konfigDir() + "/ovn_Profile.aufbewahrt.xml";
        const QString where = "Die Datei ist unverändert aufbewahrt als:\r\n" + kept;
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        QCOMPARE(boxes.boxes.size(), 2);
        QVERIFY2(boxes.boxes[0].text.startsWith("Fehler beim Laden der Profile:\r\n"),
                 qPrintable(boxes.boxes[0].text));
        QVERIFY2(boxes.boxes[0].text.endsWith(where), qPrintable(boxes.boxes[0].text));
        QCOMPARE(boxes.boxes[1].text, QStringLiteral("Es ist noch kein Profil vorhanden."));

        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        boxes.clear();
        openDialog(d);
        QCOMPARE(boxes.boxes.size(), 2);
        QVERIFY2(boxes.boxes[0].text.endsWith(where), qPrintable(boxes.boxes[0].text));
        boxes.clear();
        click(d.bbt_profNeu);
        typeInto(d.edi_profName, "Neu");
        typeInto(d.edi_DirLinks, folder("nl"));
        typeInto(d.edi_DirRechts, folder("nr"));
        typeInto(d.edi_RegEx, ".*");
        click(d.bbt_profSave);
        click(d.bbt_Cancel);
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
        QCOMPARE(profilesOnDisk(), QStringList{"Neu|" + folder("nl") + "|" + folder("nr") + "|.*"});
        QFile copy(kept);
        QVERIFY(copy.open(QIODevice::ReadOnly));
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
        const QList<QPair<QLineEdit*, QString>> fieldsAndNames{
            {d.edi_profName, "Profilname"},
            {d.edi_DirLinks, "linker Ordner"},
            {d.edi_DirRechts, "rechter Ordner"},
            {d.edi_RegEx, "RegEx für Datei-Suche"}};
        for (char16_t code = 1; code < 0x20; ++code) {
            for (const auto& [field, name] : fieldsAndNames) {
                click(d.bbt_profNeu);
                typeInto(d.edi_profName, "Neu");
                typeInto(d.edi_DirLinks, folder("nl"));
                typeInto(d.edi_DirRechts, folder("nr"));
                typeInto(d.edi_RegEx, ".*"); // kept by "Neues Profil"
                field->setText(field->text() + QChar(code) + "x");
                boxes.clear();
                click(d.bbt_profSave);
                const QString hex =
                    QString::number(int(code), 16).toUpper().rightJustified(4, u'0');
                const QString expected = "„" + name + "“ enthält das Zeichen U+" + hex +
                                         ", das die Profil-Datei nicht aufnehmen kann.";
                QCOMPARE(boxes.texts(), QStringList{expected});
                QCOMPARE(items(d.cmb_profAuswahl), (QStringList{"A", "B", "C"}));
                checkEditable(d, true);
            }
        }
        // Corrected, it is saved and reads back.
        typeInto(d.edi_RegEx, ".*");
        boxes.clear();
        click(d.bbt_profSave);
        QCOMPARE(items(d.cmb_profAuswahl), (QStringList{"A", "B", "C", "Neu"}));
        click(d.bbt_Cancel);
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(profilesOnDisk().size(), 4);
    }

    // A settings path below a regular file fails to load and to save, for root too.
    void failedSaveIsReportedAndKeepsTheProfiles() {
        RecordingPresenter boxes;
        MainWindow w;
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        const QString blocker = m_tmp.path() + QStringLiteral("/blocker");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        Profiles->setProfilDatei(blocker + QStringLiteral("/ovn_Profile.xml"));
        openDialog(d);
        click(d.bbt_profNeu);
        typeInto(d.edi_profName, "Z");
        typeInto(d.edi_DirLinks, folder("zl"));
        typeInto(d.edi_DirRechts, folder("zr"));
        click(d.bbt_profSave);
        boxes.clear();
        click(d.bbt_Cancel);
        QVERIFY(!d.isVisible());
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.boxes[0].text.startsWith("Fehler beim Speichern der Profile:\r\n"),
                 qPrintable(boxes.boxes[0].text));
        QVERIFY(boxes.boxes[0].text.size() > 40);

        // Showing again reports the file again but keeps what it could not take.
        boxes.clear();
        openDialog(d);
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY(boxes.boxes[0].text.startsWith("Fehler beim Laden der Profile:\r\n"));
        QCOMPARE(items(d.cmb_profAuswahl), QStringList{"Z"});
        QCOMPARE(d.edi_profName->text(), QStringLiteral("Z"));
        d.reject();
    }

    void deleteTakesTheNameField_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("typed"); // empty: the shown profile's name
        QTest::addColumn<QStringList>("left");
        QTest::newRow("shown one") << QStringList{"A", "B", "C"} << "" << QStringList{"A", "C"};
        QTest::newRow("unknown name")
            << QStringList{"A", "B", "C"} << "Nix" << QStringList{"A", "B", "C"};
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
        Options->setAktProfil(1);
        openDialog(d);
        if (!typed.isEmpty()) {
            click(d.bbt_profNeu);
            typeInto(d.edi_profName, typed);
        }
        const QStringList before = fields(d);
        click(d.bbt_Loeschen);
        QCOMPARE(items(d.cmb_profAuswahl), left);
        QCOMPARE(d.cmb_profAuswahl->currentIndex(), 0);
        QCOMPARE(fields(d), before);
        QCOMPARE(Options->aktProfil(), 1);
        click(d.bbt_Cancel);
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
        click(d.bbt_Loeschen);
        QCOMPARE(d.cmb_profAuswahl->count(), 0);
        QCOMPARE(boxes.texts(), QStringList{"Es ist noch kein Profil vorhanden."});
        QCOMPARE(d.lab_AnzProfile->text(), QStringLiteral("1 Profil"));
        click(d.bbt_Back);
        QCOMPARE(profilesOnDisk(), QStringList{"A|" + folder("al") + "|" + folder("ar") + "|.*"});
    }

    void folderChooser_data() {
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
        ProfileDialog::sdd_Verzeichnis = [&](QWidget* parent, const QString& preset) {
            asker = parent;
            presets << preset;
            return chosen;
        };
        click(d.bbt_Bearbeiten);
        QLineEdit* field = left ? d.edi_DirLinks : d.edi_DirRechts;
        const QString before = field->text();
        click(left ? d.bbt_suchLinks : d.bbt_suchRechts);
        QCOMPARE(asker, &d);
        QCOMPARE(presets, QStringList{before});
        QCOMPARE(field->text(), chosen.isEmpty() ? before : chosen);

        // An empty field presets nothing.
        click(d.bbt_profNeu);
        click(left ? d.bbt_suchLinks : d.bbt_suchRechts);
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
        click(d.bbt_profNeu);
        typeInto(d.edi_profName, "Z");
        click(d.bbt_profSave);
        if (escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(profilesOnDisk().size(), 4);
    }

    // Driven modally from the main window's "Profile" button.
    void cancelLeavesTheMainWindow() {
        writeABC();
        fixture::writeWindowState(QStringLiteral("<aktuellesProfil Value=\"1\"/>"));
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        QCOMPARE(ui<QComboBox>(w, "cmb_SelectProfil")->currentIndex(), 1);
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        bool driven = false;
        QTimer::singleShot(0, &d, [&] {
            driven = d.isVisible();
            click(d.bbt_profNeu);
            typeInto(d.edi_profName, "0");
            click(d.bbt_profSave);
            choose(d.cmb_profAuswahl, 3);
            click(d.bbt_Cancel);
        });
        QTimer::singleShot(5000, &d, [&] { d.reject(); }); // never hang on a failed step
        ui<QPushButton>(w, "bbt_Profile")->click();
        QVERIFY(driven);
        QCOMPARE(items(ui<QComboBox>(w, "cmb_SelectProfil")), (QStringList{"A", "B", "C"}));
        QCOMPARE(ui<QComboBox>(w, "cmb_SelectProfil")->currentIndex(), 1);
        QCOMPARE(ui<QLabel>(w, "lab_Profile")->text(), QStringLiteral("3 Profile"));
        QCOMPARE(Options->aktProfil(), 3); // what the dialog left
        QCOMPARE(profilesOnDisk().size(), 4);
    }

    void okRefillsTheMainWindow() {
        writeABC();
        fixture::writeWindowState(QStringLiteral("<aktuellesProfil Value=\"0\"/>"));
        RecordingPresenter boxes;
        MainWindow w;
        w.show();
        ProfileDialog& d = *ui<ProfileDialog>(w, "dlgProfile");
        QTimer::singleShot(0, &d, [&] {
            click(d.bbt_profNeu);
            typeInto(d.edi_profName, "D");
            typeInto(d.edi_DirLinks, folder("dl"));
            typeInto(d.edi_DirRechts, folder("dr"));
            click(d.bbt_profSave);
            choose(d.cmb_profAuswahl, 2);
            click(d.bbt_Back);
        });
        QTimer::singleShot(5000, &d, [&] { d.reject(); });
        ui<QPushButton>(w, "bbt_Profile")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(items(ui<QComboBox>(w, "cmb_SelectProfil")), (QStringList{"A", "B", "C", "D"}));
        QCOMPARE(ui<QLabel>(w, "lab_Profile")->text(), QStringLiteral("4 Profile"));
        QCOMPARE(Options->aktProfil(), 2);
        QCOMPARE(ui<QComboBox>(w, "cmb_SelectProfil")->currentIndex(), 2);
        QCOMPARE(Options->aktLinks(), folder("cl"));
        QCOMPARE(Options->aktRechts(), folder("cr"));
        QCOMPARE(Options->aktFilter(), QStringLiteral("c'x"));
        QCOMPARE(profilesOnDisk().size(), 4);
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" | ")));
    }
};

OVN_TEST_MAIN_GUI(TestProfileDialog)
#include "tst_profiledialog.moc"

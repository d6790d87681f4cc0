// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProfileDialog.h"

#include "options/ErrorGuard.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"
#include "profiles/ProfileStore.h"
#include "ui/DesignLayout.h"
#include "ui/Icons.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QString rsProfileBearb() {
    return QCoreApplication::translate("dlgsuchprofil", "%s — Profile bearbeiten",
                                       "rsprofilebearb");
}
QString rsProfile() {
    return QCoreApplication::translate("dlgsuchprofil", "%d Profile", "rsprofile");
}
QString rsProfil() {
    return QCoreApplication::translate("dlgsuchprofil", "%d Profil", "rsprofil");
}
QString rsLinke() {
    return QCoreApplication::translate("dlgsuchprofil", "linke", "rslinke");
}
QString rsRechte() {
    return QCoreApplication::translate("dlgsuchprofil", "rechte", "rsrechte");
}
QString rsProfilName() {
    return QCoreApplication::translate("dlgsuchprofil", "Profilname", "rsprofilname");
}

// A folder counts when it exists as a folder, links followed.
bool folderExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit* edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEnabled(false);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false); // Enter belongs to OK
    return b;
}

QPushButton* imageButton(QWidget* parent, const char* name, const QString& text, int image) {
    QPushButton* b = button(parent, name, text);
    b->setIcon(OvnIcons::button(image));
    return b;
}

// A group box whose children are placed below its title, in design pixels.
DesignLayout* groupBody(QGroupBox* group, QSize designSize, QWidget** body) {
    *body = new QWidget(group);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(*body);
    return new DesignLayout(*body, designSize);
}

} // namespace

ProfileDialog::FolderChooser ProfileDialog::sdd_Verzeichnis = &ProfileDialog::defaultFolderChooser;

QString ProfileDialog::defaultFolderChooser(QWidget* parent, const QString& preset) {
    return QDir::toNativeSeparators(
        QFileDialog::getExistingDirectory(parent, QString(), QDir::fromNativeSeparators(preset)));
}

ProfileDialog::ProfileDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgProfile"));
    setFixedSize(563, 479);

    buildAuswahl();
    buildAktuell();
    buildBottom();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(grb_profAuswahl);
    column->addWidget(grb_profAktuell, 1);
    column->addWidget(pan_BotBut);

    // No form-state storage: the dialog has no state worth keeping, and the
    // profile file would read any element it added there as a profile.
}

void ProfileDialog::buildAuswahl() {
    grb_profAuswahl = new QGroupBox(
        QCoreApplication::translate("dlgsuchprofil", "Profil erstellen, bearbeiten oder löschen",
                                    "grb_profAuswahl.Caption"),
        this);
    grb_profAuswahl->setObjectName(QStringLiteral("grb_profAuswahl"));
    grb_profAuswahl->setFixedHeight(82);
    QWidget* body = nullptr;
    DesignLayout* design = groupBody(grb_profAuswahl, QSize(559, 60), &body);

    lab_AnzProfile =
        label(body, "lab_AnzProfile",
              QCoreApplication::translate("dlgsuchprofil", "%s Profile", "lab_AnzProfile.Caption"));
    lab_AnzProfile->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    design->place(lab_AnzProfile, {80, 16, 68, 19});

    cmb_profAuswahl = new QComboBox(body);
    cmb_profAuswahl->setObjectName(QStringLiteral("cmb_profAuswahl"));
    cmb_profAuswahl->setEditable(false);
    cmb_profAuswahl->setMaxVisibleItems(10);
    cmb_profAuswahl->setToolTip(
        QCoreApplication::translate("dlgsuchprofil", "Profil auswählen", "cmb_profAuswahl.Hint"));
    design->place(cmb_profAuswahl, {156, 8, 168, 35});
    // Only a choice of the user; selecting from code leaves the fields alone.
    connect(cmb_profAuswahl, &QComboBox::activated, this, &ProfileDialog::cmb_profAuswahlChange);
}

void ProfileDialog::buildAktuell() {
    grb_profAktuell = new QGroupBox(
        QCoreApplication::translate("dlgsuchprofil", "aktuelles Profil", "grb_profAktuell.Caption"),
        this);
    grb_profAktuell->setObjectName(QStringLiteral("grb_profAktuell"));
    QWidget* body = nullptr;
    DesignLayout* design = groupBody(grb_profAktuell, QSize(559, 326), &body);
    using A = DesignLayout::Anchor;

    edi_profName = edit(body, "edi_profName");
    design->place(edi_profName, {156, 0, 168, 36});

    Label1 = label(body, "Label1",
                   QCoreApplication::translate("dlgsuchprofil", "linker Ordner", "Label1.Caption"));
    design->place(Label1, {18, 48, 200, 20});
    edi_DirLinks = edit(body, "edi_DirLinks");
    design->place(edi_DirLinks, {18, 70, 473, 36}, A::Left | A::Top | A::Right);
    bbt_suchLinks =
        button(body, "bbt_suchLinks",
               QCoreApplication::translate("dlgsuchprofil", "...", "bbt_suchLinks.Caption"));
    bbt_suchLinks->setToolTip(QCoreApplication::translate(
        "dlgsuchprofil", "den linken Ordner einstellen", "bbt_suchLinks.Hint"));
    bbt_suchLinks->setEnabled(false);
    design->place(bbt_suchLinks, {499, 78, 42, 22}, A::Right | A::Top);
    connect(bbt_suchLinks, &QPushButton::clicked, this, &ProfileDialog::bbt_suchLinksClick);

    Label2 =
        label(body, "Label2",
              QCoreApplication::translate("dlgsuchprofil", "rechter Ordner", "Label2.Caption"));
    design->place(Label2, {18, 120, 200, 20});
    edi_DirRechts = edit(body, "edi_DirRechts");
    design->place(edi_DirRechts, {18, 146, 473, 36}, A::Left | A::Top | A::Right);
    bbt_suchRechts =
        button(body, "bbt_suchRechts",
               QCoreApplication::translate("dlgsuchprofil", "...", "bbt_suchRechts.Caption"));
    bbt_suchRechts->setToolTip(QCoreApplication::translate(
        "dlgsuchprofil", "den rechten Ordner einstellen", "bbt_suchRechts.Hint"));
    bbt_suchRechts->setEnabled(false);
    design->place(bbt_suchRechts, {499, 152, 42, 22}, A::Right | A::Top);
    connect(bbt_suchRechts, &QPushButton::clicked, this, &ProfileDialog::bbt_suchRechtsClick);

    Label3 = label(
        body, "Label3",
        QCoreApplication::translate("dlgsuchprofil", "RegEx für Datei-Suche", "Label3.Caption"));
    design->place(Label3, {18, 200, 200, 20});
    edi_RegEx = edit(body, "edi_RegEx");
    design->place(edi_RegEx, {18, 224, 473, 36}, A::Left | A::Top | A::Right);

    bbt_profNeu = imageButton(
        body, "bbt_profNeu",
        QCoreApplication::translate("dlgsuchprofil", "Neues Profil", "bbt_profNeu.Caption"), 7);
    bbt_profNeu->setToolTip(
        QCoreApplication::translate("dlgsuchprofil", "... anlegen", "bbt_profNeu.Hint"));
    design->place(bbt_profNeu, {16, 289, 128, 30}, A::Left | A::Bottom);
    connect(bbt_profNeu, &QPushButton::clicked, this, &ProfileDialog::bbt_profNeuClick);

    bbt_Bearbeiten = imageButton(
        body, "bbt_Bearbeiten",
        QCoreApplication::translate("dlgsuchprofil", "Bearbeiten", "bbt_Bearbeiten.Caption"), 2);
    // Its hint is not shown as a tooltip.
    bbt_Bearbeiten->setStatusTip(
        QCoreApplication::translate("dlgsuchprofil", "... dieses Profils", "bbt_Bearbeiten.Hint"));
    design->place(bbt_Bearbeiten, {146, 289, 128, 30}, A::Left | A::Bottom);
    connect(bbt_Bearbeiten, &QPushButton::clicked, this, &ProfileDialog::bbt_BearbeitenClick);

    bbt_Loeschen = imageButton(
        body, "bbt_Loeschen",
        QCoreApplication::translate("dlgsuchprofil", "Löschen", "bbt_Loeschen.Caption"), 8);
    bbt_Loeschen->setToolTip(
        QCoreApplication::translate("dlgsuchprofil", "... dieses Profils", "bbt_Loeschen.Hint"));
    design->place(bbt_Loeschen, {276, 289, 128, 30}, A::Left | A::Bottom);
    connect(bbt_Loeschen, &QPushButton::clicked, this, &ProfileDialog::bbt_LoeschenClick);

    bbt_profSave = imageButton(
        body, "bbt_profSave",
        QCoreApplication::translate("dlgsuchprofil", "Speichern", "bbt_profSave.Caption"), 9);
    bbt_profSave->setToolTip(
        QCoreApplication::translate("dlgsuchprofil", "... dieses Profils", "bbt_profSave.Hint"));
    bbt_profSave->setEnabled(false);
    design->place(bbt_profSave, {419, 289, 128, 30}, A::Right | A::Bottom);
    connect(bbt_profSave, &QPushButton::clicked, this, &ProfileDialog::bbt_profSaveClick);
}

void ProfileDialog::buildBottom() {
    pan_BotBut = new QFrame(this);
    pan_BotBut->setObjectName(QStringLiteral("pan_BotBut"));
    pan_BotBut->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pan_BotBut->setLineWidth(2);
    pan_BotBut->setFixedHeight(50);
    auto* design = new DesignLayout(pan_BotBut, QSize(563, 50));

    // The platform's own OK and Cancel, in the platform's order.
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, pan_BotBut);
    bbt_Cancel = buttons->button(QDialogButtonBox::Cancel);
    bbt_Cancel->setObjectName(QStringLiteral("bbt_Cancel"));
    bbt_Back = buttons->button(QDialogButtonBox::Ok);
    bbt_Back->setObjectName(QStringLiteral("bbt_Back"));
    bbt_Back->setDefault(true);
    design->place(buttons, {347, 8, 204, 30}, DesignLayout::Right | DesignLayout::Top);
    connect(bbt_Back, &QPushButton::clicked, this, &ProfileDialog::bbt_BackClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ProfileDialog::showEvent(QShowEvent* event) {
    // Restoring a minimised dialog is no new showing.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void ProfileDialog::FormShow() {
    setWindowTitle(PascalFormat(rsProfileBearb(), {ProgramOptions::ProgShrtName()}));
    const int wanted = Options->aktProfil();

    // A failed load is reported and the dialog stays open, since it is where
    // the first profile is made; no file yet is no failure. The load empties
    // the store first; profiles made here before, which the file could not
    // take or which were not written yet, are put back rather than lost.
    if (!Profiles->ProfilIsLoaded()) {
        const ProfileList held = ProfArr;
        bool loaded = false;
        ErrorGuard([&] { loaded = Profiles->load(); }, ProfileStore::ProfilErrLoad());
        if (loaded)
            Profiles->setProfilIsLoaded(true);
        else
            ProfArr = held;
    }

    const int n = FillProfAuswahl();
    if (n <= 0)
        return;
    cmb_profAuswahl->setMaxVisibleItems(n);
    const int index = wanted >= 0 && wanted < n ? wanted : 0;
    cmb_profAuswahl->setCurrentIndex(index);
    if (!ShowProfil(index))
        reportMissingFolder();
}

int ProfileDialog::FillProfAuswahl() {
    cmb_profAuswahl->clear();
    const int n = int(ProfArr.size());
    if (n == 0) {
        Options->ShowError(ProfileStore::ProfNotExists());
        return 0;
    }
    cmb_profAuswahl->addItems(profileNames(ProfArr));
    lab_AnzProfile->setText(PascalFormat(n > 1 ? rsProfile() : rsProfil(), {QString::number(n)}));
    cmb_profAuswahl->setCurrentIndex(-1);
    return n;
}

bool ProfileDialog::ShowProfil(int index) {
    if (index < 0)
        return false;
    Profile satz;
    if (!Profiles->profileAt(index, satz))
        return false;
    edi_profName->setText(satz.name);
    edi_DirLinks->setText(satz.left);
    edi_DirRechts->setText(satz.right);
    edi_RegEx->setText(satz.filter);

    const bool linksOk = folderExists(satz.left);
    if (linksOk && folderExists(satz.right)) {
        Options->setAktProfil(index);
        return true;
    }
    Profiles->setErrPathSide(linksOk ? rsRechte() : rsLinke());
    Profiles->setErrWrongPath(linksOk ? satz.right : satz.left);
    return false;
}

void ProfileDialog::reportMissingFolder() const {
    Options->ShowError(PascalFormat(ProfileStore::pathNotExists(), {Profiles->ErrPathSide()}) +
                       QStringLiteral("\r\n") + Profiles->ErrWrongPath());
}

void ProfileDialog::cmb_profAuswahlChange() {
    const int index = cmb_profAuswahl->currentIndex();
    // An edit follows the choice: the fields now show this profile, so a save
    // must change this one and not the one the edit was started on.
    if (Profiles->profChange() && index >= 0)
        Profiles->setProfoldName(cmb_profAuswahl->itemText(index));
    if (!ShowProfil(index))
        reportMissingFolder();
}

void ProfileDialog::enableEditable(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{edi_profName, edi_DirLinks, bbt_suchLinks, edi_DirRechts,
                                         bbt_suchRechts, edi_RegEx, bbt_profSave})
        w->setEnabled(on);
}

void ProfileDialog::bbt_profNeuClick() {
    // A new profile never replaces one, even when an edit was started before.
    Profiles->setProfNeu(true);
    Profiles->setProfChange(false);
    Profiles->setProfoldName(QString());
    edi_profName->clear();
    edi_DirLinks->clear();
    edi_DirRechts->clear();
    enableEditable(true);
}

void ProfileDialog::bbt_BearbeitenClick() {
    // The old name comes from the list; the fields may still show another
    // profile (after "Speichern", "Löschen" or "Neues Profil"), so they are
    // filled from the same entry: a save then only ever changes that profile
    // with values edited from its own.
    const int index = cmb_profAuswahl->currentIndex();
    Profile satz;
    if (!Profiles->profileAt(index, satz))
        return;
    Profiles->setProfChange(true);
    Profiles->setProfNeu(false);
    Profiles->setProfoldName(cmb_profAuswahl->itemText(index));
    edi_profName->setText(satz.name);
    edi_DirLinks->setText(satz.left);
    edi_DirRechts->setText(satz.right);
    edi_RegEx->setText(satz.filter);
    enableEditable(true);
}

void ProfileDialog::refillAndSelectFirst() {
    cmb_profAuswahl->setCurrentIndex(-1);
    const int n = FillProfAuswahl();
    if (n > 0) {
        cmb_profAuswahl->setCurrentIndex(0);
        cmb_profAuswahl->setMaxVisibleItems(n);
    }
}

bool ProfileDialog::fieldsStorable() const {
    const std::initializer_list<std::pair<const QLineEdit*, QString>> fields{
        {edi_profName, rsProfilName()},
        {edi_DirLinks, Label1->text()},
        {edi_DirRechts, Label2->text()},
        {edi_RegEx, Label3->text()}};
    for (const auto& [field, what] : fields) {
        const QString bad = ProfileStore::unstorableCharacter(field->text(), true);
        if (!bad.isEmpty()) {
            Options->ShowError(PascalFormat(ProfileStore::ErrUnstorableChar(), {what, bad}));
            return false;
        }
    }
    return true;
}

void ProfileDialog::bbt_profSaveClick() {
    // A control character (a pasted line end, an odd folder name) would make
    // the file unreadable or come back changed: refused, the fields stay for
    // correcting it.
    if (!fieldsStorable())
        return;
    Profiles->put(
        {edi_profName->text(), edi_DirLinks->text(), edi_DirRechts->text(), edi_RegEx->text()});
    Profiles->setProfNeu(false);
    Profiles->setProfChange(false);
    Profiles->setProfoldName(QString());
    enableEditable(false);
    refillAndSelectFirst();
}

void ProfileDialog::bbt_LoeschenClick() {
    const QString name = edi_profName->text();
    for (qsizetype i = 0; i < ProfArr.size(); ++i) {
        if (ProfArr.at(i).name == name) {
            ProfArr.removeAt(i);
            break;
        }
    }
    refillAndSelectFirst();
}

void ProfileDialog::chooseFolder(QLineEdit* field) {
    const QString chosen = sdd_Verzeichnis ? sdd_Verzeichnis(this, field->text()) : QString();
    if (!chosen.isEmpty())
        field->setText(chosen);
}

void ProfileDialog::bbt_suchLinksClick() {
    chooseFolder(edi_DirLinks);
}

void ProfileDialog::bbt_suchRechtsClick() {
    chooseFolder(edi_DirRechts);
}

void ProfileDialog::bbt_BackClick() {
    Options->setAktLinks(edi_DirLinks->text());
    Options->setAktRechts(edi_DirRechts->text());
    Options->setAktFilter(edi_RegEx->text());
    accept();
}

void ProfileDialog::done(int result) {
    FormClose();
    QDialog::done(result);
}

void ProfileDialog::FormClose() {
    ErrorGuard([] { Profiles->save(); }, ProfileStore::ProfilErrSave());
    // Content of the file that this run had not loaded was kept: say where.
    const QString notice = Profiles->takeKeptNotice();
    if (!notice.isEmpty())
        Options->ShowError(notice);
}

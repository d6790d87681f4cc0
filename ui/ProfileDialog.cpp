// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProfileDialog.h"

#include "base/ErrorGuard.h"
#include "base/MessageBoxes.h"
#include "base/MessagePresenter.h"
#include "base/Placeholders.h"
#include "base/ProgramInfo.h"
#include "catalogue/FileNameFilter.h"
#include "profiles/ProfileStore.h"
#include "session/ProfileSettings.h"
#include "ui/Icons.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QString captionFormat() {
    return QCoreApplication::translate("dlgsuchprofil", "%s — Profile bearbeiten",
                                       "rsprofilebearb");
}
// "1 Profil", "2 Profile"; each form keeps its own text.
QString countText(int n) {
    const QString format =
        n > 1 ? QCoreApplication::translate("dlgsuchprofil", "%d Profile", "rsprofile")
              : QCoreApplication::translate("dlgsuchprofil", "%d Profil", "rsprofil");
    return fillPlaceholders(format, {QString::number(n)});
}
QString sideText(bool left) {
    return left ? QCoreApplication::translate("dlgsuchprofil", "linke", "rslinke")
                : QCoreApplication::translate("dlgsuchprofil", "rechte", "rsrechte");
}
QString nameFieldText() {
    return QCoreApplication::translate("dlgsuchprofil", "Profilname", "rsprofilname");
}
QString badFilterLead() {
    return QCoreApplication::translate("dlgsuchprofil",
                                       "Ungültige RegEx für Datei-Suche:", "rsungueltigeregex");
}

// What a new profile starts with: every file takes part, none is left out.
const Profile& newProfileFields() {
    static const Profile fields{QString(), QString(), QString(), QStringLiteral(".*"), {}};
    return fields;
}

// The patterns of the field, one a line; lines of blanks alone are none.
QStringList patternsOf(const QString& text) {
    QStringList patterns;
    for (const QString& line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            patterns << line;
    return patterns;
}

// A folder counts when it exists as a folder, links followed.
bool folderExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// "Der linke Pfad existiert nicht:" and the path, for the left folder when
// it is missing (also when both are), else for the right one; empty when
// both are there.
QString missingFolderMessage(const Profile& profile) {
    const bool leftThere = folderExists(profile.left);
    if (leftThere && folderExists(profile.right))
        return {};
    return fillPlaceholders(ProfileStore::pathNotExists(), {sideText(!leftThere)}) +
           QStringLiteral("\r\n") + (leftThere ? profile.right : profile.left);
}

QString defaultFolderChooser(QWidget* parent, const QString& preset) {
    return QDir::toNativeSeparators(
        QFileDialog::getExistingDirectory(parent, QString(), QDir::fromNativeSeparators(preset)));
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

// A field with its "..." button beside it.
QHBoxLayout* withButton(QWidget* field, QWidget* button) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(field, 1);
    row->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

ProfileDialog::ProfileDialog(ProfileStore& store, QWidget* parent)
    : QDialog(parent), m_store(store), m_chooseFolder(&defaultFolderChooser) {
    setObjectName(QStringLiteral("dlgProfile"));
    // Taller than it was by the field of patterns left out.
    setFixedSize(563, 479 + 64);

    buildChoice();
    buildCurrent();
    buildButtons();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_choiceBox);
    column->addWidget(m_currentBox, 1);
    column->addWidget(m_buttons);

    // No form-state storage: the dialog has no state worth keeping, and the
    // profile file would read any element it added there as a profile.
}

void ProfileDialog::buildChoice() {
    m_choiceBox = new QGroupBox(
        QCoreApplication::translate("dlgsuchprofil", "Profil erstellen, bearbeiten oder löschen",
                                    "grb_profAuswahl.Caption"),
        this);
    m_choiceBox->setObjectName(QStringLiteral("grb_profAuswahl"));
    m_choiceBox->setFixedHeight(82);
    QGroupBox* body = m_choiceBox;

    m_count =
        label(body, "lab_AnzProfile",
              QCoreApplication::translate("dlgsuchprofil", "%s Profile", "lab_AnzProfile.Caption"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_list = new QComboBox(body);
    m_list->setObjectName(QStringLiteral("cmb_profAuswahl"));
    m_list->setEditable(false);
    m_list->setModel(m_store.nameModel());
    m_list->setMaxVisibleItems(10);
    m_list->setToolTip(
        QCoreApplication::translate("dlgsuchprofil", "Profil auswählen", "cmb_profAuswahl.Hint"));
    m_count->setMinimumWidth(68);
    m_list->setFixedSize(168, 35);
    auto* row = new QHBoxLayout(m_choiceBox);
    row->setContentsMargins(80, 4, 8, 8);
    row->setSpacing(8);
    row->addWidget(m_count);
    row->addWidget(m_list);
    row->addStretch();

    // Only a choice of the user; selecting from code leaves the fields alone.
    connect(m_list, &QComboBox::activated, this, [this](int index) {
        // An edit follows the choice: the fields now show this profile, so a
        // save must change this one and not the one the edit was started on.
        if (m_mode == Mode::Editing && index >= 0)
            m_editedName = m_list->itemText(index);
        showProfile(index);
    });
}

void ProfileDialog::buildCurrent() {
    m_currentBox = new QGroupBox(
        QCoreApplication::translate("dlgsuchprofil", "aktuelles Profil", "grb_profAktuell.Caption"),
        this);
    m_currentBox->setObjectName(QStringLiteral("grb_profAktuell"));
    QGroupBox* body = m_currentBox;

    m_nameLabel = label(body, "lab_profName", nameFieldText());
    m_nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_name = edit(body, "edi_profName");
    m_nameLabel->setBuddy(m_name);

    m_leftLabel =
        label(body, "Label1",
              QCoreApplication::translate("dlgsuchprofil", "linker Ordner", "Label1.Caption"));
    m_left = edit(body, "edi_DirLinks");
    m_chooseLeft =
        button(body, "bbt_suchLinks",
               QCoreApplication::translate("dlgsuchprofil", "...", "bbt_suchLinks.Caption"));
    m_chooseLeft->setToolTip(QCoreApplication::translate(
        "dlgsuchprofil", "den linken Ordner einstellen", "bbt_suchLinks.Hint"));
    m_chooseLeft->setEnabled(false);
    connect(m_chooseLeft, &QPushButton::clicked, this, [this] { chooseFolder(m_left); });

    m_rightLabel =
        label(body, "Label2",
              QCoreApplication::translate("dlgsuchprofil", "rechter Ordner", "Label2.Caption"));
    m_right = edit(body, "edi_DirRechts");
    m_chooseRight =
        button(body, "bbt_suchRechts",
               QCoreApplication::translate("dlgsuchprofil", "...", "bbt_suchRechts.Caption"));
    m_chooseRight->setToolTip(QCoreApplication::translate(
        "dlgsuchprofil", "den rechten Ordner einstellen", "bbt_suchRechts.Hint"));
    m_chooseRight->setEnabled(false);
    connect(m_chooseRight, &QPushButton::clicked, this, [this] { chooseFolder(m_right); });

    m_filterLabel = label(
        body, "Label3",
        QCoreApplication::translate("dlgsuchprofil", "RegEx für Datei-Suche", "Label3.Caption"));
    m_filter = edit(body, "edi_RegEx");

    m_exclusionsLabel =
        label(body, "lab_Ausschluss",
              QCoreApplication::translate(
                  "dlgsuchprofil", "Auslassen, ein Muster je Zeile (etwa node_modules/ oder *.tmp)",
                  "lab_Ausschluss.Caption"));
    m_exclusions = new QPlainTextEdit(body);
    m_exclusions->setObjectName(QStringLiteral("mem_Ausschluss"));
    m_exclusions->setEnabled(false);
    m_exclusions->setTabChangesFocus(true);
    m_exclusions->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_exclusions->setToolTip(QCoreApplication::translate(
        "dlgsuchprofil",
        "Dateien und Ordner, die auf beiden Seiten ausgelassen werden; ein ausgelassener Ordner "
        "wird nicht gelesen.\n*.tmp: ein Name überall; node_modules/: nur Ordner; build/out "
        "oder /build: der Pfad ab dem Ordner des Profils; ** steht für beliebig viele Ordner.",
        "mem_Ausschluss.Hint"));
    m_exclusionsLabel->setBuddy(m_exclusions);

    m_new = imageButton(
        body, "bbt_profNeu",
        QCoreApplication::translate("dlgsuchprofil", "Neues Profil", "bbt_profNeu.Caption"), 7);
    m_new->setToolTip(
        QCoreApplication::translate("dlgsuchprofil", "... anlegen", "bbt_profNeu.Hint"));
    connect(m_new, &QPushButton::clicked, this, &ProfileDialog::newProfile);

    m_edit = imageButton(
        body, "bbt_Bearbeiten",
        QCoreApplication::translate("dlgsuchprofil", "Bearbeiten", "bbt_Bearbeiten.Caption"), 2);
    // Its hint is not shown as a tooltip.
    m_edit->setStatusTip(
        QCoreApplication::translate("dlgsuchprofil", "... dieses Profils", "bbt_Bearbeiten.Hint"));
    connect(m_edit, &QPushButton::clicked, this, &ProfileDialog::editProfile);

    m_delete = imageButton(
        body, "bbt_Loeschen",
        QCoreApplication::translate("dlgsuchprofil", "Löschen", "bbt_Loeschen.Caption"), 8);
    m_delete->setToolTip(
        QCoreApplication::translate("dlgsuchprofil", "... dieses Profils", "bbt_Loeschen.Hint"));
    connect(m_delete, &QPushButton::clicked, this, &ProfileDialog::deleteProfile);

    m_save = imageButton(
        body, "bbt_profSave",
        QCoreApplication::translate("dlgsuchprofil", "Speichern", "bbt_profSave.Caption"), 9);
    m_save->setToolTip(
        QCoreApplication::translate("dlgsuchprofil", "... dieses Profils", "bbt_profSave.Hint"));
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, [this] { saveProfile(); });

    // The name beside its label, each folder with its "..." button, the
    // filter as wide as the folders, the four commands at the bottom.
    m_nameLabel->setFixedWidth(130);
    m_name->setFixedSize(168, 36);
    for (QLineEdit* field : {m_left, m_right, m_filter})
        field->setMinimumHeight(36);
    m_chooseLeft->setFixedSize(42, 22);
    m_chooseRight->setFixedSize(42, 22);
    for (QPushButton* b : {m_new, m_edit, m_delete, m_save})
        b->setMinimumSize(128, 30);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    nameRow->addWidget(m_nameLabel);
    nameRow->addWidget(m_name);
    nameRow->addStretch();
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(m_filter, 1);
    filterRow->addSpacing(8 + 42);
    // Four lines, and never less than the field can be drawn in.
    m_exclusions->setFixedHeight(qMax(m_exclusions->minimumSizeHint().height(),
                                      4 * m_exclusions->fontMetrics().lineSpacing() + 12));
    auto* exclusionsRow = new QHBoxLayout;
    exclusionsRow->addWidget(m_exclusions, 1);
    exclusionsRow->addSpacing(8 + 42);
    auto* commands = new QHBoxLayout;
    commands->setSpacing(2);
    commands->addWidget(m_new);
    commands->addWidget(m_edit);
    commands->addWidget(m_delete);
    commands->addStretch();
    commands->addWidget(m_save);
    auto* column = new QVBoxLayout(m_currentBox);
    column->setContentsMargins(18, 4, 16, 8);
    column->setSpacing(2);
    column->addLayout(nameRow);
    column->addSpacing(10);
    column->addWidget(m_leftLabel);
    column->addLayout(withButton(m_left, m_chooseLeft));
    column->addSpacing(12);
    column->addWidget(m_rightLabel);
    column->addLayout(withButton(m_right, m_chooseRight));
    column->addSpacing(12);
    column->addWidget(m_filterLabel);
    column->addLayout(filterRow);
    column->addSpacing(12);
    column->addWidget(m_exclusionsLabel);
    column->addLayout(exclusionsRow);
    column->addStretch();
    column->addLayout(commands);
}

void ProfileDialog::buildButtons() {
    m_buttons = new QFrame(this);
    m_buttons->setObjectName(QStringLiteral("pan_BotBut"));
    m_buttons->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_buttons->setLineWidth(2);
    m_buttons->setFixedHeight(50);

    // The platform's own OK and Cancel, in the platform's order.
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, m_buttons);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("bbt_Cancel"));
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("bbt_Back"));
    ok->setDefault(true);
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(8, 6, 10, 6);
    row->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ProfileDialog::showEvent(QShowEvent* event) {
    // Restoring a minimised dialog is no new showing.
    if (!event->spontaneous())
        prepareShowing();
    QDialog::showEvent(event);
}

void ProfileDialog::prepareShowing() {
    setWindowTitle(fillPlaceholders(captionFormat(), {ProgramInfo::name()}));
    // An edit left by Cancel ends there: this showing fills the fields with
    // another profile, which a save would otherwise write over the edited one.
    m_mode = Mode::Viewing;
    m_editedName.clear();
    setEditable(false);
    m_position = m_wanted;

    // A failed load is reported and the dialog stays open, since it is where
    // the first profile is made; no file yet is no failure. The load empties
    // the store first; profiles made here before, which the file could not
    // take or which were not written yet, are put back rather than lost.
    if (!m_store.isLoaded()) {
        const ProfileList held = m_store.profiles();
        bool loaded = false;
        runShowingErrors([&] { loaded = m_store.load(); }, ProfileStore::loadFailed());
        if (loaded)
            m_store.setLoaded(true);
        else
            m_store.setProfiles(held);
    }

    m_list->setCurrentIndex(-1);
    const int n = fillProfileList();
    if (n <= 0)
        return;
    m_list->setMaxVisibleItems(n);
    const int index = m_wanted >= 0 && m_wanted < n ? m_wanted : 0;
    m_list->setCurrentIndex(index);
    showProfile(index);
}

int ProfileDialog::fillProfileList() {
    const int n = m_store.count();
    if (n == 0) {
        MessageBoxes::showError(ProfileStore::noProfiles());
        return 0;
    }
    m_count->setText(countText(n));
    return n;
}

bool ProfileDialog::showProfile(int index) {
    const std::optional<Profile> profile = m_store.profileAt(index);
    if (!profile)
        return false;
    setFields(*profile);
    const QString missing = missingFolderMessage(*profile);
    if (!missing.isEmpty()) {
        MessageBoxes::showError(missing);
        return false;
    }
    m_position = index;
    return true;
}

Profile ProfileDialog::fields() const {
    return {m_name->text(), m_left->text(), m_right->text(), m_filter->text(),
            patternsOf(m_exclusions->toPlainText())};
}

void ProfileDialog::setFields(const Profile& profile) {
    m_name->setText(profile.name);
    m_left->setText(profile.left);
    m_right->setText(profile.right);
    m_filter->setText(profile.filter);
    m_exclusions->setPlainText(profile.exclusions.join(u'\n'));
}

void ProfileDialog::setEditable(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_name, m_left, m_chooseLeft, m_right, m_chooseRight, m_filter, m_exclusions, m_save})
        w->setEnabled(on);
}

void ProfileDialog::newProfile() {
    // A new profile never replaces one, even when an edit was started before.
    m_mode = Mode::New;
    m_editedName.clear();
    setFields(newProfileFields());
    setEditable(true);
    m_name->setFocus();
}

void ProfileDialog::editProfile() {
    // The old name comes from the list; the fields may still show another
    // profile (after "Speichern", "Löschen" or "Neues Profil"), so they are
    // filled from the same entry: a save then only ever changes that profile
    // with values edited from its own.
    const std::optional<Profile> profile = m_store.profileAt(m_list->currentIndex());
    if (!profile)
        return;
    m_mode = Mode::Editing;
    m_editedName = profile->name;
    setFields(*profile);
    setEditable(true);
    m_name->setFocus();
}

void ProfileDialog::selectFirst() {
    m_list->setCurrentIndex(-1);
    const int n = fillProfileList();
    if (n > 0) {
        m_list->setCurrentIndex(0);
        m_list->setMaxVisibleItems(n);
    }
}

bool ProfileDialog::fieldsStorable() const {
    const std::initializer_list<std::pair<const QLineEdit*, QString>> checked{
        {m_name, nameFieldText()},
        {m_left, m_leftLabel->text()},
        {m_right, m_rightLabel->text()},
        {m_filter, m_filterLabel->text()}};
    for (const auto& [field, what] : checked) {
        const QString bad = ProfileStore::unstorableCharacter(field->text(), true);
        if (!bad.isEmpty()) {
            MessageBoxes::showError(
                fillPlaceholders(ProfileStore::unstorableCharacterText(), {what, bad}));
            return false;
        }
    }
    for (const QString& pattern : patternsOf(m_exclusions->toPlainText())) {
        const QString bad = ProfileStore::unstorableCharacter(pattern, true);
        if (!bad.isEmpty()) {
            MessageBoxes::showError(
                fillPlaceholders(ProfileStore::unstorableCharacterText(), {pattern, bad}));
            return false;
        }
    }
    return true;
}

bool ProfileDialog::filterUsable() const {
    // Checked as a load checks it, on a name: an empty or broken expression
    // would fail each side's scan and leave half-filled trees.
    return runShowingErrors([this] { FileNameFilter(m_filter->text()).matches("x"); },
                            badFilterLead());
}

bool ProfileDialog::saveProfile() {
    // A control character (a pasted line end, an odd folder name) would make
    // the file unreadable or come back changed: refused, the fields stay for
    // correcting it.
    if (!fieldsStorable() || !filterUsable())
        return false;
    const Profile saved = fields();
    // A relative folder would be taken from whatever folder the next start is in.
    if (const auto relative = ProfileSettings::relativeFolder(saved)) {
        MessageBoxes::showError(relative->message());
        return false;
    }
    if (m_mode == Mode::Editing)
        m_store.replace(m_editedName, saved);
    else if (m_mode == Mode::New)
        m_store.add(saved);
    // What was just made is what the user wants to see next: its place in
    // the list as it is now.
    m_position = m_store.indexOf(saved);
    m_mode = Mode::Viewing;
    m_editedName.clear();
    setEditable(false);
    selectFirst();
    return true;
}

bool ProfileDialog::hasUnsavedChanges() const {
    switch (m_mode) {
    case Mode::Viewing:
        return false;
    case Mode::New:
        return fields() != newProfileFields();
    case Mode::Editing:
        for (const Profile& p : m_store.profiles())
            if (p.name == m_editedName)
                return fields() != p;
        return true;
    }
    return false;
}

void ProfileDialog::accept() {
    // OK (or Enter) after typing a profile keeps it when the user says so.
    if (hasUnsavedChanges() &&
        MessageBoxes::showQuestion(QCoreApplication::translate(
            "dlgsuchprofil", "Das Profil ist noch nicht gespeichert.\r\nJetzt speichern?",
            "rsnichtgespeichert")) == MessagePresenter::Yes &&
        !saveProfile())
        return;
    QDialog::accept();
}

void ProfileDialog::deleteProfile() {
    m_store.removeFirst(m_name->text());
    selectFirst();
}

void ProfileDialog::chooseFolder(QLineEdit* field) {
    const QString chosen = m_chooseFolder ? m_chooseFolder(this, field->text()) : QString();
    if (!chosen.isEmpty())
        field->setText(chosen);
}

void ProfileDialog::done(int result) {
    runShowingErrors([this] { m_store.save(); }, ProfileStore::saveFailed());
    // Content of the file that this run had not loaded was kept: say where.
    const QString notice = m_store.takeKeptNotice();
    if (!notice.isEmpty())
        MessageBoxes::showError(notice);
    QDialog::done(result);
}

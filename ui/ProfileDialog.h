// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The profile dialog: create, edit and delete profiles and pick the current
// one. Created once after the main window, shown modally from its "Profile"
// button; the store's mode flags and the enabled states carry over from one
// showing to the next. The profile file is written each time it closes.
class ProfileDialog : public QDialog {
    Q_OBJECT

public:
    explicit ProfileDialog(QWidget* parent = nullptr);

    // The folder chooser behind the two "..." buttons: gets the field's text
    // as preset, returns the chosen folder or an empty text when cancelled.
    // Replaceable, so that nothing modal opens where nobody can answer it.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& preset)>;
    static FolderChooser sdd_Verzeichnis;
    static QString defaultFolderChooser(QWidget* parent, const QString& preset);

    // Components, named as on the screen.
    QGroupBox* grb_profAuswahl = nullptr;
    QLabel* lab_AnzProfile = nullptr;
    QComboBox* cmb_profAuswahl = nullptr;
    QGroupBox* grb_profAktuell = nullptr;
    QLineEdit* edi_profName = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* edi_DirLinks = nullptr;
    QPushButton* bbt_suchLinks = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edi_DirRechts = nullptr;
    QPushButton* bbt_suchRechts = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* edi_RegEx = nullptr;
    QPushButton* bbt_profNeu = nullptr;
    QPushButton* bbt_Bearbeiten = nullptr;
    QPushButton* bbt_Loeschen = nullptr;
    QPushButton* bbt_profSave = nullptr;
    QFrame* pan_BotBut = nullptr;
    QPushButton* bbt_Cancel = nullptr;
    QPushButton* bbt_Back = nullptr;

public slots:
    void cmb_profAuswahlChange();
    void bbt_profNeuClick();
    void bbt_BearbeitenClick();
    void bbt_profSaveClick();
    void bbt_LoeschenClick();
    void bbt_suchLinksClick();
    void bbt_suchRechtsClick();
    void bbt_BackClick();

    // Every way out (OK, Cancel, Escape, close box) passes here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildAuswahl();
    void buildAktuell();
    void buildBottom();

    void FormShow();
    void FormClose();
    // Refills the list from the store; the number of profiles.
    int FillProfAuswahl();
    // Puts the profile at index into the fields; false when one of its folders is missing.
    bool ShowProfil(int index);
    void reportMissingFolder() const;
    void refillAndSelectFirst();
    // False, with the reason shown, when a field holds a character the
    // profile file cannot take.
    bool fieldsStorable() const;
    void enableEditable(bool on);
    void chooseFolder(QLineEdit* field);
};

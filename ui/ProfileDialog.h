// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/Profile.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ProfileStore;

// The profile dialog: create, edit and delete the store's profiles and pick
// the one to work with. Created once with the main window, shown modally
// from its "Profile" button; each showing starts with nothing being edited.
// The profile file is written each time it closes.
// The widgets keep their names ("cmb_profAuswahl", "bbt_profNeu").
class ProfileDialog : public QDialog {
    Q_OBJECT

public:
    explicit ProfileDialog(ProfileStore& store, QWidget* parent = nullptr);

    // The folder chooser behind the two "..." buttons: gets the field's text
    // as preset, returns the chosen folder or an empty text when cancelled.
    // Replaceable, so that nothing modal opens where nobody can answer it.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& preset)>;
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    // The main window's current profile: the one shown first at the next
    // showing (outside the list: the first).
    void setCurrentProfile(int index) { m_wanted = index; }
    // The current profile's position as the dialog leaves it, whatever its
    // result: that of the last profile shown while both its folders exist,
    // or of the one saved last, whichever came later; else what
    // setCurrentProfile gave. A position, not a profile: deleting or adding
    // profiles does not move it.
    int currentProfile() const { return m_position; }

    // OK and Enter: unsaved changes are saved first when the user says so.
    void accept() override;
    // Every way out (OK, Cancel, Escape, close box) passes here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Mode { Viewing, New, Editing };

    void buildChoice();
    void buildCurrent();
    void buildButtons();

    void prepareShowing();
    // Shows the store's count; the number of profiles (0 is reported).
    int fillProfileList();
    // Puts the profile at index into the fields; false, with the missing
    // folder reported, when one of its folders is missing.
    bool showProfile(int index);
    void selectFirst();
    void newProfile();
    void editProfile();
    // False when a field holds what the file cannot take or the filter is
    // of no use (reported).
    bool saveProfile();
    bool hasUnsavedChanges() const;
    void deleteProfile();
    void chooseFolder(QLineEdit* field);
    // False, with the reason shown, when a field holds a character the
    // profile file cannot take.
    bool fieldsStorable() const;
    // False, with the engine's message shown, when the filter is empty or
    // no regular expression: no file would take part.
    bool filterUsable() const;
    void setEditable(bool on);
    Profile fields() const;
    void setFields(const Profile& profile);

    ProfileStore& m_store;
    FolderChooser m_chooseFolder;
    Mode m_mode = Mode::Viewing;
    QString m_editedName; // the profile being edited, by the name it had
    int m_wanted = -1;
    int m_position = -1;

    QGroupBox* m_choiceBox = nullptr;
    QLabel* m_count = nullptr;
    QComboBox* m_list = nullptr;
    QGroupBox* m_currentBox = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_leftLabel = nullptr;
    QLineEdit* m_left = nullptr;
    QPushButton* m_chooseLeft = nullptr;
    QLabel* m_rightLabel = nullptr;
    QLineEdit* m_right = nullptr;
    QPushButton* m_chooseRight = nullptr;
    QLabel* m_filterLabel = nullptr;
    QLineEdit* m_filter = nullptr;
    QLabel* m_exclusionsLabel = nullptr;
    QPlainTextEdit* m_exclusions = nullptr; // one pattern a line
    QPushButton* m_new = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_save = nullptr;
    QFrame* m_buttons = nullptr;
};

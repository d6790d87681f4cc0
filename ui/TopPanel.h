// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The top of the main window ("pan_Oben"): the profile choice with its
// count, the file filter, the four switches, the key to the colours and the
// buttons "Neu einlesen", "Beenden", "Info" and "Profile". The widgets keep
// their names ("cmb_SelectProfil", "cb_AllowHidden", "bbt_Refresh").
class TopPanel : public QWidget {
    Q_OBJECT
public:
    // The choice box shows profileNames, the profiles the window lists.
    TopPanel(QAbstractItemModel* profileNames, QWidget* parent);

    QComboBox* profileList() const { return m_profileList; }
    void setProfileCount(const QString& text);
    void setFilter(const QString& filter);

    // The switches, all off at every start.
    bool allowNewer() const;
    bool allowReadOnly() const;
    bool allowFolderDelete() const;
    bool hidden() const;

signals:
    // The user chose an entry of the profile list (a choice made in code is silent).
    void profileChosen();
    void hiddenToggled(bool on);
    void refreshClicked();
    void quitClicked();
    void infoClicked();
    void profilesClicked();

private:
    QLabel* m_profileCount;
    QComboBox* m_profileList;
    QLineEdit* m_filter;
    QCheckBox* m_allowNewer;
    QCheckBox* m_allowReadOnly;
    QCheckBox* m_allowFolderDelete;
    QCheckBox* m_hidden;
};

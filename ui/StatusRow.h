// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

// The row under the two trees ("pan_Status"): the switch that decides what
// a copy does with the files it replaces ("cb_KeepVersions", on at every
// start), and one line that says what the last copy did ("lab_Status"),
// which no box has to be clicked away for.
class StatusRow : public QWidget {
    Q_OBJECT
public:
    explicit StatusRow(QWidget* parent);

    // Whether a copy keeps what it replaces in the trash.
    bool keepVersions() const;
    void setStatus(const QString& text);
    QString status() const;

private:
    QCheckBox* m_keepVersions;
    QLabel* m_status;
};

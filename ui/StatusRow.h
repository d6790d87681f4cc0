// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/LastRun.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

// The row under the two trees ("pan_Status"): the switch that decides what
// a copy does with the files it replaces ("cb_KeepVersions", on at every
// start), and one line that says what the last copy did ("lab_Status"),
// which no box has to be clicked away for; until a copy says something, the
// line tells how the chosen profile's last unattended run went
// ("lab_LastRun"); at its end the command that undoes the last run of the
// pair ("bbt_Undo", "Letzten Lauf rückgängig machen").
class StatusRow : public QWidget {
    Q_OBJECT
public:
    explicit StatusRow(QWidget* parent);

    // Whether a copy keeps what it replaces in the trash.
    bool keepVersions() const;
    void setStatus(const QString& text);
    QString status() const;
    // The last run of ordovin-sync for profile: when, what it did, its first
    // failure and a link to its log; nothing where it never ran.
    void showLastRun(const QString& profile);
    // Whether there is a run to undo, and which (its tooltip); an empty
    // text: none.
    void showRunToUndo(const QString& run);

signals:
    void undoClicked();

private:
    void showLines();

    QCheckBox* m_keepVersions;
    QLabel* m_status;
    QLabel* m_lastRun;
    QLabel* m_lastRunLog;
    QPushButton* m_undo;
    std::optional<LastRun> m_run;
};

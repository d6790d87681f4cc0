// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QTabWidget;

// The program information: name, version, legal notice and tools on the page
// "Programm", a short manual with the meaning of the colours on the page
// "Kurzanleitung". Created once, shown modally (exec()) from the main window.
class ProgramInfoDialog : public QDialog {
    Q_OBJECT

public:
    explicit ProgramInfoDialog(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct VersionInfo {
        QString fileVersion;
        QString legalCopyright;
    };

    // Read once, at the first showing: the values do not change in a run.
    void fillValues();
    static VersionInfo readVersionInfo();

    QWidget* buildProgramPage();
    QWidget* buildManualPage();

    QTabWidget* m_pages = nullptr;
    QWidget* m_programPage = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_copyright = nullptr;
    QLabel* m_madeWith = nullptr;
    QLabel* m_tools = nullptr;
    QLabel* m_description = nullptr;
    bool m_filled = false;
};

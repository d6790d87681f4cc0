// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The program information: name, version, legal notice and tools on the page
// "Programm", a short manual with the meaning of the colours on the page
// "Kurzanleitung". Created once, shown modally (exec()) from the main window.
class ProgramInfoDialog : public QDialog {
    Q_OBJECT

public:
    explicit ProgramInfoDialog(QWidget* parent = nullptr);

    // True once the version information has been read and the values filled.
    bool VersionInfoRead() const { return m_versionInfoRead; }
    // How often the version information was read; stays 1 after the first showing.
    int versionInfoReads() const { return m_versionInfoReads; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct VersionInfo {
        QString fileVersion;
        QString legalCopyright;
    };

    void FormCreate();
    void FormShow();
    VersionInfo readVersionInfo();

    QWidget* buildProgrammPage();
    QWidget* buildAnleitungPage();

    QFrame* Panel1 = nullptr;
    QTabWidget* pcProgInfo = nullptr;
    QWidget* tsProgramm = nullptr;
    QWidget* tsAnleitung = nullptr;
    QLabel* piImage = nullptr;
    QLabel* lbProgName = nullptr;
    QLabel* lbProgVers = nullptr;
    QLabel* lbCopyright = nullptr;
    QLabel* lbErstelltMit = nullptr;
    QLabel* lbHilfeVon1 = nullptr;
    QLabel* lbBeschreibung = nullptr;
    QPlainTextEdit* piAnleitMemo = nullptr;
    QPushButton* btn_Back = nullptr;

    bool m_versionInfoRead = false;
    int m_versionInfoReads = 0;
};

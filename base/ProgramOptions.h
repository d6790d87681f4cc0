// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The program's fixed names and message texts, and its two message boxes.
// It holds no state: the switches and the current profile are the main
// window's, the profiles the store's.
class ProgramOptions {
public:
    // Fixed names, never translated.
    static QString ProgShrtName() { return QStringLiteral("Ordovin"); }
    static QString ProgIntrName() { return QStringLiteral("Ordovin.exe"); }
    static QString ProgVersion() { return QStringLiteral(", 23.07.2022"); }
    static QString ProgErstellt();
    static QString ProgHilfeVon();
    static QString ProgKonfigDir() { return QStringLiteral("\\Roaming\\qelbix\\Ordovin"); }
    static QString ProgKonfigName() { return QStringLiteral("Ordovin.xml"); }
    static QString ProfilDatei() { return QStringLiteral("ovn_Profile.xml"); }

    // Message texts; a translation catalogue may replace them.
    static QString ProgDescript();
    static QString ErrCfgLoading();
    static QString ErrWriteProt();
    static QString ErrOldOvNew();
    static QString ErrDenyDelDir();
    static QString ErrNonCopy();
    static QString ErrNonDel();
    static QString QuestLDel();
    static QString QuestRDel();
    static QString QuestLCopy();
    static QString QuestRCopy();
    static QString QuestLDelDir();
    static QString QuestRDelDir();
    static QString ErrFehler();

    // Error box: caption ProgShrtName + " — Fehler", one OK button.
    static void ShowError(const QString& msg);
    // Yes/No box: 6 for Yes, 7 for No.
    static int ShowQuestion(const QString& msg);

    // The part of fullPath below basePath; the two are not compared.
    static QString RelativePath(const QString& fullPath, const QString& basePath);
    // The same on file-system bytes, for names that are not valid UTF-8.
    static QByteArray RelativePath(const QByteArray& fullPath, const QByteArray& basePath);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>

// Shared state and text store of the whole program: the current profile,
// the four switches, fixed names and message texts.
class ProgramOptions : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString aktLinks READ aktLinks WRITE setAktLinks)
    Q_PROPERTY(QString aktRechts READ aktRechts WRITE setAktRechts)
    Q_PROPERTY(QString aktFilter READ aktFilter WRITE setAktFilter)
    Q_PROPERTY(int aktProfil READ aktProfil WRITE setAktProfil)
    Q_PROPERTY(bool AllowDelDir READ AllowDelDir WRITE setAllowDelDir)
    Q_PROPERTY(bool AllowNewerFiles READ AllowNewerFiles WRITE setAllowNewerFiles)
    Q_PROPERTY(bool AllowOverwriteWP READ AllowOverwriteWP WRITE setAllowOverwriteWP)
    Q_PROPERTY(bool AllowHidden READ AllowHidden WRITE setAllowHidden)

public:
    explicit ProgramOptions(QObject* parent = nullptr) : QObject(parent) {}

    const QString& aktLinks() const { return m_aktLinks; }
    void setAktLinks(const QString& v) { m_aktLinks = v; }
    const QString& aktRechts() const { return m_aktRechts; }
    void setAktRechts(const QString& v) { m_aktRechts = v; }
    const QString& aktFilter() const { return m_aktFilter; }
    void setAktFilter(const QString& v) { m_aktFilter = v; }
    int aktProfil() const { return m_aktProfil; }
    void setAktProfil(int v) { m_aktProfil = v; }
    bool AllowDelDir() const { return m_allowDelDir; }
    void setAllowDelDir(bool v) { m_allowDelDir = v; }
    bool AllowNewerFiles() const { return m_allowNewerFiles; }
    void setAllowNewerFiles(bool v) { m_allowNewerFiles = v; }
    bool AllowOverwriteWP() const { return m_allowOverwriteWP; }
    void setAllowOverwriteWP(bool v) { m_allowOverwriteWP = v; }
    bool AllowHidden() const { return m_allowHidden; }
    void setAllowHidden(bool v) { m_allowHidden = v; }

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
    void ShowError(const QString& msg) const;
    // Yes/No box: 6 for Yes, 7 for No.
    int ShowQuestion(const QString& msg) const;

    // The part of fullPath below basePath; the two are not compared.
    static QString RelativePath(const QString& fullPath, const QString& basePath);
    // The same on file-system bytes, for names that are not valid UTF-8.
    static QByteArray RelativePath(const QByteArray& fullPath, const QByteArray& basePath);

private:
    QString m_aktLinks;
    QString m_aktRechts;
    QString m_aktFilter;
    int m_aktProfil = -1;
    bool m_allowDelDir = false;
    bool m_allowNewerFiles = false;
    bool m_allowOverwriteWP = false;
    bool m_allowHidden = false;
};

// The program-wide options object, owned by the main window.
extern ProgramOptions* Options;

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/OvnError.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One profile: which two folders are compared and which file names take part.
struct Profile {
    QString name;
    QString left;
    QString right;
    QString filter;

    bool operator==(const Profile&) const = default;
};

using ProfileList = QList<Profile>;

// All profiles of the run, sorted by name outside a running store operation.
// Lives beside the store: the main window reads it, the profile dialog deletes from it.
extern ProfileList ProfArr;

// The names of the profiles, in their order, for a choice list.
QStringList profileNames(const ProfileList& profiles);

// The profile store: reads ProfArr from and writes it to the profile file.
class ProfileStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ProfilErrLoad READ ProfilErrLoad)
    Q_PROPERTY(QString ProfilErrSave READ ProfilErrSave)
    Q_PROPERTY(QString ProfNotExists READ ProfNotExists)
    Q_PROPERTY(bool ProfilIsLoaded READ ProfilIsLoaded WRITE setProfilIsLoaded)
    Q_PROPERTY(QString ProfilDatei READ ProfilDatei WRITE setProfilDatei)
    Q_PROPERTY(bool profNeu READ profNeu WRITE setProfNeu)
    Q_PROPERTY(bool profChange READ profChange WRITE setProfChange)
    Q_PROPERTY(QString profoldName READ profoldName WRITE setProfoldName)
    Q_PROPERTY(QString pathNotExists READ pathNotExists)
    Q_PROPERTY(QString ErrPathSide READ ErrPathSide WRITE setErrPathSide)
    Q_PROPERTY(QString ErrWrongPath READ ErrWrongPath WRITE setErrWrongPath)

public:
    explicit ProfileStore(QObject* parent = nullptr);
    ~ProfileStore() override;

    static QString ProfilErrLoad();
    static QString ProfilErrSave();
    static QString ProfNotExists();
    static QString pathNotExists(); // format, %s is "linke" or "rechte"
    static QString ErrWrongProfil();
    static QString ErrNotNeuNotChg();
    static QString ErrUnstorableChar(); // format: %s what, %s the character
    static QString KeptCopyNote();      // format, %s the kept copy's path
    static QString NotKeptNote();       // format, %s the reason
    static QString KeptAtSaveNote();    // format, %s the kept copy's path

    // The first character of text that the profile file cannot hold so that
    // it reads back, as "U+001B"; empty when there is none. strict counts
    // every control character below U+0020 as well.
    static QString unstorableCharacter(const QString& text, bool strict = false);

    bool ProfilIsLoaded() const { return m_profilIsLoaded; }
    void setProfilIsLoaded(bool v) { m_profilIsLoaded = v; }
    const QString& ProfilDatei() const { return m_profilDatei; }
    void setProfilDatei(const QString& v);
    bool profNeu() const { return m_profNeu; }
    void setProfNeu(bool v) { m_profNeu = v; }
    bool profChange() const { return m_profChange; }
    void setProfChange(bool v) { m_profChange = v; }
    const QString& profoldName() const { return m_profoldName; }
    void setProfoldName(const QString& v) { m_profoldName = v; }
    const QString& ErrPathSide() const { return m_errPathSide; }
    void setErrPathSide(const QString& v) { m_errPathSide = v; }
    const QString& ErrWrongPath() const { return m_errWrongPath; }
    void setErrWrongPath(const QString& v) { m_errWrongPath = v; }

    // A store that only reads, for a program that must leave the settings
    // alone: an unreadable file is reported without keeping a copy beside
    // it, and save refuses.
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool v) { m_readOnly = v; }

    // Replaces ProfArr with the file's profiles. False, with ProfArr empty
    // and nothing reported, when there is no file yet (the first start) or no
    // settings folder. Throws OvnError when the file is there but cannot be
    // read, leaving ProfArr empty; its bytes are then kept beside it, and the
    // message says where.
    bool load();
    // Writes ProfArr to ProfilDatei by replacing the whole file; false (and the
    // file untouched) when there is no profile. Content of the file that was
    // neither loaded nor written in this run is kept beside it first (see
    // takeKeptNotice). Throws OvnError on failure; the file then stays as it was.
    bool save();
    // The message about a copy that the last saves kept, once; empty when none.
    QString takeKeptNotice();
    // Copies the record at index into satz; false and satz untouched when out of range.
    bool profileAt(int index, Profile& satz) const;
    // Adds (profNeu) or changes every record named profoldName (profChange wins), then sorts.
    void put(const Profile& satz);
    // Selection sort by name, compared as UTF-8 bytes.
    void sortProfiles();

private:
    OvnError unreadable(const QString& message, const QByteArray& bytes);
    void keepUnknownContent();

    QString m_profilDatei;
    // Hash of the content that may be replaced without keeping it first: the
    // bytes this run loaded, kept or wrote. Empty: none.
    QByteArray m_replaceable;
    QString m_keptNotice;
    QString m_profoldName;
    QString m_errPathSide;
    QString m_errWrongPath;
    bool m_profilIsLoaded = false;
    bool m_profNeu = false;
    bool m_profChange = false;
    bool m_readOnly = false;
};

// The program-wide profile store, owned by the main window.
extern ProfileStore* Profiles;

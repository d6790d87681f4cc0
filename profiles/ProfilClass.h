#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One profile: which two folders are compared and which file names take part.
struct TProfilSatz {
    QString profName;
    QString profLinks;
    QString profRechts;
    QString profFilter;

    bool operator==(const TProfilSatz&) const = default;
};

using TProfArr = QList<TProfilSatz>;

// All profiles of the run, sorted by name outside a running store operation.
// Lives beside the store: the main window reads it, the profile dialog deletes from it.
extern TProfArr ProfArr;

// The profile store: reads ProfArr from and writes it to the profile file.
class TProfilClass : public QObject {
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
    explicit TProfilClass(QObject* parent = nullptr);
    ~TProfilClass() override;

    static QString ProfilErrLoad();
    static QString ProfilErrSave();
    static QString ProfNotExists();
    static QString pathNotExists(); // format, %s is "linke" or "rechte"
    static QString ErrWrongProfil();
    static QString ErrNotNeuNotChg();

    bool ProfilIsLoaded() const { return m_profilIsLoaded; }
    void setProfilIsLoaded(bool v) { m_profilIsLoaded = v; }
    const QString& ProfilDatei() const { return m_profilDatei; }
    void setProfilDatei(const QString& v) { m_profilDatei = v; }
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

    // Replaces ProfArr with the file's profiles. Throws OvnError on failure,
    // leaving ProfArr empty.
    bool LoadProfilFile();
    // Writes ProfArr to ProfilDatei by replacing the whole file; false (and the
    // file untouched) when there is no profile. Throws OvnError on failure.
    bool SaveProfilFile();
    // Copies the record at index into satz; false and satz untouched when out of range.
    bool GetProfil(int index, TProfilSatz& satz) const;
    // Adds (profNeu) or changes every record named profoldName (profChange wins), then sorts.
    void PutProfil(const TProfilSatz& satz);
    // Selection sort by name, compared as UTF-8 bytes.
    void SortProfArr();

private:
    QString m_profilDatei;
    QString m_profoldName;
    QString m_errPathSide;
    QString m_errWrongPath;
    bool m_profilIsLoaded = false;
    bool m_profNeu = false;
    bool m_profChange = false;
};

// The program-wide profile store, owned by the main window.
extern TProfilClass* Profiles;

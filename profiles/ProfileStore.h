// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/OvnError.h"
#include "profiles/Profile.h"

#include <QObject>
#include <QString>
#include <optional>

class QAbstractItemModel;
class ProfileNameModel;

// The profile store: the profiles of a run, sorted by name outside a
// running store operation, and the profile file they are read from and
// written to. The profile dialog shows its list through nameModel.
class ProfileStore : public QObject {
    Q_OBJECT

public:
    explicit ProfileStore(QObject* parent = nullptr);
    ~ProfileStore() override;

    static QString loadFailed();
    static QString saveFailed();
    static QString noProfiles();
    static QString pathNotExists();   // format, %s is "linke" or "rechte"
    static QString pathNotAbsolute(); // format, %s is "linke" or "rechte"
    static QString wrongFormat();
    static QString unstorableCharacterText(); // format: %s what, %s the character
    static QString keptCopyNote();            // format, %s the kept copy's path
    static QString notKeptNote();             // format, %s the reason
    static QString keptAtSaveNote();          // format, %s the kept copy's path

    // The first character of text that the profile file cannot hold so that
    // it reads back, as "U+001B"; empty when there is none. strict counts
    // every control character below U+0020 as well.
    static QString unstorableCharacter(const QString& text, bool strict = false);

    // The profile file; empty when there is no settings folder.
    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName);
    // Whether the file has been read in this run (a first start has none).
    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }

    // A store that only reads, for a program that must leave the settings
    // alone: an unreadable file is reported without keeping a copy beside
    // it, and save refuses.
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool v) { m_readOnly = v; }

    const ProfileList& profiles() const { return m_profiles; }
    int count() const { return int(m_profiles.size()); }
    // The profile at index; nothing when index is outside the list.
    std::optional<Profile> profileAt(int index) const;
    // The position of the first profile equal to profile, -1 for none.
    int indexOf(const Profile& profile) const { return int(m_profiles.indexOf(profile)); }
    // The names in the list's order, as the list changes.
    QAbstractItemModel* nameModel() const;

    // Replaces the whole list, as it is (not sorted).
    void setProfiles(const ProfileList& profiles);
    // Adds a profile, then sorts.
    void add(const Profile& profile);
    // Replaces every profile named name (names need not be unique), then sorts.
    void replace(const QString& name, const Profile& profile);
    // Removes the first profile named name; false when there is none.
    bool removeFirst(const QString& name);
    // Selection sort by name, compared as UTF-8 bytes.
    void sortProfiles();

    // Replaces the list with the file's profiles. False, with the list empty
    // and nothing reported, when there is no file yet (the first start) or no
    // settings folder. Throws OvnError when the file is there but cannot be
    // read (also when it is nested or attributed far beyond what the store
    // writes), leaving the list empty; its bytes are then kept beside it, and
    // the message says where.
    bool load();
    // Writes the list to fileName by replacing the whole file; false (and the
    // file untouched) when there is no profile. Content of the file that was
    // neither loaded nor written in this run is kept beside it first (see
    // takeKeptNotice). Throws OvnError on failure; the file then stays as it was.
    bool save();
    // The message about a copy that the last saves kept, once; empty when none.
    QString takeKeptNotice();

private:
    OvnError unreadable(const QString& message, const QByteArray& bytes);
    void keepUnknownContent();
    template <class Change> void change(Change&& change);

    ProfileList m_profiles;
    ProfileNameModel* m_names;
    QString m_fileName;
    // Hash of the content that may be replaced without keeping it first: the
    // bytes this run loaded, kept or wrote. Empty: none.
    QByteArray m_replaceable;
    QString m_keptNotice;
    bool m_loaded = false;
    bool m_readOnly = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/Profile.h"
#include "session/SessionSettings.h"

#include <QString>
#include <optional>

// A stored profile made ready for a comparison run. The window and the
// unattended sync check and convert a profile by these same rules.
class ProfileSettings {
public:
    // A folder of a profile that is not there, or cannot be looked at.
    struct MissingFolder {
        QString side; // "linke" or "rechte", as ProfileStore::pathNotExists takes it
        QString path;
        // Why it cannot be looked at (an I/O error, no access); 0 when it is
        // not there or no folder.
        int error = 0;
        // "Der linke Pfad existiert nicht:", a line break, the path; for an
        // error, what the system says of it.
        QString message() const;
    };

    // The left folder when it is missing (also when both are), else the
    // right one when it is missing; nothing when both are folders.
    static std::optional<MissingFolder> missingFolder(const Profile& profile);
    // What a run on profile compares, with what the profile leaves out;
    // hidden: hidden files and folders take part.
    static SessionSettings settings(const Profile& profile, bool hidden);
};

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
    // A folder of a profile that cannot be compared.
    struct UnusableFolder {
        QString side; // "linke" or "rechte", as ProfileStore::pathNotExists takes it
        QString path;
        bool relative = false; // not an absolute path, else not there
        // Why it cannot be looked at (an I/O error, no access); 0 when it is
        // relative, not there or no folder.
        int error = 0;
        // "Der linke Pfad existiert nicht:" (or "… ist nicht absolut:"), a
        // line break, the path; for an error, what the system says of it.
        QString message() const;
    };

    // The left folder when it is not an absolute path, else the right one;
    // nothing when both are absolute or empty. A relative folder would be
    // taken from whatever working folder the program was started in.
    static std::optional<UnusableFolder> relativeFolder(const Profile& profile);
    // The left folder when it is relative or missing (also when both are),
    // else the right one when it is; nothing when both are folders.
    static std::optional<UnusableFolder> unusableFolder(const Profile& profile);
    // What a run on profile compares, with what the profile leaves out;
    // hidden: hidden files and folders take part.
    static SessionSettings settings(const Profile& profile, bool hidden);

    // A folder typed on a command line as the system finds it from the
    // working folder, absolute: "." and doubled or trailing separators are
    // dropped, and ".." is resolved on the disk, so that after a link it
    // leads where the system leads (not simply one name up the text).
    static QString absoluteFolder(const QString& typed);
};

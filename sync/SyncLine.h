// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"

#include <QByteArray>
#include <QString>

// One line of what a sync plans or did, with its mark: "+" a new file, ">"
// a file replacing an older one, "-" an entry moved to the trash (a
// mirror), "!" an entry refused, with its reason. A dry run lists the plan
// in tree order; a real run tells each file once it is done.
struct SyncLine {
    enum class Kind : quint8 {
        Copy,        // a file the search selected
        Conflict,    // the very same time, another size: never copied
        Special,     // a FIFO, a socket or a device: never copied
        LinkNotHeld, // a link the target's file system cannot hold: mentioned, no failure
        Unreadable,  // a folder that could not be read
        Trash,       // an entry only the target holds (a mirror)
    };
    static constexpr char New = '+';
    static constexpr char Replace = '>';
    static constexpr char Trashed = '-';
    static constexpr char Refused = '!';

    Kind kind = Kind::Copy;
    char mark = New;
    // Below its side's root (the source's, the target's for the trash and a
    // folder of the target side); a folder's ends with "/".
    QByteArray relativePath;
    QByteArray source; // a file of the source side; the folder that could not be read
    QByteArray target; // where a copy goes; the entry a mirror moves
    qint64 bytes = 0;
    bool folder = false;
    Side side = Side::Left; // of a folder that could not be read
    // For "!": why, in a word that stays the same (see failureCodeName), in
    // words, and the system's error behind it (0 when none).
    QByteArray code;
    QString reason;
    int error = 0;
    // A conflict an earlier run reported, unchanged since: told, no failure.
    bool known = false;

    bool refused() const { return mark == Refused; }
    // The line as a dry run prints it and a log file keeps it, with its break;
    // the name and the reason escaped (EscapedText).
    QByteArray text() const;
};

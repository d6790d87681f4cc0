// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FileSystem.h"

#include <QByteArray>
#include <QString>

// Keeps the bytes of a settings file that is about to be written over and
// that the program could not read (or did not write itself): beside it,
// under a name that says so ("ovn_Profile.aufbewahrt.xml", then
// "ovn_Profile.aufbewahrt-2.xml" …). An earlier kept copy is never replaced;
// one with the same bytes is used again, so repeated starts on the same
// broken file make one copy.
struct KeptCopy {
    QString path;
    bool madeNow = false; // false: an earlier copy holds these bytes

    // Throws OvnError with the reason when no copy can be made; a copy not
    // made whole is not left behind.
    static KeptCopy keepBeside(const QString& filePath, const QByteArray& bytes,
                               FileSystem& fs = FileSystem::local());
};

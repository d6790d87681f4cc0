// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncLine.h"

QByteArray SyncLine::text() const {
    QByteArray out;
    // The 3 are mark, space and line break; a refusal's reason makes it grow.
    out.reserve(relativePath.size() + 3);
    out += mark;
    out += ' ';
    out += relativePath;
    if (refused())
        out += " — " + reason.toLocal8Bit();
    out += '\n';
    return out;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/SyncLine.h"

#include "sync/EscapedText.h"

// Builds one line such as "+ a/b.txt" from the mark and the escaped path, with the reason if
// refused.
QByteArray SyncLine::text() const {
    QByteArray out;
    out.reserve(relativePath.size() + 3);
    out += mark;
    out += ' ';
    out += EscapedText::name(relativePath);
    if (refused())
        out += " — " + EscapedText::name(reason).toLocal8Bit();
    out += '\n';
    return out;
}

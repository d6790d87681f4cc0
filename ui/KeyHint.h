// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QString>

// A hint followed by the key that does the same, as the desktop names it:
// "... der Ordner auf beiden Seiten (F5)".
inline QString withKeyHint(const QString& hint, const QKeySequence& key) {
    return hint + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
           QStringLiteral(")");
}

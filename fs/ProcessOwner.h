// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

// Whom the program's own files belong to: the user it runs as, whatever
// HOME says.
namespace ProcessOwner {

// The effective user's number (0 on Windows, which has none).
quint32 user();
// That user's home folder from the user database; empty where there is none
// or it is no absolute path.
QByteArray home();

} // namespace ProcessOwner

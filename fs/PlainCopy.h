// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#ifndef Q_OS_WIN

// A plain copy of one file (or link) from one folder into another, on the
// disk before it returns: where an old version cannot be given a second
// name (no hard links, another file system), its copy is kept instead.
namespace PlainCopy {

// Copies the entry name of fromDir as the new entry toName of toDir, with
// its protection and times, and flushes it. Never replaces: EEXIST when
// toName is there. 0 or an errno value; nothing is left of a failed copy.
int copyAt(int fromDir, const QByteArray& name, int toDir, const QByteArray& toName);

} // namespace PlainCopy

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The recycle bin through the shell's file operation (FOF_ALLOWUNDO),
// asking nothing and showing nothing. Paths in Windows' form, as LongPath
// gives them.
namespace WindowsRecycleBin {

// Whether the drive of path keeps what is deleted: where it has none (a USB
// stick), the shell would delete for good.
bool availableFor(const QString& longPath);
// Moves path to the recycle bin; true when the shell reports success.
bool take(const QString& longPath);

} // namespace WindowsRecycleBin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A path (UTF-8, absolute, either separator) as Windows' wide calls take it
// past 260 characters: backslashes, "." and ".." resolved, and the "\\?\"
// prefix ("\\?\UNC\" for a share). On other systems the path as it is.
QString LongPath(const QByteArray& path);

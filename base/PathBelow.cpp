// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/PathBelow.h"

// Cuts by length alone, without comparing the two paths, so the caller must pass a fullPath that
// starts with basePath. Equal paths give an empty result.
QString pathBelow(const QString& fullPath, const QString& basePath) {
    qsizetype n = basePath.size();
#ifdef Q_OS_WIN
    const bool endsWithSep = basePath.endsWith(u'\\') || basePath.endsWith(u'/');
#else
    const bool endsWithSep = basePath.endsWith(u'/');
#endif
    // "/a" has length 2 and n becomes 3 to skip the slash, so "/a/b" gives "b"; "/a/" already has
    // 3.
    if (!endsWithSep)
        ++n;
    return fullPath.size() <= n ? QString() : fullPath.mid(n);
}

QByteArray pathBelow(const QByteArray& fullPath, const QByteArray& basePath) {
    qsizetype n = basePath.size();
#ifdef Q_OS_WIN
    const bool endsWithSep = basePath.endsWith('\\') || basePath.endsWith('/');
#else
    const bool endsWithSep = basePath.endsWith('/');
#endif
    if (!endsWithSep)
        ++n;
    return fullPath.size() <= n ? QByteArray() : fullPath.mid(n);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/LongPath.h"

#include <QDir>

// Turns a UTF-8 path into the form the system's file calls take: on Windows "C:/a/../b" becomes
// "\\?\C:\b" and "//srv/x" becomes "\\?\UNC\srv\x"; elsewhere only the encoding changes.
QString LongPath(const QByteArray& path) {
    QString p = QString::fromUtf8(path);
#ifdef Q_OS_WIN
    // With the prefix Windows takes every character literally.
    if (p.startsWith(QStringLiteral("\\\\?\\")) || p.startsWith(QStringLiteral("//?/")))
        return QDir::toNativeSeparators(p);
    p = QDir::toNativeSeparators(QDir::cleanPath(p));
    if (p.startsWith(QStringLiteral("\\\\")))
        return QStringLiteral("\\\\?\\UNC\\") + p.mid(2);
    return QStringLiteral("\\\\?\\") + p;
#else
    return p;
#endif
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The part of fullPath below basePath; the two are not compared.
QString pathBelow(const QString& fullPath, const QString& basePath);
// The same on file-system bytes, for names that are not valid UTF-8.
QByteArray pathBelow(const QByteArray& fullPath, const QByteArray& basePath);

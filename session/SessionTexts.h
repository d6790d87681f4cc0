// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the comparison has to say in words, for the window and the
// unattended run alike.
namespace SessionTexts {

// "path — reason" for a folder that could not be read (error as
// FolderStatus has it).
QString faultLine(QByteArray path, int error);
// The one message that reports the folders that could not be read, one
// line each (RowPairTree::takeUnreadableReport).
QString unreadableMessage(const QStringList& lines);
// Why a file of the very same time and another size is not copied:
// "gleiche Zeit, andere Größe".
QString conflictReason();

} // namespace SessionTexts

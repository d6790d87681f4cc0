// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with data: a new file beside it is written,
// flushed to the disk and renamed over the old one. When anything fails (a
// full disk, a file size limit, a folder that cannot be written) the old
// file stays as it was, no temporary file is left behind, and an OvnError
// "path: reason" is thrown.
void writeFileAtomically(const QString& path, const QByteArray& data);

// "path: reason", the form of every file error of the settings files.
QString fileErrorMessage(const QString& path, const QString& reason);

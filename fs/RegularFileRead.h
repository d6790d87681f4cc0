// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A settings file read whole, and only when it is a regular file of at most
// a given size: a named pipe would keep the reader waiting for ever, and a
// link to a device such as /dev/zero would fill the memory.
struct RegularFileRead {
    enum Outcome { Read, Missing, NotRegular, TooLarge, Failed };
    Outcome outcome = Failed;
    QByteArray bytes;
    QString reason; // the system's words when the file is missing or could not be read

    // Reads path (following links) without blocking on it.
    static RegularFileRead of(const QString& path, qint64 limit);
};

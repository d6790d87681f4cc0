// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Names in lines meant for people (a dry run's list, the log file, the
// messages, the progress), written as rsync writes them: a control
// character (C0 but the tab, DEL, C1) and a byte that is no part of valid
// UTF-8 become "\#" and its three octal digits ("a\#012b" for a name with a
// line break), and so does the backslash of a "\#" and three digits that
// the name holds itself. A name can then neither break a line, forge one,
// nor drive the terminal, and the escaped text still tells every name
// apart.
class EscapedText {
public:
    // A name as it is on the disk.
    static QByteArray name(const QByteArray& bytes);
    // The same for a name or path held as text (a profile's name, a folder).
    static QString name(const QString& text);
    // A message of the program's own: its line breaks stay, every other
    // control character is escaped. What it quotes was escaped by name.
    static QString message(const QString& text);
};

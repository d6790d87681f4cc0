// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The two streams of the unattended sync. Standard output carries only what
// a caller reads (the list of a dry run, the JSON document); messages, the
// summary and the progress go to standard error.
class Console {
public:
    // Bytes as they are: a file name need not be valid UTF-8. Kept until
    // enough have come together, or flushOut.
    static void out(const QByteArray& bytes);
    static void flushOut();
    // Put before every line of every message from now on ("Fotos: "), so
    // that the messages of several runs in one log can be told apart.
    static void setMessagePrefix(const QString& prefix);
    // A message of one or more lines ("\r\n" as in the window's boxes
    // becomes a plain line break), ended by a line break.
    static void message(const QString& text);
    // A message of a head line and count lines (line(i) gives each), made
    // and written a few at a time: a list of many thousands is never held
    // as one text.
    static void list(const QString& head, qsizetype count,
                     const std::function<QString(qsizetype)>& line);
    // True when standard error goes to a terminal, where progress is shown.
    static bool errorIsTerminal();
    // Replaces the progress line on the terminal; an empty text removes it.
    static void progress(const QString& text);
};

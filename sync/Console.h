// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The two streams of the unattended sync. Standard output carries only what
// a caller reads (the list of a dry run, the JSON document, the entries of
// --verbose); messages, the summary and the progress go to standard error.
// Every message has its control characters escaped (EscapedText::message).
class Console {
public:
    // Bytes as they are: a file name need not be valid UTF-8. Kept until
    // enough have come together, or flushOut.
    static void out(const QByteArray& bytes);
    // A line a person waits for (an entry done): at once where standard
    // output is a terminal, else as out.
    static void outLine(const QByteArray& line);
    static void flushOut();
    // Why standard output could not be written (a closed pipe, a full
    // disk); empty while it could.
    static QString outFailure();
    // Put before every line of every message from now on ("Fotos: "), so
    // that the messages of several runs in one log can be told apart.
    static void setMessagePrefix(const QString& prefix);
    // A message of one or more lines ("\r\n" as in the window's boxes
    // becomes a plain line break), ended by a line break.
    static void message(const QString& text);
    // True when standard error goes to a terminal, where progress is shown.
    static bool errorIsTerminal();
    // Replaces the progress line on the terminal; an empty text removes it.
    static void progress(const QString& text);

    // A message of a head line and many lines, made and written a few at a
    // time: a list of many thousands is never held as one text.
    class List {
    public:
        explicit List(const QString& head);
        ~List();
        List(const List&) = delete;
        List& operator=(const List&) = delete;
        void add(const QString& line);

    private:
        QString m_chunk;
        bool m_fresh = false; // nothing in the chunk yet, not even an empty line
    };
};

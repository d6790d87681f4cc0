// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/Console.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Buffers standard output and writes standard error at once, keeping messages and the progress
// line from running into each other. progressShown links the two: progress leaves its line without
// a line break, and message clears that line before writing. The state is shared by the whole
// program and has no lock.
bool progressShown = false;
QString messagePrefix;
QByteArray pendingOut;

// A listing of a million files in one write per line would cost a second.
constexpr qsizetype kOutChunk = 64 * 1024;

void write(FILE* to, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

// Back to the start of the line and everything after it cleared.
const QByteArray clearLine = "\r\x1b[K";

} // namespace

void Console::out(const QByteArray& bytes) {
    pendingOut += bytes;
    if (pendingOut.size() >= kOutChunk)
        flushOut();
}

// Must be called at the end of the output, as out leaves anything below 64 KiB waiting.
void Console::flushOut() {
    if (pendingOut.isEmpty())
        return;
    write(stdout, pendingOut);
    pendingOut.clear();
}

void Console::setMessagePrefix(const QString& prefix) {
    messagePrefix = prefix;
}

void Console::message(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The first line gets its prefix in front, the others through the replaced line breaks.
    if (!messagePrefix.isEmpty())
        lines = messagePrefix + lines.replace(u'\n', u'\n' + messagePrefix);
    QByteArray bytes = lines.toLocal8Bit() + '\n';
    if (progressShown) {
        bytes.prepend(clearLine);
        progressShown = false;
    }
    write(stderr, bytes);
}

void Console::list(const QString& head, qsizetype count,
                   const std::function<QString(qsizetype)>& line) {
    QString chunk = head;
    // After a chunk is sent, message has already ended the line; another break would leave an
    // empty line in the list.
    bool fresh = false; // nothing in chunk yet, not even an empty line
    for (qsizetype i = 0; i < count; ++i) {
        if (chunk.size() >= kOutChunk) {
            message(chunk);
            chunk.clear();
            fresh = true;
        }
        if (!fresh)
            chunk += u'\n';
        fresh = false;
        chunk += line(i);
    }
    message(chunk);
}

bool Console::errorIsTerminal() {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr));
#else
    return ::isatty(STDERR_FILENO);
#endif
}

void Console::progress(const QString& text) {
    // Nothing to remove, so no control characters reach a log.
    if (text.isEmpty() && !progressShown)
        return;
    write(stderr, clearLine + text.toLocal8Bit());
    progressShown = !text.isEmpty();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/Console.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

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
    if (!messagePrefix.isEmpty())
        lines = messagePrefix + lines.replace(u'\n', u'\n' + messagePrefix);
    QByteArray bytes = lines.toLocal8Bit() + '\n';
    if (progressShown) {
        bytes.prepend(clearLine);
        progressShown = false;
    }
    write(stderr, bytes);
}

bool Console::errorIsTerminal() {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr));
#else
    return ::isatty(STDERR_FILENO);
#endif
}

void Console::progress(const QString& text) {
    if (text.isEmpty() && !progressShown)
        return;
    write(stderr, clearLine + text.toLocal8Bit());
    progressShown = !text.isEmpty();
}

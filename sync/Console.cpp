// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/Console.h"

#include "sync/EscapedText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Buffers standard output and writes messages and a progress line to standard error. The variables
// here are shared by all calls: pendingOut collects output until a chunk is full or flushOut is
// called, and progressShown tells whether a progress line must be cleared before other text
// appears.
bool progressShown = false;
QString messagePrefix;
QByteArray pendingOut;
QString outError;

// A listing of a million files in one write per line would cost a second.
constexpr qsizetype kOutChunk = 64 * 1024;

// False when the stream refused the bytes.
bool write(FILE* to, const QByteArray& bytes) {
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to) == size_t(bytes.size());
    // fwrite may only fill the stream's buffer, so an error can show first in fflush. The flush
    // stands on the left so that it runs even after a short write.
    return std::fflush(to) == 0 && written;
}

bool isTerminal(FILE* stream) {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stream));
#else
    return ::isatty(::fileno(stream));
#endif
}

// Back to the start of the line and everything after it cleared.
const QByteArray clearLine = "\r\x1b[K";

void clearProgress() {
    if (!progressShown)
        return;
    write(stderr, clearLine);
    progressShown = false;
}

} // namespace

void Console::out(const QByteArray& bytes) {
    pendingOut += bytes;
    if (pendingOut.size() >= kOutChunk)
        flushOut();
}

void Console::outLine(const QByteArray& line) {
    static const bool terminal = isTerminal(stdout);
    out(line);
    if (terminal) {
        // The progress line shares the terminal: it is drawn again later.
        clearProgress();
        flushOut();
    }
}

void Console::flushOut() {
    if (pendingOut.isEmpty())
        return;
    // Cleared so that an older error is not reported as the cause; if the write sets none, EIO
    // stands in.
    errno = 0;
    // Only the first failure is kept.
    if (!write(stdout, pendingOut) && outError.isEmpty())
        outError = QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
    // Dropped after a failed write too, so the buffer does not grow without end.
    pendingOut.clear();
}

QString Console::outFailure() {
    return outError;
}

void Console::setMessagePrefix(const QString& prefix) {
    messagePrefix = EscapedText::name(prefix);
}

void Console::message(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines = EscapedText::message(lines);
    // Comes after the escaping, which leaves line breaks alone. With the prefix "Fotos: ", the
    // lines "a" and "b" become "Fotos: a" and "Fotos: b".
    if (!messagePrefix.isEmpty())
        lines = messagePrefix + lines.replace(u'\n', u'\n' + messagePrefix);
    clearProgress();
    write(stderr, lines.toLocal8Bit() + '\n');
}

bool Console::errorIsTerminal() {
    return isTerminal(stderr);
}

void Console::progress(const QString& text) {
    if (text.isEmpty()) {
        clearProgress();
        return;
    }
    write(stderr, clearLine + EscapedText::message(text).toLocal8Bit());
    progressShown = true;
}

Console::List::List(const QString& head) : m_chunk(head) {}

Console::List::~List() {
    message(m_chunk);
}

void Console::List::add(const QString& line) {
    // Checked before the line is added, so the head or a line is left for the destructor to write.
    if (m_chunk.size() >= kOutChunk) {
        message(m_chunk);
        m_chunk.clear();
        m_fresh = true;
    }
    // message ends each chunk with a line break, so the first line of a new chunk must not bring
    // another.
    if (!m_fresh)
        m_chunk += u'\n';
    m_fresh = false;
    m_chunk += line;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/EscapedText.h"

namespace {

// Turns control characters, bytes outside valid UTF-8 and ambiguous backslashes into "\#" and
// three octal digits; the byte 0x1b gives "\#033". The public functions first test whether a text
// may need this and return it unchanged if not. Otherwise escaped walks the UTF-8 bytes,
// sequenceAt finds where each character ends, and this function writes the replacements. Names
// lose their line breaks to the escaping, messages keep them.
void escapeByte(QByteArray& out, uchar c) {
    const char digits[] = {'\\', '#', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)),
                           char('0' + (c & 7))};
    out.append(digits, sizeof digits);
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isControl(char32_t c, bool keepLineBreak) {
    if (c == '\t' || (keepLineBreak && c == '\n'))
        return false;
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

// The length of the valid UTF-8 sequence at bytes[i] and its character; 0
// where none starts there (a stray byte, an overlong form, a surrogate).
qsizetype sequenceAt(QByteArrayView bytes, qsizetype i, char32_t& c) {
    const uchar b = uchar(bytes[i]);
    qsizetype n;
    char32_t least;
    if (b < 0x80) {
        c = b;
        return 1;
    } else if ((b & 0xe0) == 0xc0) {
        n = 2, least = 0x80, c = b & 0x1f;
    } else if ((b & 0xf0) == 0xe0) {
        n = 3, least = 0x800, c = b & 0x0f;
    } else if ((b & 0xf8) == 0xf0) {
        n = 4, least = 0x10000, c = b & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid, and no byte beyond the end is
    // read.
    if (i + n > bytes.size())
        return 0;
    for (qsizetype k = 1; k < n; ++k) {
        const uchar next = uchar(bytes[i + k]);
        if ((next & 0xc0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3f);
    }
    // least catches overlong forms: C0 AF decodes to 0x2f, which is below the 0x80 a two-byte form
    // must reach.
    if (c < least || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
        return 0;
    return n;
}

// Of a backslash that has to be escaped, only that one byte is replaced: a name holding "\#012"
// comes out as "\#134#012".
QByteArray escaped(QByteArrayView bytes, bool keepLineBreak) {
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t c = 0;
        const qsizetype n = sequenceAt(bytes, i, c);
        if (n == 0) {
            escapeByte(out, uchar(bytes[i]));
            // Only one byte is skipped, so a valid character right after a stray byte is still
            // found.
            ++i;
            continue;
        }
        // A C1 control takes two bytes in UTF-8 and each is written on its own: U+009B, stored as
        // C2 9B, becomes "\#302\#233".
        if (isControl(c, keepLineBreak)) {
            for (qsizetype k = 0; k < n; ++k)
                escapeByte(out, uchar(bytes[i + k]));
        } else if (c == '\\' && i + 4 < bytes.size() && bytes[i + 1] == '#' &&
                   isDecimalDigit(bytes[i + 2]) && isDecimalDigit(bytes[i + 3]) &&
                   isDecimalDigit(bytes[i + 4])) {
            // Else the name's own "\#012" would read as an escaped line break.
            escapeByte(out, '\\');
        } else {
            out.append(bytes.sliced(i, n));
        }
        i += n;
    }
    return out;
}

// Most names need nothing: valid UTF-8 without a control character or a
// backslash is handed back as it is.
bool plainBytes(QByteArrayView bytes) {
    bool beyondAscii = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        // Stricter than escaped: a tab or a lone backslash also ends the quick test, but escaped
        // then copies it unchanged.
        if (c < 0x20 || c == 0x7f || c == '\\')
            return false;
        if (c >= 0x80) {
            beyondAscii = true;
            // C2 80 to C2 9F: the C1 controls.
            if (c == 0xc2 && i + 1 < bytes.size() && uchar(bytes[i + 1]) < 0xa0)
                return false;
        }
    }
    // Pure ASCII is valid UTF-8 already, so only names with higher bytes pay for the check.
    return !beyondAscii || bytes.isValidUtf8();
}

bool plainText(const QString& text) {
    for (const QChar ch : text)
        if (ch == u'\\' || isControl(ch.unicode(), false))
            return false;
    return true;
}

} // namespace

QByteArray EscapedText::name(const QByteArray& bytes) {
    return plainBytes(bytes) ? bytes : escaped(bytes, false);
}

QString EscapedText::name(const QString& text) {
    // The text goes through UTF-8 because escaped works on bytes, so a character beyond ASCII that
    // needs escaping gives one group of digits per byte.
    return plainText(text) ? text : QString::fromUtf8(escaped(text.toUtf8(), false));
}

QString EscapedText::message(const QString& text) {
    // Tabs and line breaks do not count here; a message with no other control character is
    // returned as it is, backslashes included.
    bool any = false;
    for (const QChar ch : text)
        if (isControl(ch.unicode(), true))
            any = true;
    return any ? QString::fromUtf8(escaped(text.toUtf8(), true)) : text;
}

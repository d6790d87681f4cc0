// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/XmlShapeCheck.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <cstring>
#include <optional>

namespace {

// The position right after the next what from p on, or end.
const char* after(const char* p, const char* end, QByteArrayView what) {
    const qsizetype at = QByteArrayView(p, end - p).indexOf(what);
    return at < 0 ? end : p + at + what.size();
}

bool startsWith(const char* p, const char* end, QByteArrayView what) {
    return QByteArrayView(p, end - p).startsWith(what);
}

// A "<!" declaration from after its "<!": the position after its ">",
// across quotes, comments and instructions; internal tells whether it holds
// declarations in brackets (a document type's own).
const char* afterDeclaration(const char* p, const char* end, bool* internal) {
    int brackets = 0;
    char quote = 0;
    while (p < end) {
        const char c = *p;
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (startsWith(p, end, "<!--")) {
            p = after(p + 4, end, "-->");
            continue;
        } else if (startsWith(p, end, "<?")) {
            p = after(p + 2, end, "?>");
            continue;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == '<' && brackets > 0) {
            *internal = true;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            return p + 1;
        }
        ++p;
    }
    return end;
}

XmlShapeCheck found(XmlShapeCheck::Outcome outcome, const char* begin, const char* at) {
    XmlShapeCheck check;
    check.outcome = outcome;
    const QByteArrayView before(begin, at - begin);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    check.line = before.count('\n') + 1;
    check.column = 1;
    for (const char c : before.sliced(lineStart))
        check.column += (uchar(c) & 0xC0) != 0x80 ? 1 : 0; // the first byte of each character
    return check;
}

} // namespace

XmlShapeCheck XmlShapeCheck::of(QByteArrayView xml, int maxDepth, int maxAttributes) {
    // A document in UTF-16 or UTF-32 is looked at in UTF-8: all that counts
    // here is the ASCII of the markup.
    const std::optional<QStringConverter::Encoding> encoding =
        QStringConverter::encodingForData(xml, u'<');
    if (encoding && *encoding != QStringConverter::Utf8) {
        QStringDecoder decode(*encoding);
        const QString text = decode(xml);
        return of(text.toUtf8(), maxDepth, maxAttributes);
    }

    const char* const begin = xml.data();
    const char* const end = begin + xml.size();
    int depth = 0;
    for (const char* p = begin; p < end;) {
        p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
        if (!p)
            break;
        const char* const markup = p;
        if (startsWith(p, end, "<!--")) {
            p = after(p + 4, end, "-->");
        } else if (startsWith(p, end, "<![CDATA[")) {
            p = after(p + 9, end, "]]>");
        } else if (startsWith(p, end, "<?")) {
            p = after(p + 2, end, "?>");
        } else if (startsWith(p, end, "<!")) {
            bool internal = false;
            p = afterDeclaration(p + 2, end, &internal);
            if (internal)
                return found(OwnDeclarations, begin, markup);
        } else if (startsWith(p, end, "</")) {
            --depth;
            p = after(p + 2, end, ">");
        } else {
            if (++depth > maxDepth)
                return found(TooDeep, begin, markup);
            // Every attribute has its "=" outside the quotes; a value may
            // hold ">" and "=".
            int attributes = 0;
            char quote = 0;
            for (++p; p < end; ++p) {
                const char c = *p;
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    if (++attributes > maxAttributes)
                        return found(TooManyAttributes, begin, markup);
                } else if (c == '>' || c == '<') {
                    break; // "<": not well formed, which the parser says
                }
            }
            if (p < end && *p == '>') {
                if (p[-1] == '/')
                    --depth;
                ++p;
            }
        }
    }
    return {};
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ExclusionPatterns.h"

#include <QFile>

namespace {

// Matches a bracket expression at p against c; p points after "[". Sets
// next to the position after "]"; false when the set is not closed.
bool inSet(const char*& p, const char* end, char c, bool* matched) {
    bool negate = false;
    if (p < end && (*p == '!' || *p == '^')) {
        negate = true;
        ++p;
    }
    bool hit = false;
    bool first = true;
    // A "]" in first place, also after the negation, is a member of the set: "[]a]" holds "]" and
    // "a".
    while (p < end && (*p != ']' || first)) {
        first = false;
        char lo = *p;
        if (lo == '\\' && p + 1 < end)
            lo = *++p;
        ++p;
        char hi = lo;
        // A "-" just before the closing "]" is no range but a member, so "[a-]" takes "a" or "-".
        if (p + 1 < end && *p == '-' && p[1] != ']') {
            hi = p[1];
            if (hi == '\\' && p + 2 < end) {
                hi = p[2];
                ++p;
            }
            p += 2;
        }
        // Compared unsigned, so bytes above 0x7F sort after ASCII; a range written backwards takes
        // nothing.
        if (uchar(c) >= uchar(lo) && uchar(c) <= uchar(hi))
            hit = true;
    }
    if (p >= end)
        return false;
    ++p; // the "]"
    *matched = hit != negate;
    return true;
}

// True only when the pattern uses up the whole of s; it recurses only at a star, and the other
// characters are taken in the loop.
bool glob(const char* p, const char* pEnd, const char* s, const char* sEnd) {
    while (p < pEnd) {
        const char c = *p;
        if (c == '*') {
            const bool deep = p + 1 < pEnd && p[1] == '*';
            p += deep ? 2 : 1;
            // "**/" also stands for no folder at all.
            if (deep && p < pEnd && *p == '/' && glob(p + 1, pEnd, s, sEnd))
                return true;
            for (const char* at = s;; ++at) {
                if (glob(p, pEnd, at, sEnd))
                    return true;
                if (at == sEnd || (!deep && *at == '/'))
                    return false;
            }
        }
        if (s == sEnd)
            return false;
        if (c == '?') {
            if (*s == '/')
                return false;
            ++p;
            ++s;
            continue;
        }
        if (c == '[') {
            const char* q = p + 1;
            bool matched = false;
            // No set takes a "/", not even a negated one: the "[" is then compared as a literal
            // and fails.
            if (*s != '/' && inSet(q, pEnd, *s, &matched)) {
                if (!matched)
                    return false;
                p = q;
                ++s;
                continue;
            }
            // An open "[" stands for itself.
        }
        // A "\" at the very end of the pattern stands for itself.
        const char literal = c == '\\' && p + 1 < pEnd ? *++p : c;
        if (literal != *s)
            return false;
        ++p;
        ++s;
    }
    return s == sEnd;
}

} // namespace

ExclusionPatterns::ExclusionPatterns(const QStringList& patterns) {
    for (const QString& text : patterns) {
        QByteArray g = QFile::encodeName(text.trimmed());
        Pattern p;
        // Trailing slashes go before the test for an inner "/", so "node_modules/" still matches
        // by name at any depth, while "/build/" becomes "build", anchored and for folders only.
        while (g.endsWith('/')) {
            p.foldersOnly = true;
            g.chop(1);
        }
        if (g.startsWith('/')) {
            p.anchored = true;
            g = g.mid(1);
        }
        if (g.contains('/'))
            p.anchored = true;
        if (g.isEmpty())
            continue;
        p.glob = g;
        m_patterns.append(p);
    }
}

// Judges the entry alone, not the folders above it: "node_modules/" does not exclude the file
// "node_modules/x", so the caller must not descend into an excluded folder.
bool ExclusionPatterns::excludes(QByteArrayView relativePath, bool folder) const {
    const qsizetype slash = relativePath.lastIndexOf('/');
    // Without a "/" the index is -1, and the name is the whole path.
    const QByteArrayView name = relativePath.sliced(slash + 1);
    for (const Pattern& p : m_patterns) {
        if (p.foldersOnly && !folder)
            continue;
        const QByteArrayView subject = p.anchored ? relativePath : name;
        if (glob(p.glob.constData(), p.glob.constData() + p.glob.size(), subject.data(),
                 subject.data() + subject.size()))
            return true;
    }
    return false;
}

QStringList ExclusionPatterns::fromText(const QString& text) {
    QStringList out;
    for (const QString& line : text.split(u'\n')) {
        const QString pattern = line.trimmed();
        if (!pattern.isEmpty() && !pattern.startsWith(u'#'))
            out << pattern;
    }
    return out;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <vector>

// One shell-style pattern, matched on characters: "*" any characters but
// "/", "**" any characters, "**/" also no folder at all, "?" one character
// but "/", "[abc]" and "[!a-z]" one character of a set or not of it (never
// "/"), "\" the next character as it is; an unclosed "[" stands for itself.
//
// Names are UTF-8; a byte that is not part of a valid UTF-8 character counts
// as one character of its own, which only "?", "*" and negated sets match.
// The match follows all ways through the pattern at once, one character at a
// time: its time is at worst the subject's length times the pattern's, and
// its stack does not grow with either.
class GlobPattern {
public:
    explicit GlobPattern(const QString& pattern);

    bool matches(QByteArrayView subject) const;

private:
    // A step of the match. "**/" is read as DeepSlash, and then made three
    // steps: FolderSkip (which consumes nothing and leads past the "/" as
    // well), DeepStar and Char "/".
    enum class Kind : unsigned char { Char, AnyChar, Set, Star, DeepStar, DeepSlash, FolderSkip };
    struct Step {
        Kind kind = Kind::Char;
        bool negated = false; // Set
        char32_t c = 0;       // Char
        unsigned first = 0;   // Set: its ranges in m_ranges
        unsigned count = 0;
    };
    struct Range {
        char32_t lo, hi;
    };

    static bool isStar(Kind kind) {
        return kind == Kind::Star || kind == Kind::DeepStar || kind == Kind::DeepSlash;
    }
    void append(Kind kind, char32_t c = 0);
    // The set whose text starts after "[" at from; the position after its
    // "]", or -1 when it is not closed.
    qsizetype appendSet(const QList<uint>& text, qsizetype from);
    void expandDeepSlashes();
    bool inSet(const Step& set, char32_t c) const;

    std::vector<Step> m_steps;
    std::vector<Range> m_ranges;
    // The UTF-8 of the characters before the first wildcard and after the
    // last one: a subject without them is no match, found without stepping.
    QByteArray m_head;
    QByteArray m_tail;
};

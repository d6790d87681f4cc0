// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/GlobPattern.h"

#include <QVarLengthArray>
#include <algorithm>
#include <utility>

namespace {

// Above every Unicode character: the bytes that are not part of a valid
// UTF-8 character, one character each.
constexpr char32_t StrayByte = 0x110000;

// The character at p, which is then moved past it.
char32_t nextCharacter(const unsigned char*& p, const unsigned char* end) {
    // The caller must have p before end: this byte is read unchecked.
    const unsigned char lead = *p;
    if (lead < 0x80) {
        ++p;
        return lead;
    }
    int length = 0;
    char32_t c = 0;
    char32_t least = 0;
    // least is the smallest value that needs this length; anything below it is overlong. The bytes
    // C3 A9 give 0x03 from the lead, then (0x03 << 6) | 0x29 = 0xE9, which is above 0x80 and
    // valid.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    }
    // length stays 0 for a continuation byte or a lead of F8 and above. The length test comes
    // first, so a sequence cut off by end is not read past it.
    bool valid = length > 0 && end - p >= length;
    for (int i = 1; valid && i < length; ++i) {
        valid = (p[i] & 0xC0) == 0x80;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // Overlong forms (a "/" among them), surrogates and what lies beyond
    // Unicode are no characters either.
    if (!valid || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        // One byte is consumed, not the whole sequence, so the next byte gets its own chance: C3
        // followed by "a" gives 0x1100C3 and then a plain "a".
        ++p;
        return StrayByte + lead;
    }
    p += length;
    return c;
}

} // namespace

GlobPattern::GlobPattern(const QString& pattern) {
    const QList<uint> text = pattern.toUcs4();
    const qsizetype end = text.size();
    for (qsizetype i = 0; i < end;) {
        const char32_t c = text[i];
        if (c == u'*') {
            if (i + 1 < end && text[i + 1] == u'*') {
                i += 2;
                if (i < end && text[i] == u'/') {
                    ++i;
                    append(Kind::DeepSlash);
                } else {
                    append(Kind::DeepStar);
                }
            } else {
                ++i;
                append(Kind::Star);
            }
            continue;
        }
        if (c == u'?') {
            ++i;
            append(Kind::AnyChar);
            continue;
        }
        if (c == u'[') {
            // An unclosed set adds no step, so control falls through and "[" becomes a literal;
            // the text after it is read as ordinary pattern.
            if (const qsizetype after = appendSet(text, i + 1); after > 0) {
                i = after;
                continue;
            }
        }
        char32_t literal = c;
        // A backslash at the very end has nothing to escape and stands for itself.
        if (c == u'\\' && i + 1 < end)
            literal = text[++i];
        ++i;
        append(Kind::Char, literal);
    }

    const auto utf8Of = [this](size_t from, size_t to) {
        QString text;
        for (size_t i = from; i < to; ++i)
            text += QStringView(QChar::fromUcs4(m_steps[i].c));
        return text.toUtf8();
    };
    size_t headEnd = 0;
    while (headEnd < m_steps.size() && m_steps[headEnd].kind == Kind::Char)
        ++headEnd;
    size_t tailStart = m_steps.size();
    while (tailStart > 0 && m_steps[tailStart - 1].kind == Kind::Char)
        --tailStart;
    m_head = utf8Of(0, headEnd);
    m_tail = utf8Of(tailStart, m_steps.size());
    expandDeepSlashes();
}

void GlobPattern::expandDeepSlashes() {
    if (std::none_of(m_steps.cbegin(), m_steps.cend(),
                     [](const Step& t) { return t.kind == Kind::DeepSlash; }))
        return;
    std::vector<Step> steps;
    for (const Step& t : m_steps) {
        if (t.kind != Kind::DeepSlash) {
            steps.push_back(t);
            continue;
        }
        // These three steps must stay together and in this order, since matches() gets past them
        // by adding 3 to the position of FolderSkip.
        Step step;
        step.kind = Kind::FolderSkip;
        steps.push_back(step);
        step.kind = Kind::DeepStar;
        steps.push_back(step);
        step.kind = Kind::Char;
        step.c = u'/';
        steps.push_back(step);
    }
    m_steps = std::move(steps);
}

// Stars side by side are one: "**" beside "*", "**" or "**/" matches what
// "**" matches, "*" beside "*" what "*" does, and "**/" beside "**/" what
// "**/" does. So a pattern of any number of stars is one step.
void GlobPattern::append(Kind kind, char32_t c) {
    while (isStar(kind) && !m_steps.empty() && isStar(m_steps.back().kind)) {
        const Kind last = m_steps.back().kind;
        if (last != kind && last != Kind::DeepStar && kind != Kind::DeepStar)
            break; // "*" beside "**/"
        if (last != kind)
            kind = Kind::DeepStar;
        m_steps.pop_back();
    }
    Step step;
    step.kind = kind;
    step.c = c;
    m_steps.push_back(step);
}

qsizetype GlobPattern::appendSet(const QList<uint>& text, qsizetype from) {
    const qsizetype end = text.size();
    Step set;
    set.kind = Kind::Set;
    // The ranges of all sets share m_ranges; a set owns the count entries starting at first.
    set.first = unsigned(m_ranges.size());
    qsizetype p = from;
    if (p < end && (text[p] == u'!' || text[p] == u'^')) {
        set.negated = true;
        ++p;
    }
    // A "]" right at the start is one of the set.
    for (bool first = true; p < end && (text[p] != u']' || first); first = false) {
        char32_t lo = text[p];
        if (lo == u'\\' && p + 1 < end)
            lo = text[++p];
        ++p;
        char32_t hi = lo;
        // A "-" just before the closing "]" makes no range and is read as a member in the next
        // round, so "[a-]" holds "a" and "-".
        if (p + 1 < end && text[p] == u'-' && text[p + 1] != u']') {
            hi = text[p + 1];
            if (hi == u'\\' && p + 2 < end) {
                hi = text[p + 2];
                // Skips the backslash of an escaped upper bound, in addition to the two places
                // below.
                ++p;
            }
            p += 2;
        }
        m_ranges.push_back({lo, hi});
    }
    if (p >= end) {
        // Drops the ranges gathered so far; the step itself is not yet in m_steps, so a failed
        // attempt leaves nothing behind.
        m_ranges.resize(set.first);
        return -1;
    }
    set.count = unsigned(m_ranges.size()) - set.first;
    m_steps.push_back(set);
    return p + 1;
}

bool GlobPattern::inSet(const Step& set, char32_t c) const {
    bool hit = false;
    for (unsigned i = set.first; i < set.first + set.count && !hit; ++i)
        hit = c >= m_ranges[i].lo && c <= m_ranges[i].hi;
    // For "[!a-c]", "b" is a hit and is refused, while "x" is no hit and is accepted. The "/" is
    // ruled out by the caller.
    return hit != set.negated;
}

// For "*.c" and "a.c" the states start as 0 and 1, stay so after "a", become 0, 1 and 2 after ".",
// and "c" leads from 2 to 3, which is done.
bool GlobPattern::matches(QByteArrayView subject) const {
    // Necessary but not enough, as head and tail may overlap: "aba" passes both tests for "ab*ba"
    // and is refused by the steps.
    if (!subject.startsWith(m_head) || !subject.endsWith(m_tail))
        return false;
    // A state is the position of the next step to match; the last one, past
    // all steps, is the whole pattern matched. All states reachable after
    // the characters so far are followed together, each once.
    const unsigned done = unsigned(m_steps.size());
    using States = QVarLengthArray<unsigned, 32>;
    // stamp[s] holds the generation in which s was last reached, so raising the generation forgets
    // all marks without clearing the array.
    States stamp(qsizetype(done) + 1, 0u);
    States lists[2];
    States* now = &lists[0];
    States* next = &lists[1];
    States pending;
    unsigned generation = 1;
    // A star may match nothing: the state after it is reached at once too.
    const auto reach = [&](States& states, unsigned from) {
        pending.append(from);
        while (!pending.isEmpty()) {
            const unsigned s = pending.back();
            pending.removeLast();
            if (stamp[s] == generation)
                continue;
            stamp[s] = generation;
            // The state done has no step behind it; it is treated as a Char so that m_steps is not
            // read past its end.
            const Kind kind = s < done ? m_steps[s].kind : Kind::Char;
            if (kind == Kind::FolderSkip) {
                pending.append(s + 3);
                pending.append(s + 1);
                continue;
            }
            states.append(s);
            if (kind == Kind::Star || kind == Kind::DeepStar)
                pending.append(s + 1);
        }
    };
    reach(*now, 0);

    const auto* p = reinterpret_cast<const unsigned char*>(subject.data());
    const auto* const end = p + subject.size();
    while (p < end) {
        if (now->isEmpty())
            return false;
        const char32_t c = nextCharacter(p, end);
        // Must come before any reach() into next, or states marked for the previous character
        // would be taken as already listed.
        ++generation;
        next->clear();
        for (const unsigned s : std::as_const(*now)) {
            // The pattern was used up before this character, so this way fails: the whole subject
            // has to match.
            if (s == done)
                continue;
            const Step& t = m_steps[s];
            switch (t.kind) {
            case Kind::Char:
                if (c == t.c)
                    reach(*next, s + 1);
                break;
            case Kind::AnyChar:
                if (c != u'/')
                    reach(*next, s + 1);
                break;
            case Kind::Set:
                if (c != u'/' && inSet(t, c))
                    reach(*next, s + 1);
                break;
            case Kind::Star:
                // The star stays at its own position, and reach() adds the step after it again, so
                // it can end after any character.
                if (c != u'/')
                    reach(*next, s);
                break;
            case Kind::DeepStar:
                reach(*next, s);
                break;
            case Kind::DeepSlash:
            case Kind::FolderSkip:
                break; // never a state: expanded, or consumes nothing
            }
        }
        std::swap(now, next);
    }
    // True only if done was reached after the last character. For an empty subject the first
    // reach() decides, so "*" matches it.
    return stamp[done] == generation;
}

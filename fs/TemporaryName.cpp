// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/TemporaryName.h"

#include <QRandomGenerator>
#include <cstring>

namespace {

// Makes and recognises the names of temporary copies. make() draws 64 random bits and writes them
// and their checkOf() as two runs of 16 digits; matches() reads both runs back, works out the
// check again and accepts the name only when they agree. A change to checkOf() or to the digits
// would leave names made earlier unrecognised.
constexpr size_t kHalf = TemporaryName::TokenLength / 2;
constexpr char kDigits[] = "0123456789abcdef";

// splitmix64's finaliser: every bit of the random half moves about half of
// the check's bits.
quint64 checkOf(quint64 random) {
    quint64 z = random ^ 0x4f72646f76696e21ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

bool parseHex(const char* text, quint64* value) {
    quint64 v = 0;
    for (size_t i = 0; i < kHalf; ++i) {
        const char* digit = std::strchr(kDigits, text[i]);
        // strchr also finds the zero that ends kDigits, so a zero byte needs its own test. Capital
        // letters are refused.
        if (text[i] == 0 || !digit)
            return false;
        v = v << 4 | quint64(digit - kDigits);
    }
    *value = v;
    return true;
}

void appendHex(QByteArray& out, quint64 value) {
    // Highest digit first, leading zeros kept: always 16 digits, as parseHex() expects.
    for (int shift = 60; shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xf];
}

} // namespace

bool TemporaryName::matches(const char* name, size_t length) {
    // "." + at least one byte of the target's name + the mark + the token.
    if (length < 2 + MarkLength + TokenLength || name[0] != '.')
        return false;
    const char* token = name + length - TokenLength;
    if (std::memcmp(token - MarkLength, Mark, MarkLength) != 0)
        return false;
    quint64 random = 0;
    quint64 check = 0;
    return parseHex(token, &random) && parseHex(token + kHalf, &check) && checkOf(random) == check;
}

bool TemporaryName::matches(const char* name) {
    return name[0] == '.' && matches(name, std::strlen(name));
}

QByteArray TemporaryName::make(const QByteArray& targetName) {
    const quint64 random = QRandomGenerator::system()->generate64();
    QByteArray out;
    out.reserve(1 + MaxBase + qsizetype(MarkLength + TokenLength));
    out += '.';
    // Cut to 213 bytes, so the whole name has at most 1 + 213 + 9 + 32 = 255.
    out += targetName.left(MaxBase);
    out += Mark;
    appendHex(out, random);
    appendHex(out, checkOf(random));
    return out;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The name key of a file or folder name: ASCII A-Z lowered, every other byte
// (UTF-8 included) kept as it is. Names are matched and ordered by their keys;
// this is the one place that says which bytes fold.
namespace namekey {

constexpr unsigned char foldByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The same fold for eight bytes at once: 0x20 in each byte that is an ASCII
// capital, 0 elsewhere, so that or-ing it in folds the word.
constexpr quint64 capitalsOf(quint64 bytes) {
    constexpr quint64 Ones = 0x0101010101010101ULL;
    constexpr quint64 High = 0x8080808080808080ULL;
    const quint64 seven = bytes & ~High;
    const quint64 atLeastA = seven + (0x80 - 'A') * Ones;
    const quint64 aboveZ = seven + (0x80 - 'Z' - 1) * Ones;
    return (atLeastA & ~aboveZ & ~bytes & High) >> 2;
}

namespace detail {
// Both folds agree on every byte, in every lane of the word.
constexpr bool foldsAgree() {
    for (unsigned v = 0; v < 256; ++v) {
        for (unsigned lane = 0; lane < 8; ++lane) {
            // The neighbours take the byte's value too, so carries between
            // lanes would show.
            quint64 word = 0;
            for (unsigned k = 0; k < 8; ++k)
                word |= quint64(k == lane ? v : 255 - v) << (8 * k);
            const quint64 folded = word | capitalsOf(word);
            for (unsigned k = 0; k < 8; ++k) {
                const auto byte = static_cast<unsigned char>(word >> (8 * k));
                if (static_cast<unsigned char>(folded >> (8 * k)) != foldByte(byte))
                    return false;
            }
        }
    }
    return true;
}
static_assert(foldsAgree());
} // namespace detail

} // namespace namekey

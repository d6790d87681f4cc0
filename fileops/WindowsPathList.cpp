// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/WindowsPathList.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the UTF-8 sequence that starts with lead, 0 when it cannot lead.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Decodes the character at text[i] and moves i past it; an invalid sequence
// gives U+FFFD for its first byte, as MultiByteToWideChar does.
char32_t nextChar(const std::string& text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = sequenceLength(lead);
    if (length == 1) {
        ++i;
        return lead;
    }
    if (length == 0 || i + size_t(length) > text.size()) {
        ++i;
        return kReplacement;
    }
    char32_t c = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are invalid.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++i;
        return kReplacement;
    }
    i += size_t(length);
    return c;
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(char16_t(c));
        return;
    }
    c -= 0x10000;
    out.push_back(char16_t(0xD800 + (c >> 10)));
    out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
}

} // namespace

std::u16string windowsPathList(const std::vector<std::string>& paths, size_t count) {
    std::u16string list;
    for (size_t n = 0; n < count; ++n) {
        const std::string& path = paths.at(n);
        for (size_t i = 0; i < path.size();) {
            const char32_t c = nextChar(path, i);
            appendUtf16(list, c == U'/' ? U'\\' : c);
        }
        list.push_back(u'\0');
    }
    list.push_back(u'\0');
    return list;
}

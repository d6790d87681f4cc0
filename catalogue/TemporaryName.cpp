// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/TemporaryName.h"

#include <cstring>

namespace {

bool isRandomChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool TemporaryName::matches(const char* name, size_t length) {
    // "." + at least one byte of the target's name + ".ovn-" + six random.
    if (length < 2 + MarkLength + RandomLength || name[0] != '.')
        return false;
    // The length is at least 2 + 5 + 6 = 13 here, so the mark starts at name + 2 or later and both
    // looks stay inside the name.
    const char* tail = name + length - RandomLength;
    if (std::memcmp(tail - MarkLength, Mark, MarkLength) != 0)
        return false;
    for (size_t i = 0; i < RandomLength; ++i)
        if (!isRandomChar(tail[i]))
            return false;
    return true;
}

bool TemporaryName::matches(const char* name) {
    // The dot is tested first, which spares other names the strlen; an empty name fails on its
    // zero.
    return name[0] == '.' && matches(name, std::strlen(name));
}

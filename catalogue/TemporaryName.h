// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <cstddef>

// The names of Ordovin's own temporary copies: ".<name>.ovn-XXXXXX" beside
// their target, six random letters or digits at the end. The scan never
// lists them, the copy makes and clears them.
namespace TemporaryName {

inline constexpr char Mark[] = ".ovn-";
inline constexpr size_t MarkLength = sizeof Mark - 1;
inline constexpr size_t RandomLength = 6; // mkostemp's XXXXXX

// True for a name of that form (a name in a folder, not a path).
bool matches(const char* name, size_t length);
bool matches(const char* name);

} // namespace TemporaryName

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <cstddef>

// The names of Ordovin's own temporary copies, where a file system cannot
// hold a copy without a name: ".<name>.ovn-tmp-" and 32 hexadecimal digits,
// 16 of them random and 16 a check of the random ones. A user's file does not
// carry a valid check by chance, so only such names are ever taken for
// Ordovin's own; every other name, however similar, is a file like any other.
// The scan never lists them, the copy makes and clears them.
namespace TemporaryName {

inline constexpr char Mark[] = ".ovn-tmp-";
inline constexpr size_t MarkLength = sizeof Mark - 1;
inline constexpr size_t TokenLength = 32;
// The longest part of the target's name that goes into the temporary's.
inline constexpr qsizetype MaxBase = 255 - 1 - qsizetype(MarkLength) - qsizetype(TokenLength);

// True for a name of that form with a valid check (a name in a folder, not a path).
bool matches(const char* name, size_t length);
bool matches(const char* name);

// A new temporary's name for the target named targetName (a bare name).
QByteArray make(const QByteArray& targetName);

} // namespace TemporaryName

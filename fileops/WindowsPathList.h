// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Windows shell's list of paths, built with plain types only, so that it
// is checked on Linux too and compiles with the recycle bin's shell call.

#include <string>
#include <vector>

// The first count paths (UTF-8) as the shell takes them: UTF-16, each with
// every '/' turned into '\', followed by one NUL, and one more NUL after the
// last. Throws std::out_of_range when paths holds fewer than count.
std::u16string windowsPathList(const std::vector<std::string>& paths, size_t count);

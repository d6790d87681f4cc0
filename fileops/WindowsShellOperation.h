// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Windows shell's file operation, with plain types only, so that it can
// be checked by a cross compiler without the rest of the program.

#include <string>
#include <vector>

namespace winshell {

// Paths are UTF-8. Each call hands the shell one operation and returns true
// exactly when the shell reports success; the shell shows its own progress
// window and error messages.
bool deleteDir(const std::string& path);
bool deleteFiles(const std::vector<std::string>& paths);

} // namespace winshell

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// Reads the program's own options before any window or display is needed:
// "--help" and "--version" print and end the program, "--lang" chooses the
// language, an unknown option ends it with a message. Returns the exit code
// when the program is to end here, nothing when it is to start.
std::optional<int> handleCommandLine(int argc, char** argv);

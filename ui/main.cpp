// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/ProcessSetup.h"
#include "ui/CommandLine.h"
#include "ui/DisplayCheck.h"
#include "ui/OvnApplication.h"
#include "ui/Startup.h"

#include <optional>

// Handles the command line first, and may exit there before any application object exists.
// Otherwise the display check lives just until OvnApplication has been constructed, and
// runOrdovin() supplies the exit code.
int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = handleCommandLine(argc, argv))
        return *exitCode;
    setUpProcessForCopies();
    std::optional<DisplayCheck> display(std::in_place);
    OvnApplication app(argc, argv);
    display.reset();
    return runOrdovin(app);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/CommandLine.h"
#include "app/ui/OvnApplication.h"
#include "app/ui/Startup.h"
#include "shellops/ProcessSetup.h"

// Command-line requests come first: a returned exit code ends the process before
// SetUpProcessForCopies runs or an OvnApplication exists.
int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = handleCommandLine(argc, argv))
        return *exitCode;
    SetUpProcessForCopies();
    OvnApplication app(argc, argv);
    return runOrdovin(app);
}

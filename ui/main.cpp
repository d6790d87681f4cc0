// SPDX-License-Identifier: GPL-3.0-or-later
#include "shellops/ProcessSetup.h"
#include "ui/CommandLine.h"
#include "ui/OvnApplication.h"
#include "ui/Startup.h"

int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = handleCommandLine(argc, argv))
        return *exitCode;
    SetUpProcessForCopies();
    OvnApplication app(argc, argv);
    return runOrdovin(app);
}

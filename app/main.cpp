/*
 * Lets the command line answer first: an exit code from it ends the program before OvnApplication
 * is built.
 */
#include "app/CommandLine.h"
#include "app/OvnApplication.h"
#include "app/ProcessSetup.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = handleCommandLine(argc, argv))
        return *exitCode;
    SetUpProcessForCopies();
    OvnApplication app(argc, argv);
    return runOrdovin(app);
}

#include "app/OvnApplication.h"
#include "app/ProcessSetup.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
    SetUpProcessForCopies();
    OvnApplication app(argc, argv);
    return runOrdovin(app);
}

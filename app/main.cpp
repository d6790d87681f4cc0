#include "app/OvnApplication.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
    OvnApplication app(argc, argv);
    return runOrdovin(app);
}

#include "app/Startup.h"

#include "app/ovnmainfrm.h"

#include <QApplication>

int runOrdovin(QApplication& app) {
    TovnMain ovnMain;
    ovnMain.show();
    app.exec();
    return 0;
}

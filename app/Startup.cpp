#include "app/Startup.h"

#include "app/LanguageLoader.h"
#include "app/OvnIcons.h"
#include "app/QtMessagePresenter.h"
#include "app/SingleInstance.h"
#include "app/ovnmainfrm.h"

#include <QApplication>

int runOrdovin(QApplication& app) {
    installTranslation(app, QCoreApplication::arguments());
    QApplication::setApplicationName(QStringLiteral("Ordovin"));
    // Lets the desktop tie the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.qelbix.Ordovin"));

    SingleInstance channel(QStringLiteral("OVNServer"));
    if (channel.InstanceRunning(QStringLiteral("Nur einmal starten möglich!")))
        return 0;

    // ORDOVIN_MESSAGES=stderr sends the boxes to stderr instead, for headless runs.
    QtMessagePresenter boxes;
    if (qEnvironmentVariable("ORDOVIN_MESSAGES") != QStringLiteral("stderr"))
        setMessagePresenter(&boxes);
    QApplication::setWindowIcon(OvnIcons::appIcon());
    {
        TovnMain ovnMain(&channel);
        ovnMain.show();
        app.exec();
    }
    setMessagePresenter(nullptr);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Startup.h"

#include "base/LanguageLoader.h"
#include "ui/Icons.h"
#include "ui/MainWindow.h"
#include "ui/QtMessagePresenter.h"
#include "ui/SingleInstance.h"

#include <QApplication>

int runOrdovin(QApplication& app) {
    installTranslation(app, QCoreApplication::arguments());
    QApplication::setApplicationName(QStringLiteral("Ordovin"));
    // Lets the desktop tie the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.qelbix.Ordovin"));

    SingleInstance channel(QStringLiteral("OVNServer"));
    if (channel.instanceRunning(QStringLiteral("Nur einmal starten möglich!")))
        return 0;

    // ORDOVIN_MESSAGES=stderr sends the boxes to stderr instead, for headless runs.
    QtMessagePresenter boxes;
    if (qEnvironmentVariable("ORDOVIN_MESSAGES") != QStringLiteral("stderr"))
        setMessagePresenter(&boxes);
    QApplication::setWindowIcon(OvnIcons::appIcon());
    {
        MainWindow ovnMain(&channel);
        ovnMain.show();
        app.exec();
    }
    setMessagePresenter(nullptr);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// ordovin-sync: a stored profile searched and copied without a window, for
// backups run by cron or a systemd timer.
#include "base/LanguageLoader.h"
#include "fileops/ProcessSetup.h"
#include "sync/Console.h"
#include "sync/SyncCommand.h"
#include "sync/SyncCommandLine.h"

#include <QCoreApplication>
#include <csignal>

int main(int argc, char** argv) {
    setUpProcessForCopies();
#ifndef Q_OS_WIN
    // A reader that went away (a pipe into head, a closed log reader) is a
    // failed write, told and counted, not the end of a backup half-way.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ordovin-sync"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORDOVIN_VERSION));
    installTranslation(app, QCoreApplication::arguments());
    const std::variant<SyncOptions, int> parsed =
        SyncCommandLine::parse(QCoreApplication::arguments());
    const int exitCode = std::get_if<int>(&parsed)
                             ? *std::get_if<int>(&parsed)
                             : SyncCommand(std::get<SyncOptions>(parsed)).run();
    Console::flushOut();
    return exitCode;
}

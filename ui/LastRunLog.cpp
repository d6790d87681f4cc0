// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LastRunLog.h"

#include "base/MessageBoxes.h"
#include "base/ProgramInfo.h"
#include "profiles/LastRunText.h"
#include "ui/FailureListDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <QWidget>

// Picks one of two sources for a run: a named log file wins and goes to the desktop's handler,
// otherwise the invocation ID selects the journal entries, and with neither nothing happens. The
// journal path returns at once; the process delivers its result later through one of two handlers,
// each of which releases it.
void LastRunLog::show(QWidget* parent, const LastRun& run) {
    if (!run.logFile.isEmpty()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(run.logFile));
        return;
    }
    if (run.invocation.isEmpty())
        return;
    // Read while the window goes on; the list opens once journalctl is done.
    auto* journal = new QProcess(parent);
    // The parent as context drops the handler if the window is destroyed first; run is copied
    // because the caller's reference may be gone by then.
    QObject::connect(journal, &QProcess::finished, parent, [parent, journal, run] {
        journal->deleteLater();
        QStringList lines =
            QString::fromUtf8(journal->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // Without any output the list gets what journalctl wrote to stderr, as one entry.
        if (lines.isEmpty())
            lines << QString::fromLocal8Bit(journal->readAllStandardError()).trimmed();
        auto* box = new FailureListDialog(
            parent, ProgramInfo::name(), LastRunText::headline(run),
            QCoreApplication::translate("tovnmain", "Meldungen des Laufs:", "LastRunLog.Lead"),
            lines);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
    QObject::connect(journal, &QProcess::errorOccurred, parent,
                     [journal, run](QProcess::ProcessError e) {
                         // After other errors, such as a crash, finished still arrives and frees
                         // the process; a failed start never emits it.
                         if (e != QProcess::FailedToStart)
                             return;
                         journal->deleteLater();
                         MessageBoxes::showError(LastRunText::headline(run) +
                                                 QStringLiteral("\r\n") + journal->errorString());
                     });
    journal->start(QStringLiteral("journalctl"),
                   {QStringLiteral("--user"), QStringLiteral("--no-pager"), QStringLiteral("-o"),
                    QStringLiteral("cat"),
                    QStringLiteral("_SYSTEMD_INVOCATION_ID=") + run.invocation});
}

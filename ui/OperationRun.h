// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/OperationProgress.h"
#include "ui/OperationProgressDialog.h"

#include <QObject>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QWidget;

// A copy or a move to the trash on a thread of its own, watched from the
// window's thread by a OperationProgressDialog: what the operation tells its
// progress arrives there queued (the latest state only, however often it is
// told), Cancel reaches the operation at once, and the failures are listed
// once the operation has ended. The window goes on handling its events.
class OperationRun : public QObject {
    Q_OBJECT
public:
    OperationRun(QWidget* window, OperationProgressDialog::Operation operation,
                 QObject* parent = nullptr);
    // Waits for an operation still running.
    ~OperationRun() override;

    // The progress to hand the operation; called on its thread.
    OperationProgress& progress();
    // Where the operation writes down its changes (the run's journal), set
    // before start; none by default.
    void setChangeLog(ChangeLog* log);
    // Runs work on the thread; work hands progress() to the operation.
    void start(std::function<void()> work);

    // What the operation told of its entries, once it has ended: how many it
    // was to handle, how many of them it took on, how many failed.
    struct Tally {
        int planned = 0;
        int attempted = 0;
        int failed = 0;
        bool cancelled = false;
        int done() const { return qMax(0, attempted - failed); }
    };
    Tally tally() const;

signals:
    // The operation has ended and its failures have been listed; an error
    // it raised is handed over (null when none).
    void finished(std::exception_ptr error);

private:
    class Relay;

    void deliver();
    void end();

    OperationProgressDialog m_dialog;
    std::unique_ptr<Relay> m_relay;
    std::thread m_thread;
    std::exception_ptr m_error;
};

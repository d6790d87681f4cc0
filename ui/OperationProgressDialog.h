// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/OperationProgress.h"
#include "fileops/TransferRate.h"

#include <QElapsedTimer>
#include <QPointer>
#include <functional>

class QProgressBar;
class QProgressDialog;
class QWidget;

// The windows' side of a running copy or trash operation: a progress box
// that appears when the work takes more than a moment, with the speed of a
// copy and the time it will still take, a Cancel that stops after the
// current file, and at the end one message listing every file that failed.
// Handed to the operation it watches, or told on the window's thread what
// an operation on another thread tells (OperationRun); it handles no events
// itself.
class OperationProgressDialog : public OperationProgress {
public:
    enum Operation { Copy, Trash, Undo };

    OperationProgressDialog(QWidget* parent, Operation operation);
    ~OperationProgressDialog() override;

    void begin(int files, qint64 bytes) override;
    bool step(int filesDone, qint64 bytesDone, const QByteArray& current) override;
    void finished(const OperationFailures& failures, bool cancelled) override;
    // Called as soon as Cancel is clicked, besides the next step's answer.
    void setOnCancel(std::function<void()> onCancel) { m_onCancel = std::move(onCancel); }

    // How long the work may run before the box appears.
    static constexpr int ShowAfterMs = 600;
    // How often the shown box is updated. Every file would cost more than
    // copying a small one.
    static constexpr int UpdateEveryMs = 50;
    // Below this size on average a copy's speed is told in files a second.
    static constexpr qint64 SmallFileBytes = 1'000'000;

private:
    void show();
    void update(int filesDone, qint64 bytesDone, const QByteArray& current);
    QString rateText(int filesDone, qint64 bytesDone);

    QWidget* m_parent;
    Operation m_operation;
    QPointer<QProgressDialog> m_dialog;
    QProgressBar* m_bar = nullptr; // the dialog's
    std::function<void()> m_onCancel;
    QElapsedTimer m_clock;
    TransferRate m_rate;
    TransferRate m_fileRate; // the same over the files done
    qint64 m_nextUpdateMs = 0;
    int m_files = 0;
    qint64 m_bytes = 0;
    bool m_cancelled = false;
};

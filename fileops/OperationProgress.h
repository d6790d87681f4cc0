// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/OperationFailure.h"

class ChangeLog;

#include <QByteArray>
#include <QtGlobal>

// Watches a running copy or trash operation. The windows show a progress box
// and the closing list of failures through it; the operations themselves stay
// free of widgets. Every call comes on the caller's thread.
class OperationProgress {
public:
    virtual ~OperationProgress() = default;

    // Before the first file: how many files and bytes the operation will handle.
    virtual void begin(int files, qint64 bytes) = 0;
    // Before each file (current = the path it works on) and, for large files,
    // now and then while it runs. Returning false cancels: the file under way
    // is finished, no further file is started.
    virtual bool step(int filesDone, qint64 bytesDone, const QByteArray& current) = 0;
    // Once at the end, also when nothing failed or after a cancel.
    virtual void finished(const OperationFailures& failures, bool cancelled) = 0;
    // Where the operation writes down each change before it makes it (the
    // run's journal), asked once before the first; none by default.
    virtual ChangeLog* changeLog() { return nullptr; }
};

// For callers without a window: shows no progress and prints each failure
// to stderr.
OperationProgress& stderrOperationProgress();

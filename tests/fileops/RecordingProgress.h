// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/OperationProgress.h"

#include <QList>
#include <functional>

// Stands in for the progress window: records every call, runs beforeStep and
// cancels at the step before file cancelBefore (never when negative).
class RecordingProgress : public OperationProgress {
public:
    struct Step {
        int filesDone;
        qint64 bytesDone;
        QByteArray current;
    };

    void begin(int files, qint64 bytes) override {
        ++begins;
        beginFiles = files;
        beginBytes = bytes;
    }
    // The step is recorded before the hook runs, so a hook can read the current call as
    // steps.last(). The answer comes after the hook: with cancelBefore = 1 the step that reports
    // one finished file returns false, and the second file is not to start.
    bool step(int filesDone, qint64 bytesDone, const QByteArray& current) override {
        steps.append({filesDone, bytesDone, current});
        if (beforeStep)
            beforeStep(filesDone);
        return filesDone != cancelBefore;
    }
    void finished(const OperationFailures& f, bool c) override {
        ++finishes;
        failures = f;
        cancelled = c;
    }

    // Paths in the order the failures were reported; tests compare the whole list, so order
    // counts.
    QList<QByteArray> failedPaths() const {
        QList<QByteArray> out;
        for (const OperationFailure& f : failures)
            out << f.path;
        return out;
    }

    std::function<void(int filesDone)> beforeStep;
    int cancelBefore = -1;
    int begins = 0;
    // The start value -1 tells a begin() that never came from one that announced 0 files.
    int beginFiles = -1;
    qint64 beginBytes = -1;
    QList<Step> steps;
    int finishes = 0;
    OperationFailures failures;
    bool cancelled = false;
};

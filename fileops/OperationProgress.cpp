// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/OperationProgress.h"

#include <cstdio>

namespace {

class StderrProgress final : public OperationProgress {
public:
    void begin(int, qint64) override {}
    bool step(int, qint64, const QByteArray&) override { return true; }
    void finished(const OperationFailures& failures, bool cancelled) override {
        // Paths go out as the bytes they are: a name need not be valid UTF-8.
        for (const OperationFailure& f : failures) {
            std::fputs("Ordovin: ", stderr);
            std::fwrite(f.path.constData(), 1, size_t(f.path.size()), stderr);
            std::fprintf(stderr, ": %s\n", qUtf8Printable(f.reason));
        }
        if (cancelled)
            std::fputs("Ordovin: abgebrochen\n", stderr);
    }
};

} // namespace

OperationProgress& stderrOperationProgress() {
    static StderrProgress progress;
    return progress;
}

#pragma once

#include "shellops/ShellFailure.h"

#include <QByteArray>
#include <functional>
#include <vector>

// Copies one file so that the target is either the old file or the complete
// copy, never a fragment: the data goes to a hidden temporary file beside the
// target, which gets the source's permission bits and exact times and is then
// renamed over the target. Missing folders of the target are created; a target
// that is a folder is refused.
class AtomicFileCopier {
public:
    // Called now and then with the bytes of the current file copied so far.
    using Tick = std::function<void(qint64 bytesOfFile)>;

    explicit AtomicFileCopier(Tick tick = {}) : m_tick(std::move(tick)) {}

    // Whether each copy is flushed to the disk before it replaces the target.
    // On by default: an unflushed copy can come back empty after a crash while
    // already carrying the source's time, and would then never be copied again.
    void setFlushToDisk(bool on) { m_flush = on; }

    bool copy(const QByteArray& source, const QByteArray& target, ShellFailure* failure);

private:
    int copyData(int in, int out, qint64 size, bool* readFailed);
    int copyByBuffer(int in, int out, qint64& done, bool* readFailed);

    Tick m_tick;
    bool m_flush = true;
    std::vector<char> m_buffer;
};

#pragma once

#include "shellops/ShellFailure.h"

#include <QByteArray>
#include <QSet>
#include <functional>
#include <sys/types.h>
#include <vector>

// Copies files so that each target is either the old file or the complete
// copy, never a fragment: the data goes to a hidden temporary file beside the
// target, which gets the source's permission bits and exact times and is
// renamed over the target only once it is on the disk. Missing folders of the
// target are created; a target that is a folder is refused.
//
// The copies are flushed in batches (one syncfs per file system) rather than
// one fsync per file, which would cost twenty times the copying itself. They
// must be flushed before the rename: after a crash an unflushed copy can come
// back empty while carrying the source's time, and would never be copied again.
class AtomicFileCopier {
public:
    // Called now and then with the bytes of the current file copied so far.
    using Tick = std::function<void(qint64 bytesOfFile)>;

    explicit AtomicFileCopier(Tick tick = {}) : m_tick(std::move(tick)) {}
    // Removes the temporary files of copies not committed.
    ~AtomicFileCopier();
    AtomicFileCopier(const AtomicFileCopier&) = delete;
    AtomicFileCopier& operator=(const AtomicFileCopier&) = delete;

    // Writes the copy of source beside target; nothing is replaced yet.
    bool prepare(const QByteArray& source, const QByteArray& target, ShellFailure* failure);
    // Flushes the prepared copies and puts each in its place.
    void commit(ShellFailures* failures);

    int pendingFiles() const { return int(m_pending.size()); }
    qint64 pendingBytes() const { return m_pendingBytes; }

private:
    struct Pending {
        QByteArray temp;
        QByteArray target;
        dev_t device;
    };

    int useFolder(const QByteArray& folder, bool* known);
    int copyData(int in, int out, qint64 size, bool* readFailed);
    int copyByBuffer(int in, int out, qint64& done, bool* readFailed);

    Tick m_tick;
    std::vector<char> m_buffer;
    std::vector<Pending> m_pending;
    qint64 m_pendingBytes = 0;
    // Target folders made or found in this operation: thousands of files
    // share a folder, which is looked at only for the first of them.
    QSet<QByteArray> m_folders;
};

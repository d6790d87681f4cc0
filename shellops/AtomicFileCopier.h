// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shellops/CopyPlan.h"
#include "shellops/ShellFailure.h"

#include <QByteArray>
#include <QSet>
#include <ctime>
#include <functional>
#include <sys/types.h>
#include <vector>

// Copies files so that each target is either the old file or the complete
// copy, never a fragment: the data goes to a hidden temporary file beside the
// target, which gets the source's permission bits and exact times and is
// renamed over the target only once it is on the disk. Missing folders of the
// target are created; a target that is a folder is refused.
//
// The disk decides, not what the comparison saw: just before a target is
// replaced, target and source are looked at again. A target that now breaks
// the rules (see CopyItem, CopyRules) is kept, and so is a target whose
// source changed while it was copied; a target expected absent is only ever
// created, never replaced. Each such file is reported as not copied.
//
// The copies are flushed in batches (one syncfs per file system) rather than
// one fsync per file, which would cost twenty times the copying itself. They
// must be flushed before the rename: after a crash an unflushed copy can come
// back empty while carrying the source's time, and would never be copied again.
// Until then each temporary stays open and locked, so that a copy running at
// the same time never takes it for the leftover of a killed one.
//
// The source is looked at once more after the flush, right before the
// rename: a change of its size, times, change time or identity since it was
// opened means it was written to while being copied.
class AtomicFileCopier {
public:
    // Called now and then with the bytes of the current file copied so far.
    using Tick = std::function<void(qint64 bytesOfFile)>;

    explicit AtomicFileCopier(CopyRules rules, Tick tick = {});
    // Removes the temporary files of copies not committed.
    ~AtomicFileCopier();
    AtomicFileCopier(const AtomicFileCopier&) = delete;
    AtomicFileCopier& operator=(const AtomicFileCopier&) = delete;

    // Writes the copy of item.source beside item.target; nothing is replaced yet.
    bool prepare(const CopyItem& item, ShellFailure* failure);
    // Flushes the prepared copies and puts each in its place where the
    // disk still allows it.
    void commit(ShellFailures* failures);

    int pendingFiles() const { return int(m_pending.size()); }
    qint64 pendingBytes() const { return m_pendingBytes; }
    // How many prepared copies may wait for their commit: each holds a
    // descriptor, and the process has only so many.
    int pendingLimit() const { return m_pendingLimit; }

private:
    // What identifies the source's content as it was copied.
    struct SourceState {
        dev_t device;
        ino_t inode;
        off_t size;
        timespec mtime;
        timespec ctime;
    };
    struct Pending {
        QByteArray temp;
        int fd; // of temp, holding its lock
        CopyItem item;
        SourceState source;
        dev_t device;
    };

    int useFolder(const QByteArray& folder, bool* known);
    int copyData(int in, int out, qint64 size, bool* readFailed);
    int copyByBuffer(int in, int out, qint64 size, qint64& done, bool* readFailed);
    // True when the target may take the copy now; otherwise sets error (an
    // errno value) or refusal. present tells whether a target exists.
    bool targetAllows(const CopyItem& item, const SourceState& source, int* error, QString* refusal,
                      bool* present) const;
    void putInPlace(const Pending& p, int flushError, ShellFailures* failures);

    static SourceState stateOf(const struct stat& st);
    static bool sameState(const SourceState& a, const SourceState& b);

    CopyRules m_rules;
    Tick m_tick;
    int m_pendingLimit;
    std::vector<char> m_buffer;
    std::vector<Pending> m_pending;
    qint64 m_pendingBytes = 0;
    // Target folders made or found in this operation: thousands of files
    // share a folder, which is looked at only for the first of them.
    QSet<QByteArray> m_folders;
};

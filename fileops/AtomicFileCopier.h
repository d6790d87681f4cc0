// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/CopyPlan.h"
#include "fileops/OldVersions.h"
#include "fileops/OperationFailure.h"
#include "fs/CopyTemporary.h"
#include "fs/FileContent.h"
#include "fs/LinkCopy.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <ctime>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

class CopyContext;
class FlushRounds;
class TargetTree;

// Copies files so that each target is either the old file or the complete
// copy, never a fragment: the data goes to a temporary file in the target's
// folder (without a name where the file system allows, CopyTemporary),
// which gets the source's protection and exact times and takes the
// target's place only once it is on the disk. Every target is reached from
// the target root's descriptor without following a link (TargetTree);
// missing folders below the root are made.
//
// The disk decides, not what the comparison saw: just before a target is
// replaced, target and source are looked at again. A target that changed
// since it was searched, or now breaks the rules (see CopyItem, CopyRules),
// is kept, and so is a target whose source changed while it was copied; a
// target expected absent is only ever created, never replaced. Each such
// file is reported as not copied.
//
// A source is reached below the source root without following a link. A
// link is copied as a link with the same text (LinkCopy), never what it
// points to; where the target's file system holds no links, that is told
// (FailureCode::LinkNotHeld) and fails nothing.
//
// The copies are flushed in batches (one syncfs per file system) rather than
// one fsync per file, which would cost twenty times the copying itself;
// through FUSE, where a syncfs reaches no disk, each file by itself. They
// must be flushed before the rename: after a crash an unflushed copy can come
// back empty while carrying the source's time, and would never be copied again.
// A batch is flushed on a second thread while the next one is copied, so the
// disk writes while the copying goes on. Copiers on several threads share
// the flushes of one file system instead (FlushRounds). Until its rename each temporary
// stays open and locked, so that a copy running at the same time never takes
// it for the leftover of a killed one.
class AtomicFileCopier {
public:
    // Called now and then with the bytes of the current file copied so far.
    using Tick = FileContent::Tick;
    // Called for each prepared copy once it took its target's place (no
    // failure) or was kept from it, in the order the copies were prepared.
    using Placed = std::function<void(const OperationFailure* failure)>;

    // The context's tree must be open.
    explicit AtomicFileCopier(CopyContext& context, Tick tick = {});
    // Drops the temporary files of copies not committed.
    ~AtomicFileCopier();
    void setPlaced(Placed placed) { m_placed = std::move(placed); }
    AtomicFileCopier(const AtomicFileCopier&) = delete;
    AtomicFileCopier& operator=(const AtomicFileCopier&) = delete;

    // Writes the copy of item.source beside item.target; nothing is replaced yet.
    bool prepare(const CopyItem& item, OperationFailure* failure);
    // Starts flushing the prepared copies on a second thread and returns;
    // the batch started before is put in place first, once its flush ended.
    void commitLater(OperationFailures* failures);
    // Flushes all copies and puts each in its place where the disk still
    // allows it.
    void commit(OperationFailures* failures);
    // Flushes each copy by itself and puts it in its place, on the calling
    // thread: on a share, where a flush of the whole file system means
    // nothing or everything.
    void commitEach(OperationFailures* failures);

    // Copies flushed in rounds that copiers on other threads share: set
    // before the first prepare. Through FUSE, and on another file system
    // than the rounds flush, each copy is flushed by itself all the same.
    void setFlushRounds(FlushRounds* rounds) { m_rounds = rounds; }
    // Asks for the round that flushes the copies prepared since the last ask.
    void askFlush();
    // Puts in place, in the order prepared, the copies whose round has
    // ended, up to the first one still waiting for its round; with wait,
    // waits for the first one's round.
    void commitFlushed(OperationFailures* failures, bool wait);
    // The copies prepared since the last ask, and their bytes.
    int unaskedFiles() const { return m_unaskedFiles; }
    qint64 unaskedBytes() const { return m_unaskedBytes; }

    // The target root no longer is the folder that was searched: nothing
    // more is written, and every file from now on is refused.
    bool rootGone() const;

    // The copies prepared since the last commit.
    int pendingFiles() const { return int(m_pending.size()); }
    qint64 pendingBytes() const { return m_pendingBytes; }
    // How many prepared copies a batch may hold: each holds a descriptor
    // until its rename, two batches are open at a time, and the process has
    // only so many.
    int pendingLimit() const { return m_pendingLimit; }

private:
    // What identifies the source's content as it was copied.
    struct SourceState {
        dev_t device;
        ino_t inode;
        off_t size;
        mode_t mode;
        timespec mtime;
        timespec ctime;
    };
    struct Pending {
        CopyTemporary temp;
        CopyItem item;
        QByteArray folder; // of the target, below the root
        QByteArray name;   // of the target
        SourceState source;
        dev_t device;
        // Flushed by itself (through FUSE, where a flush of the file system
        // reaches no disk), with this outcome.
        bool flushAlone = false;
        int flushError = 0;
        // A link: made right before its rename, with nothing to flush.
        bool isLink = false;
        LinkCopy link;
        // With FlushRounds: the round under way when the copy was begun, and
        // the one that flushes it (0 until asked).
        qint64 firstRound = 0;
        qint64 round = 0;
    };
    // openSource's answer for a link: st and the text are filled in.
    static constexpr int SourceIsLink = -2;

    // Per file system: its device and the error of its flush (0 or errno).
    using FlushResults = std::vector<std::pair<dev_t, int>>;
    static FlushResults flush(std::vector<Pending>& batch);
    // Waits for the flush under way and puts its batch in place.
    void placeFlushed(OperationFailures* failures);
    void discardAll(std::vector<Pending>& batch);

    int openSource(const CopyItem& item, struct stat* st, std::optional<FailureCode>* refusal,
                   QByteArray* linkText);
    int sourceFolder(const QByteArray& folder, bool belowRoot);
    int targetFolder(const QByteArray& folder, const QByteArray& source, bool make);
    void forgetFolders();
    bool checkRoot();
    // True when the target may take the copy now; otherwise sets error (an
    // errno value) or refusal. present tells whether a target exists.
    bool targetAllows(int dirFd, const Pending& p, int* error, std::optional<FailureCode>* refusal,
                      bool* present) const;
    void putInPlace(Pending& p, int flushError, OperationFailures* failures);
    void place(Pending& p, int flushError, OperationFailures* failures);

    static SourceState stateOf(const struct stat& st);
    static bool sameState(const SourceState& a, const SourceState& b);

    CopyContext& m_context;
    const CopyRules& m_rules;
    TargetTree& m_tree;
    OldVersions m_versions;
    FileContent m_content;
    Placed m_placed;
    int m_pendingLimit;
    std::vector<Pending> m_pending;
    // The batch being flushed by m_flusher, which fills m_flushResults.
    std::vector<Pending> m_flushing;
    FlushResults m_flushResults;
    std::thread m_flusher;
    qint64 m_pendingBytes = 0;
    FlushRounds* m_rounds = nullptr;
    int m_unaskedFiles = 0;
    qint64 m_unaskedBytes = 0;
    // Target folders opened for the batch at hand, below the root: thousands
    // of files share a folder. Opened anew for every batch, so that a folder
    // swapped for a link meanwhile is found out.
    QHash<QByteArray, int> m_folders;
    // File systems by device: true where each file is flushed by itself.
    QHash<dev_t, bool> m_flushAlone;
    // The same for the source folders, by their paths below the source root.
    QHash<QByteArray, int> m_sourceFolders;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"
#include "fileops/OperationFailure.h"
#include "fs/FileTime.h"

#include <QByteArray>
#include <QList>
#include <optional>

// What the comparison saw of a target it expects to replace. The copy finds
// the same file there, or keeps what it finds.
struct TargetSeen {
    qint64 bytes = 0;
    qint64 mtime = 0;        // seconds since 1970, UTC
    quint32 fingerprint = 0; // FileFingerprint of the file; 0: not known
};

// One file of a copy: where it comes from, where it goes, and what the
// comparison saw at the target. The copy looks at the disk again before it
// replaces anything; what it finds then must still fit.
struct CopyItem {
    enum Expect {
        TargetAbsent, // no counterpart: the copy never replaces a file that appears meanwhile
        TargetPresent // a counterpart to replace, within the rules
    };
    CopyItem() = default;
    CopyItem(QByteArray source, QByteArray target, Expect expect = TargetPresent, qint64 bytes = -1)
        : source(std::move(source)), target(std::move(target)), expect(expect), bytes(bytes) {}
    QByteArray source;
    QByteArray target;
    Expect expect = TargetPresent;
    // The source's size as the comparison saw it, for the progress only;
    // -1 when not known.
    qint64 bytes = -1;
    // The target as the comparison saw it; none where it was not compared
    // (a plain list of files to copy), and then only the rules decide.
    std::optional<TargetSeen> seen;
};

// What becomes of a file that a copy replaces.
struct VersionRules {
    enum Keep {
        Trash,  // into the trash of its medium, restorable from any file manager
        Folder, // below folder, at its path below the target root
        Drop,   // replaced without keeping it
    };
    Keep keep = Trash;
    QByteArray folder; // for Folder: the run's own folder of versions
};

// The switches that decide which existing targets a copy may replace, and
// what becomes of them.
struct CopyRules {
    CopyRules(bool allowNewer = false, bool allowReadOnly = false, VersionRules versions = {})
        : allowNewerFiles(allowNewer), allowReadOnlyTargets(allowReadOnly),
          versions(std::move(versions)) {}
    bool allowNewerFiles = false;      // a target newer than its source
    bool allowReadOnlyTargets = false; // a target the user made read-only
    VersionRules versions;
    // Under which a target counts as newer than its source: the search's
    // own, so that the last look before a replace judges as it did.
    TimeRules times;
};

// A copy of files from one side into the other. Every target lies below
// targetRoot, which the copy opens once and never leaves, following no link
// below it.
struct CopyPlan {
    QByteArray targetRoot;
    // The target root as it was searched: a copy that finds another folder
    // there (a medium unmounted or replaced) writes nothing. None: what is
    // there when the copy starts.
    std::optional<FolderIdentity> targetRootSeen;
    // The source side's root, when there is one: links below it are judged
    // when a copy runs as root.
    QByteArray sourceRoot;
    QList<CopyItem> items;
    // Folders below targetRoot in which the search met temporaries of
    // copies that may have been killed: the copy clears them too.
    QList<QByteArray> foldersWithLeftovers;
    // How many files are copied at a time; 0: as the file systems ask for
    // (see CopyStream::setFilesAtOnce), and whether several are flushed each
    // by itself, as on a share. Tests set them to see the other ways on the
    // disk at hand.
    int filesAtOnce = 0;
    bool flushEachFile = false;
};

// Every source of the plan whose target is also the target of another
// source, with the reason; empty when each target has one source.
OperationFailures sharedTargets(const QList<CopyItem>& items);

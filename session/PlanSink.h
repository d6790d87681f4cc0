// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"
#include "catalogue/Side.h"
#include "fileops/CopyPlan.h"
#include "fileops/TrashPlan.h"

#include <QByteArray>
#include <optional>

// Where a copy from one side to the other starts: both roots as listed and
// the target root as it was searched.
struct PlanRoots {
    QByteArray source;
    QByteArray target;
    std::optional<FolderIdentity> targetSeen;
};

// What a search of one side and the copy of what it selects to the other
// side come to, entry by entry in tree order (each folder's folders with
// what they hold first, then its files, as the trees show them), and what
// exists on the other side alone. The walk over folder pairs tells it
// (PairWalk through PlanTeller); whoever copies, lists or counts listens.
class PlanSink {
public:
    virtual ~PlanSink() = default;

    // Before everything else.
    virtual void roots(const PlanRoots& roots) = 0;
    // A folder of side that could not be read (path with a trailing
    // separator; error as FolderStatus has it): nothing below it on either
    // side is compared.
    virtual void unreadableFolder(Side side, const QByteArray& path, int error) = 0;
    // A file the search selects, as the copy plans it (PlanItems::copyItem).
    // targetReadOnly: the target it replaces has no write permission while
    // the source has.
    virtual void copy(const CopyItem& item, bool targetReadOnly) = 0;
    // Two files of the very same time and different sizes: never selected.
    virtual void conflict(const QByteArray& source, const QByteArray& target, qint64 bytes) = 0;
    // A FIFO, a socket or a device the search would select: never copied.
    virtual void specialFile(const QByteArray& source) = 0;
    // An entry that exists on the target side alone, as high up as it can
    // go whole (WholeTracker).
    virtual void targetOnly(const TrashItem& item) = 0;
    // A target folder where the search met temporaries of killed copies.
    virtual void leftovers(const QByteArray& folder) = 0;
    // An entry of the source side that was listed but gone when it was
    // looked at: what it was is not known, so its counterpart is not told
    // as standing alone.
    virtual void vanished(const QByteArray& source) = 0;
    // A source folder (paths with a trailing separator) that holds no entry
    // at all while its target folder holds some, as a medium not mounted
    // looks: nothing below the target folder is told as standing alone.
    virtual void emptySource(const QByteArray& source, const QByteArray& target) = 0;
    // Last: how many entries the target side holds, as far as it was read.
    virtual void targetEntries(qint64 count) = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"
#include "fileops/TrashPlan.h"
#include "session/PlanSink.h"
#include "session/WalkFile.h"

#include <QByteArray>

struct RowPair;

// What a walk over folder pairs meets, in tree order (each folder's folders
// with what they hold first, then its files, as the trees show them): what
// a search of one side selects and the copy of it to the other side comes
// to, and what the other side holds alone. The window's search, selection
// and plans listen, and the unattended run's plan (through PlanTeller);
// each hears what it needs and lets the rest go.
class WalkSink {
public:
    virtual ~WalkSink() = default;

    // Before everything else.
    virtual void roots(const PlanRoots& roots) { Q_UNUSED(roots); }
    // A folder of side that could not be read (see PlanSink).
    virtual void unreadableFolder(Side side, const QByteArray& path, int error) {
        Q_UNUSED(side);
        Q_UNUSED(path);
        Q_UNUSED(error);
    }
    // Every file row with an entry on the side the walk copies from.
    virtual void file(const WalkFile& file) { Q_UNUSED(file); }
    // An entry that exists on the target side alone, as high up as it can go
    // whole, when the walk looks for them; with its row pair where the walk
    // goes over the rows, and with items as the search saw it.
    virtual void targetOnly(RowPair* pair, TrashItem&& item) {
        Q_UNUSED(pair);
        Q_UNUSED(item);
    }
    // A target folder where the search met temporaries of killed copies.
    virtual void leftovers(const QByteArray& folder) { Q_UNUSED(folder); }
    // A source entry listed but gone when looked at (see PlanSink).
    virtual void vanished(const QByteArray& source) { Q_UNUSED(source); }
    // A source folder that holds nothing opposite a target folder that holds
    // entries (see PlanSink).
    virtual void emptySource(const QByteArray& source, const QByteArray& target) {
        Q_UNUSED(source);
        Q_UNUSED(target);
    }
    // Last: how many entries the target side holds, as far as it was read.
    virtual void targetEntries(qint64 count) { Q_UNUSED(count); }
};

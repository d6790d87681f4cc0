// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"
#include "catalogue/FolderStatus.h"
#include "catalogue/Side.h"
#include "session/SessionSettings.h"

#include <QByteArray>
#include <unordered_map>
#include <vector>

class Catalogue;
class RowPairTree;
struct RowPair;

// What reading found of each folder pair of the window's rows, beyond the
// rows themselves, kept as long as they are: how a pair just read enters the
// rows (FolderRules), and what a walk over the rows later needs to know of
// it (status), as the walk over the disk knows it.
class FolderRecords {
public:
    // settings: the session's, which outlive this.
    FolderRecords(RowPairTree& rows, const SessionSettings& settings);

    // Forgets everything; the rows are emptied beside.
    void clear();
    // The roots read, with their catalogues: the first level's rows. Opposite
    // a root that cannot be read neither side shows anything.
    void takeRoots(const PerSide<FolderStatus>& status, const PerSide<Catalogue*>& catalogues);
    // The level below pair read from its folders at paths (empty where a
    // side has none), with their catalogues: its rows, once. Opposite a
    // folder that cannot be read every file would look new: the pair gets
    // no rows, so nothing below it is selected or copied. The catalogues
    // must be refilled before reuse.
    void take(RowPair* pair, const PerSide<QByteArray>& paths, const PerSide<FolderStatus>& status,
              const PerSide<Catalogue*>& catalogues);

    // What reading found of pair's folders at paths, as far as it is kept
    // (a folder not listed whole is leftOut).
    PerSide<FolderStatus> status(const RowPair* pair, const PerSide<QByteArray>& paths) const;
    // The folders not to enter below parent on side: those above (each as
    // its own reading identified it), the roots and all above them.
    std::vector<FolderIdentity> notToEnter(const RowPair* parent, Side side) const;
    // How many entries side holds, as far as it was read.
    qint64 entriesRead(Side side) const { return m_entriesRead[side]; }

private:
    // What a pair's status holds beyond the rows and the identities, kept
    // only where there is something to keep.
    struct Record {
        PerSide<int> error{{0, 0}};
        PerSide<bool> leftovers{{false, false}};
        PerSide<bool> listedNothing{{false, false}};
        PerSide<std::vector<QByteArray>> vanished;
    };

    // Records side's status of pair; true when it was read.
    bool note(RowPair* pair, Side side, const FolderStatus& status, const QByteArray& path,
              QStringList& faults);
    void count(const RowPair* pair, Side side, const FolderStatus& status, qint64 entries);

    RowPairTree& m_rows;
    const SessionSettings& m_settings;
    std::unordered_map<const RowPair*, Record> m_records;
    PerSide<qint64> m_entriesRead{{0, 0}};
};

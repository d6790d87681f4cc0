// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/FolderRecords.h"

#include "catalogue/Catalogue.h"
#include "session/FolderRules.h"
#include "session/RowPairTree.h"
#include "session/SessionTexts.h"

// Turns the status and catalogues of a folder pair just read into rows, and keeps per pair what
// the rows cannot hold. takeRoots and take both pass through note, which stores identity,
// incompleteness and error, and count, which adds up entries and keeps vanished names; then the
// catalogues go to the row tree. status later rebuilds a FolderStatus from these pieces, and
// notToEnter gathers identities along a pair's parents. Records are keyed by the address of a
// RowPair, so clear must go with the emptying of the rows, or a new pair at a reused address would
// inherit an old record.
FolderRecords::FolderRecords(RowPairTree& rows, const SessionSettings& settings)
    : m_rows(rows), m_settings(settings) {}

void FolderRecords::clear() {
    m_records.clear();
    m_entriesRead = {{0, 0}};
}

bool FolderRecords::note(RowPair* pair, Side side, const FolderStatus& status,
                         const QByteArray& path, QStringList& faults) {
    // Stored before the error is looked at, so a folder that was identified but not read still has
    // its identity in the tree.
    if (status.identified)
        m_rows.folderIds(side)[pair] = status.id;
    pair->incomplete[side] = FolderRules::incomplete(status);
    // m_records[pair] creates the record on first use, so the test in front keeps a pair with
    // nothing to tell out of the map.
    if (status.leftovers)
        m_records[pair].leftovers[side] = true;
    if (!status.error)
        return true;
    faults << SessionTexts::faultLine(path, status.error);
    m_records[pair].error[side] = status.error;
    return false;
}

// entries is the catalogue's count after the callers may have cleared it, so a pair that is not
// compared adds 0 on both sides.
void FolderRecords::count(const RowPair* pair, Side side, const FolderStatus& status,
                          qint64 entries) {
    m_entriesRead[side] += entries;
    if (status.listedNothing)
        m_records[pair].listedNothing[side] = true;
    if (!status.vanished.empty())
        m_records[pair].vanished[side] = status.vanished;
}

void FolderRecords::takeRoots(const PerSide<FolderStatus>& status,
                              const PerSide<Catalogue*>& catalogues) {
    RowPair* root = m_rows.root();
    QStringList faults;
    for (Side side : {Side::Left, Side::Right})
        note(root, side, status[side], m_settings.roots[side], faults);
    m_rows.rootsAndAbove() = FolderRules::rootsAndAbove(m_settings);
    if (FolderRules::unreadable(status)) {
        for (Catalogue* c : catalogues)
            c->clear();
        m_rows.markUnreadable(root, faults);
    }
    for (Side side : {Side::Left, Side::Right})
        count(root, side, status[side], catalogues[side]->count());
    m_rows.addComparedRows(root, *catalogues[Side::Left], *catalogues[Side::Right],
                           FolderRules::nameMatch(status, m_settings.ignoreCase), m_settings.times);
}

void FolderRecords::take(RowPair* pair, const PerSide<QByteArray>& paths,
                         const PerSide<FolderStatus>& status,
                         const PerSide<Catalogue*>& catalogues) {
    QStringList faults;
    for (Side side : {Side::Left, Side::Right}) {
        // An empty path means no folder on this side: its status is not looked at, and nothing
        // about it is incomplete.
        if (paths[side].isEmpty())
            pair->incomplete[side] = false;
        else
            note(pair, side, status[side], paths[side], faults);
    }
    if (!faults.isEmpty())
        m_rows.markUnreadable(pair, faults);
    // This also holds for a folder not entered, which raises no fault, so testing faults alone
    // would let the other side's entries through.
    if (!FolderRules::compared(status))
        for (Catalogue* c : catalogues)
            c->clear();
    for (Side side : {Side::Left, Side::Right})
        if (!paths[side].isEmpty())
            count(pair, side, status[side], catalogues[side]->count());
    // Rows are added only once per pair. Both sides are marked as loaded even where one has no
    // folder or the catalogues were emptied.
    if (!pair->loaded()) {
        pair->entry[Side::Left].loaded = pair->entry[Side::Right].loaded = true;
        m_rows.addComparedRows(pair, *catalogues[Side::Left], *catalogues[Side::Right],
                               FolderRules::nameMatch(status, m_settings.ignoreCase),
                               m_settings.times);
    }
    // The expand buttons follow what the folder turned out to hold.
    if (pair->children.empty())
        pair->hasChildren[Side::Left] = pair->hasChildren[Side::Right] = false;
    m_rows.rowChanged(pair);
}

PerSide<FolderStatus> FolderRecords::status(const RowPair* pair,
                                            const PerSide<QByteArray>& paths) const {
    PerSide<FolderStatus> out;
    const auto record = m_records.find(pair);
    for (Side side : {Side::Left, Side::Right}) {
        if (paths[side].isEmpty())
            continue;
        FolderStatus& s = out[side];
        const auto& ids = m_rows.folderIds(side);
        if (const auto it = ids.find(pair); it != ids.end()) {
            s.identified = true;
            s.id = it->second;
        }
        // incomplete was set from leftOut or notEntered, and which of them is no longer known: a
        // folder not entered comes back as leftOut. This and the identity are kept outside the
        // records, so they are filled in before a missing record ends the turn.
        s.leftOut = pair->incomplete[side];
        if (record == m_records.end())
            continue;
        s.error = record->second.error[side];
        s.leftovers = record->second.leftovers[side];
        s.listedNothing = record->second.listedNothing[side];
        s.vanished = record->second.vanished[side];
    }
    return out;
}

// Climbs from parent itself up to the root; a folder without a stored identity is passed over.
std::vector<FolderIdentity> FolderRecords::notToEnter(const RowPair* parent, Side side) const {
    std::vector<FolderIdentity> onTheWay;
    const auto& ids = m_rows.folderIds(side);
    for (const RowPair* a = parent; a; a = a->parent)
        if (const auto it = ids.find(a); it != ids.end())
            onTheWay.push_back(it->second);
    return FolderRules::notToEnter(m_rows.rootsAndAbove(), onTheWay);
}

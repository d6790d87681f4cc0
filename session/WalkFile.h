// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"
#include "fileops/CopyPlan.h"
#include "session/FileRules.h"
#include "session/RowData.h"

#include <QByteArray>

struct RowPair;

// A file row with an entry on the side a walk copies from, as the walk meets
// it: what the rules make of it, and its paths, made only when asked.
class WalkFile {
public:
    WalkFile(const PerSide<RowData>& row, RowPair* pair, Side from,
             const PerSide<QByteArray>& folders, const QByteArray& ownTarget)
        : m_row(row), m_pair(pair), m_from(from), m_folders(folders), m_ownTarget(ownTarget),
          m_verdict(FileRules::judge(row, from)) {}

    const PerSide<RowData>& row() const { return m_row; }
    const RowData& entry() const { return m_row[m_from]; }
    const RowData& partner() const { return m_row[opposite(m_from)]; }
    // Its row pair, where the walk goes over the window's rows.
    RowPair* pair() const { return m_pair; }
    FileVerdict verdict() const { return m_verdict; }

    QByteArray source() const { return m_folders[m_from] + entry().name; }
    // Its counterpart's path; empty without one.
    QByteArray counterpart() const;
    // Where its copy goes (see PlanItems::copyTarget).
    QByteArray target() const;
    CopyItem copyItem() const;
    bool targetReadOnly() const { return FileRules::targetReadOnly(m_row, m_from); }

private:
    const PerSide<RowData>& m_row;
    RowPair* m_pair;
    Side m_from;
    const PerSide<QByteArray>& m_folders;
    const QByteArray& m_ownTarget;
    FileVerdict m_verdict;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/PlanSink.h"
#include "session/WalkSink.h"

// Tells a PlanSink what a walk meets: each file the search selects as the
// copy's item (with the target it may replace), each conflict and special
// file, and the rest as it comes.
class PlanTeller : public WalkSink {
public:
    explicit PlanTeller(PlanSink& sink) : m_sink(sink) {}

    void roots(const PlanRoots& roots) override { m_sink.roots(roots); }
    void unreadableFolder(Side side, const QByteArray& path, int error) override {
        m_sink.unreadableFolder(side, path, error);
    }
    void file(const WalkFile& file) override;
    void targetOnly(RowPair* pair, TrashItem&& item) override;
    void leftovers(const QByteArray& folder) override { m_sink.leftovers(folder); }
    void vanished(const QByteArray& source) override { m_sink.vanished(source); }
    void emptySource(const QByteArray& source, const QByteArray& target) override {
        m_sink.emptySource(source, target);
    }
    void targetEntries(qint64 count) override { m_sink.targetEntries(count); }

private:
    PlanSink& m_sink;
};

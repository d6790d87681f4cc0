// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/TreeSearch.h"

#include "session/PairWalk.h"
#include "session/RowPairTree.h"
#include "session/TreePairs.h"
#include "session/TreeSelection.h"
#include "session/WalkSink.h"

// The files of the side that are to be copied, and the counterparts of
// those that have one, as selecting each in turn would select them.
class TreeSearch::Selecting : public WalkSink {
public:
    explicit Selecting(Side side) : m_side(side) {}

    void file(const WalkFile& file) override {
        if (file.verdict() != FileVerdict::Copy)
            return;
        RowPair* pair = file.pair();
        rows[m_side].push_back(pair);
        bytes[m_side] += file.entry().bytes;
        const RowData& partner = file.partner();
        if (partner.color != EntryColor::Placeholder) {
            const Side other = opposite(m_side);
            rows[other].push_back(pair);
            if (partner.isCounted())
                bytes[other] += partner.bytes;
        }
    }

    PerSide<std::vector<RowPair*>> rows;
    PerSide<qint64> bytes{{0, 0}};

private:
    const Side m_side;
};

TreeSearch::TreeSearch(Side side, RowPairTree& rows, FolderRecords& records,
                       TreeSelection& selection, SideScanner& scanner,
                       const PerSide<ScanSettings>& scan, SearchProgress* progress)
    : m_side(side), m_rows(rows), m_selection(selection), m_progress(progress),
      m_pairs(std::make_unique<TreePairs>(rows, records, scanner, scan, progress)),
      m_selecting(std::make_unique<Selecting>(side)),
      m_walk(std::make_unique<PairWalk>(*m_pairs, *m_selecting,
                                        PairWalk::Options{.from = side, .trashItems = false})) {
    // The readers start at once, while the window shows that it searches.
    m_walk->begin();
    m_rows.beginBulk();
}

TreeSearch::~TreeSearch() {
    end();
}

bool TreeSearch::advance(std::chrono::milliseconds budget) {
    using Clock = PairWalk::Clock;
    const Clock::time_point until =
        budget >= std::chrono::hours(24) ? Clock::time_point::max() : Clock::now() + budget;
    PairWalk::Step step;
    try {
        step = m_walk->run(m_progress, until);
    } catch (...) {
        end();
        throw;
    }
    if (step == PairWalk::Step::Paused)
        return false;
    end();
    // The selection is replaced only once every folder is read, so a
    // cancelled search leaves it as it was.
    if (step == PairWalk::Step::Done) {
        m_selection.replace(m_selecting->rows, m_selecting->bytes, m_progress != nullptr);
        m_result = m_selection.count(m_side).files;
    }
    return true;
}

// The end of reading, on every path: one reset of the rows, and the readers
// stopped.
void TreeSearch::end() {
    if (m_ended)
        return;
    m_ended = true;
    m_rows.endBulk();
    m_walk.reset();
    m_pairs.reset();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/ProfileOrder.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// Counts over 0 … size-1 with prefix sums and the k-th set position.
class Fenwick {
public:
    explicit Fenwick(qsizetype size) : m_tree(size + 1, 0) {}

    void add(qsizetype pos, int delta) {
        for (qsizetype i = pos + 1; i < qsizetype(m_tree.size()); i += i & -i)
            m_tree[i] += delta;
    }
    // Sum over 0 … pos-1.
    qsizetype prefix(qsizetype pos) const {
        qsizetype sum = 0;
        for (qsizetype i = pos; i > 0; i -= i & -i)
            sum += m_tree[i];
        return sum;
    }
    // The position of the k-th (0-based) counted element; counts are 0 or 1.
    qsizetype kth(qsizetype k) const {
        qsizetype pos = 0;
        qsizetype step = 1;
        while (step * 2 < qsizetype(m_tree.size()))
            step *= 2;
        for (; step > 0; step /= 2) {
            if (pos + step < qsizetype(m_tree.size()) && m_tree[pos + step] <= k) {
                pos += step;
                k -= m_tree[pos];
            }
        }
        return pos;
    }

private:
    std::vector<qsizetype> m_tree;
};

} // namespace

namespace ProfileOrder {

std::vector<int> nameRanks(const ProfileList& profiles) {
    const qsizetype n = profiles.size();
    std::vector<QByteArray> keys;
    keys.reserve(n);
    for (const Profile& p : profiles)
        keys.push_back(p.name.toUtf8());
    std::vector<qsizetype> byName(n);
    std::iota(byName.begin(), byName.end(), 0);
    // QByteArray compares its bytes unsigned: upper case before lower case,
    // a prefix before its extensions.
    std::sort(byName.begin(), byName.end(),
              [&](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
    std::vector<int> ranks(n);
    int rank = -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (i == 0 || keys[byName[i - 1]] != keys[byName[i]])
            ++rank;
        ranks[byName[i]] = rank;
    }
    return ranks;
}

std::vector<qsizetype> selectionSort(const std::vector<int>& ranks) {
    // A tournament tree over the positions finds the leftmost smallest rank
    // in log n; sorted-out positions are set to "never smallest".
    const qsizetype n = qsizetype(ranks.size());
    std::vector<qsizetype> order(n);
    std::iota(order.begin(), order.end(), 0);
    if (n < 2)
        return order;
    std::vector<int> at(ranks); // rank at each position, changes with the swaps
    constexpr int done = std::numeric_limits<int>::max();
    qsizetype leaves = 1;
    while (leaves < n)
        leaves *= 2;
    std::vector<qsizetype> tree(2 * leaves, -1); // a position, -1 for none
    auto smaller = [&](qsizetype a, qsizetype b) {
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        return at[b] < at[a] ? b : a; // a later position wins only when strictly smaller
    };
    for (qsizetype i = 0; i < n; ++i)
        tree[leaves + i] = i;
    for (qsizetype i = leaves - 1; i > 0; --i)
        tree[i] = smaller(tree[2 * i], tree[2 * i + 1]);
    auto update = [&](qsizetype pos) {
        for (qsizetype i = (leaves + pos) / 2; i > 0; i /= 2)
            tree[i] = smaller(tree[2 * i], tree[2 * i + 1]);
    };

    for (qsizetype i = 0; i + 1 < n; ++i) {
        const qsizetype m = tree[1];
        std::swap(order[i], order[m]);
        std::swap(at[i], at[m]);
        at[i] = done;
        update(i);
        update(m);
    }
    return order;
}

// Each append puts the new record behind the records of an equal name, and
// the selection sort then rotates every group of equal, greater names by one
// (its first record moves to the group's end). Per group of equal names this
// is a queue: its records join at the end, and each smaller name appended
// later moves the front to the back. The final order of each queue is found
// backwards over its joins, with the free places kept in a Fenwick tree.
std::vector<qsizetype> sortedAfterEachAppend(const std::vector<int>& ranks) {
    const qsizetype n = qsizetype(ranks.size());
    const int rankCount = n == 0 ? 0 : *std::max_element(ranks.begin(), ranks.end()) + 1;

    // smallerSoFar[j]: records at positions 0 … j whose rank is below rank j's.
    std::vector<qsizetype> smallerSoFar(n);
    {
        Fenwick seen(rankCount);
        for (qsizetype j = 0; j < n; ++j) {
            seen.add(ranks[j], 1);
            smallerSoFar[j] = seen.prefix(ranks[j]);
        }
    }
    std::vector<std::vector<qsizetype>> groups(rankCount);
    std::vector<qsizetype> smallerInAll(rankCount + 1, 0);
    for (qsizetype j = 0; j < n; ++j) {
        groups[ranks[j]].push_back(j);
        ++smallerInAll[ranks[j] + 1];
    }
    for (int r = 0; r < rankCount; ++r)
        smallerInAll[r + 1] += smallerInAll[r];

    std::vector<qsizetype> order;
    order.reserve(n);
    for (int r = 0; r < rankCount; ++r) {
        const std::vector<qsizetype>& joins = groups[r];
        const qsizetype size = qsizetype(joins.size());
        // Smaller names appended between the k-th join and the next one (or the end).
        auto turnsAfter = [&](qsizetype k) {
            const qsizetype until = k + 1 < size ? smallerSoFar[joins[k + 1]] : smallerInAll[r];
            return until - smallerSoFar[joins[k]];
        };
        Fenwick places(size);
        for (qsizetype s = 0; s < size; ++s)
            places.add(s, 1);
        std::vector<qsizetype> queue(size);
        qsizetype start = 0; // rank among the free places where the queue begins
        for (qsizetype k = size; k >= 1; --k) {
            // The k-th join stood last in a queue of k, then turned that many times.
            const qsizetype inQueue = ((k - 1) - turnsAfter(k - 1) % k + k) % k;
            const qsizetype target = (start + inQueue) % k;
            const qsizetype slot = places.kth(target);
            queue[slot] = joins[k - 1];
            places.add(slot, -1);
            // The queue before this join begins right after its place.
            start = target == k - 1 ? 0 : target;
        }
        order.insert(order.end(), queue.begin(), queue.end());
    }
    return order;
}

void apply(ProfileList& profiles, const std::vector<qsizetype>& order) {
    ProfileList sorted;
    sorted.reserve(profiles.size());
    for (qsizetype i : order)
        sorted.append(std::move(profiles[i]));
    profiles = std::move(sorted);
}

} // namespace ProfileOrder

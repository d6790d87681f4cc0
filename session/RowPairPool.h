// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/RowPair.h"

#include <cstddef>
#include <vector>

// The memory of the row pairs of one tree. A large search makes a million
// pairs; one allocation each cost more than filling them, and fresh memory
// costs most the first time it is touched. So the pairs come from large
// blocks, which stay with the pool when the rows are dropped: the next
// search of the tree fills memory already in use. The blocks are given
// back with the pool.
class RowPairPool {
public:
    RowPairPool() = default;
    ~RowPairPool();
    RowPairPool(const RowPairPool&) = delete;
    RowPairPool& operator=(const RowPairPool&) = delete;

    RowPairPtr make();
    // Takes all memory back for new pairs. Every pair made before must be
    // gone.
    void recycle();

private:
    std::vector<void*> m_blocks;
    size_t m_block = 0; // the block pairs are taken from
    size_t m_used = 0;  // pairs taken from it
};

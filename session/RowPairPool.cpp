// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/RowPairPool.h"

#include <QtGlobal>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

// One huge page where the system has them: a million pairs then cost a few
// hundred page faults instead of tens of thousands.
constexpr size_t kBlockBytes = size_t(2) << 20;
constexpr size_t kPairsPerBlock = kBlockBytes / sizeof(RowPair);

void* allocateBlock() {
    void* memory = ::operator new(kBlockBytes, std::align_val_t(kBlockBytes));
#ifdef Q_OS_LINUX
    ::madvise(memory, kBlockBytes, MADV_HUGEPAGE);
#endif
    return memory;
}

} // namespace

void RowPairRelease::operator()(RowPair* pair) const {
    pair->~RowPair();
}

RowPairPool::~RowPairPool() {
    for (void* block : m_blocks)
        ::operator delete(block, std::align_val_t(kBlockBytes));
}

RowPairPtr RowPairPool::make() {
    if (m_used == kPairsPerBlock) {
        ++m_block;
        m_used = 0;
    }
    if (m_block == m_blocks.size())
        m_blocks.push_back(allocateBlock());
    void* at = static_cast<char*>(m_blocks[m_block]) + m_used * sizeof(RowPair);
    ++m_used;
    return RowPairPtr(new (at) RowPair);
}

void RowPairPool::recycle() {
    m_block = 0;
    m_used = 0;
}

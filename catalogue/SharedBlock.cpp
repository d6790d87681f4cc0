// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SharedBlock.h"

namespace {

template <typename S> S slice(S& block, qsizetype offset, qsizetype length) {
    Q_ASSERT(offset >= 0 && length >= 0 && offset + length <= block.size());
    typename S::DataPointer part = block.data_ptr(); // one more reference
    // The header stays the block's, so the storage lives until its last part lets go. Nothing here
    // writes a zero: the block must already hold one at offset + length.
    part.ptr += offset;
    part.size = length;
    return S(std::move(part));
}

} // namespace

QByteArray sliceOfBlock(QByteArray& block, qsizetype offset, qsizetype length) {
    return slice(block, offset, length);
}

QString sliceOfBlock(QString& block, qsizetype offset, qsizetype length) {
    return slice(block, offset, length);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/MoveInOrder.h"

namespace {

inline void prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    Q_UNUSED(p);
#endif
}

} // namespace

void moveInOrder(CatalogueEntry* to, const quint32* order, size_t count,
                 std::vector<CatalogueEntry>& first, std::vector<CatalogueEntry>* second) {
    constexpr size_t Ahead = 8;
    // With 3 entries in first, position 2 is first[2] and position 5 is second[2]. second may be
    // null only while every position is below split.
    const size_t split = first.size();
    const auto at = [&](quint32 pos) -> CatalogueEntry& {
        return pos < split ? first[pos] : (*second)[pos - split];
    };
    for (size_t k = 0; k < count; ++k) {
        // The last Ahead steps fetch nothing early, since order[k + Ahead] would lie past the
        // count.
        if (k + Ahead < count)
            prefetch(&at(order[k + Ahead]));
        to[k] = std::move(at(order[k]));
    }
}

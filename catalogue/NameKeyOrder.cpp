// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/NameKeyOrder.h"

#include "catalogue/NameKey.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

void NameKeyOrder::reserve(size_t entries, size_t keyBytes) {
    m_keys.reserve(entries);
    m_bytes.reserve(keyBytes);
}

namespace {

// Up to eight bytes as they lie in memory, the rest zero.
inline quint64 load(const char* p, size_t n) {
    quint64 w = 0;
    std::memcpy(&w, p, n);
    return w;
}

} // namespace

void NameKeyOrder::add(EntryKind kind, const char* name, size_t length) {
    quint64 head[2] = {0, 0};
    quint64 capitals = 0;
    const size_t headLength = std::min<size_t>(length, 16);
    for (size_t k = 0; k < headLength; k += 8) {
        const quint64 w = load(name + k, std::min<size_t>(8, headLength - k));
        const quint64 c = namekey::capitalsOf(w);
        capitals |= c;
        head[k / 8] = w | c;
    }
    const size_t offset = m_bytes.size();
    if (length > 16) {
        m_bytes.resize(offset + length);
        unsigned char* dst = m_bytes.data() + offset;
        std::memcpy(dst, head, 16);
        for (size_t k = 16; k < length; k += 8) {
            const size_t n = std::min<size_t>(8, length - k);
            quint64 w = load(name + k, n);
            const quint64 c = namekey::capitalsOf(w);
            capitals |= c;
            w |= c;
            std::memcpy(dst + k, &w, n);
        }
    }
    const bool cased = capitals != 0;
    if (cased)
        m_bytes.insert(m_bytes.end(), name, name + length);
    m_keys.push_back({{qToBigEndian(head[0]), qToBigEndian(head[1])},
                      quint16(kind),
                      quint16(cased),
                      quint32(m_keys.size()),
                      quint32(offset),
                      quint32(length)});
}

bool NameKeyOrder::less(const Key& a, const unsigned char* aBytes, const Key& b,
                        const unsigned char* bBytes) {
    if (a.kind != b.kind)
        return a.kind < b.kind;
    if (a.prefix[0] != b.prefix[0])
        return a.prefix[0] < b.prefix[0];
    if (a.prefix[1] != b.prefix[1])
        return a.prefix[1] < b.prefix[1];
    return lessAfterPrefix(a, aBytes, b, bBytes);
}

bool NameKeyOrder::lessAfterPrefix(const Key& a, const unsigned char* aBytes, const Key& b,
                                   const unsigned char* bBytes) {
    // Equal padded prefixes: the first min(16, shorter length) bytes are
    // equal, and a shorter key that ends there comes first.
    const size_t n = std::min(a.length, b.length);
    const int c = n > 16 ? std::memcmp(aBytes + a.offset + 16, bBytes + b.offset + 16, n - 16) : 0;
    if (c != 0 || a.length != b.length)
        return c != 0 ? c < 0 : a.length < b.length;
    // Equal keys: by the names' own bytes, so that twins differing in case
    // stand in the same order on both sides whatever the listing gave. Where
    // only one has capitals, its first capital is the first difference.
    if (!a.cased || !b.cased)
        return a.cased > b.cased;
    return std::memcmp(aBytes + ownBytes(a), bBytes + ownBytes(b), a.length) < 0;
}

void NameKeyOrder::mergeLastRuns() {
    const size_t first = m_runStarts[m_runStarts.size() - 2];
    const size_t second = m_runStarts.back();
    std::inplace_merge(m_keys.begin() + std::ptrdiff_t(first),
                       m_keys.begin() + std::ptrdiff_t(second), m_keys.end(), Less{m_bytes.data()});
    m_runStarts.pop_back();
}

void NameKeyOrder::sortAdded() {
    if (m_sortedEnd == m_keys.size())
        return;
    std::sort(m_keys.begin() + std::ptrdiff_t(m_sortedEnd), m_keys.end(), Less{m_bytes.data()});
    m_runStarts.push_back(m_sortedEnd);
    m_sortedEnd = m_keys.size();
    // As in a binary counter: a run joins the one before once it is as long,
    // so every key takes part in about log2(count) merges in all.
    while (m_runStarts.size() >= 2) {
        const size_t last = m_sortedEnd - m_runStarts.back();
        const size_t before = m_runStarts.back() - m_runStarts[m_runStarts.size() - 2];
        if (last < before)
            break;
        mergeLastRuns();
    }
}

void NameKeyOrder::sortAll() {
    sortAdded();
    while (m_runStarts.size() >= 2)
        mergeLastRuns();
}

std::vector<quint32> NameKeyOrder::sorted() {
    sortAll();
    std::vector<quint32> result(m_keys.size());
    for (size_t i = 0; i < m_keys.size(); ++i)
        result[i] = m_keys[i].pos;
    return result;
}

std::vector<quint32> NameKeyOrder::merged(NameKeyOrder& first, NameKeyOrder& second) {
    first.sortAll();
    second.sortAll();
    const quint32 shift = quint32(first.count());
    const unsigned char* aBytes = first.m_bytes.data();
    const unsigned char* bBytes = second.m_bytes.data();
    auto a = first.m_keys.cbegin();
    auto b = second.m_keys.cbegin();
    const auto aEnd = first.m_keys.cend();
    const auto bEnd = second.m_keys.cend();
    std::vector<quint32> result;
    result.reserve(first.count() + second.count());
    while (a != aEnd && b != bEnd) {
        if (less(*b, bBytes, *a, aBytes))
            result.push_back(shift + (b++)->pos);
        else
            result.push_back((a++)->pos);
    }
    for (; a != aEnd; ++a)
        result.push_back(a->pos);
    for (; b != bEnd; ++b)
        result.push_back(shift + b->pos);
    return result;
}

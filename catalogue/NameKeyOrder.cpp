#include "catalogue/NameKeyOrder.h"

#include <algorithm>
#include <cstring>

void NameKeyOrder::reserve(size_t entries, size_t keyBytes) {
    m_keys.reserve(entries);
    m_bytes.reserve(keyBytes);
}

void NameKeyOrder::add(EntryKind typ, const char* name, size_t length) {
    // Room for the key and the name; the name's copy is dropped again when
    // it equals the key.
    const size_t offset = m_bytes.size();
    m_bytes.resize(offset + 2 * length);
    unsigned char* dst = m_bytes.data() + offset;
    if (length > 0) // an empty name (a placeholder) may come with no bytes at all
        std::memcpy(dst + length, name, length);
    quint64 prefix[2] = {0, 0};
    bool cased = false;
    for (size_t k = 0; k < length; ++k) {
        unsigned char c = static_cast<unsigned char>(name[k]);
        if (c >= 'A' && c <= 'Z') {
            c += 'a' - 'A';
            cased = true;
        }
        dst[k] = c;
        if (k < 16)
            prefix[k / 8] |= quint64(c) << (56 - 8 * (k % 8));
    }
    if (!cased)
        m_bytes.resize(offset + length);
    m_keys.push_back({{prefix[0], prefix[1]},
                      quint16(typ),
                      quint16(cased),
                      quint32(m_keys.size()),
                      quint32(offset),
                      quint32(length)});
}

bool NameKeyOrder::less(const Key& a, const unsigned char* aBytes, const Key& b,
                        const unsigned char* bBytes) {
    if (a.typ != b.typ)
        return a.typ < b.typ;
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
    return std::memcmp(aBytes + a.offset + a.length, bBytes + b.offset + b.length, a.length) < 0;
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

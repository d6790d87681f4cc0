// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ScanEntryBuilder.h"

#include "catalogue/ExclusionPatterns.h"
#include "catalogue/FileNameFilter.h"
#include "catalogue/SharedBlock.h"

#include <cstring>
#include <exception>

void ScanEntryBuilder::reserve(size_t entries) {
    m_items.reserve(entries);
    m_order.reserve(entries, entries * 8); // long names and names with capitals
}

bool ScanEntryBuilder::leftOut(const ListedBatch& batch, const ListedBatch::Entry& entry) {
    if (!m_exclusions)
        return false;
    if (!m_relativeFolder.isEmpty() && !m_relativeFolder.endsWith('/'))
        m_relativeFolder += '/';
    m_path = m_relativeFolder;
    m_path.append(batch.name(entry), entry.nameLength);
    return m_exclusions->excludes(m_path, entry.isDir);
}

void ScanEntryBuilder::add(const ListedBatch& batch) {
    // The filter first, in listing order. When it fails, the entries before
    // the failing one are still built.
    m_passing.clear();
    std::exception_ptr error;
    try {
        for (size_t i = 0; i < batch.entries.size(); ++i) {
            const ListedBatch::Entry& l = batch.entries[i];
            // Folders are never filtered by name, but may be left out.
            if ((l.isDir || passes(m_filter, QByteArrayView(batch.name(l), l.nameLength))) &&
                !leftOut(batch, l))
                m_passing.push_back(quint32(i));
            else
                m_filteredOut = true;
        }
    } catch (...) {
        error = std::current_exception();
    }

    // The names in one block, "name\0", sized exactly; the entries share it.
    qsizetype nameBytes = 0;
    for (const quint32 i : m_passing)
        nameBytes += batch.entries[i].nameLength + 1;
    QByteArray names(nameBytes, Qt::Uninitialized);
    char* const namesStart = names.data();
    char* n = namesStart;
    for (const quint32 i : m_passing) {
        const ListedBatch::Entry& l = batch.entries[i];
        const char* name = batch.name(l);
        CatalogueEntry& item = m_items.emplace_back();
        std::memcpy(n, name, l.nameLength + 1); // with its zero
        item.name = sliceOfBlock(names, n - namesStart, l.nameLength);
        n += l.nameLength + 1;
        item.mtime = l.mtime;
        item.mtimeNs = l.mtimeNs;
        item.fingerprint = l.fingerprint;
        if (l.isDir) {
            item.kind = EntryKind::Folder;
            item.icon = ImgFolder;
        } else {
            item.kind = EntryKind::File;
            item.icon = ImgFile;
            item.bytes = l.size;
            item.special = l.isSpecial;
            item.link = l.isLink;
            item.readOnly = l.readOnly;
        }
        m_order.add(item.kind, name, l.nameLength);
    }
    m_order.sortAdded();
    if (error)
        std::rethrow_exception(error);
}

#include "catalogue/ScanEntryBuilder.h"

#include "catalogue/FileNameFilter.h"
#include "catalogue/SharedBlock.h"

#include <cstring>
#include <exception>
#include <string>

namespace {

bool endsWithSeparator(const QByteArray& path) {
#ifdef Q_OS_WIN
    return path.endsWith('\\') || path.endsWith('/');
#else
    return path.endsWith('/');
#endif
}

#ifdef Q_OS_WIN
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

} // namespace

ScanEntryBuilder::ScanEntryBuilder(const QByteArray& path, const QByteArray& relPath,
                                   const FileNameFilter* filter)
    : m_filter(filter), m_path(path), m_dirWithSep(path), m_relPath(relPath),
      m_folderSize(QStringLiteral("0")) {
    if (!endsWithSeparator(m_dirWithSep))
        m_dirWithSep += Separator;
}

void ScanEntryBuilder::reserve(size_t entries) {
    m_items.reserve(entries);
    m_order.reserve(entries, entries * 32); // keys, and names with capitals
}

void ScanEntryBuilder::add(const ListedBatch& batch) {
    // The filter first, in listing order. When it fails, the entries before
    // the failing one are still built.
    m_passing.clear();
    std::exception_ptr error;
    try {
        for (size_t i = 0; i < batch.entries.size(); ++i) {
            const ListedBatch::Entry& l = batch.entries[i];
            // Folders are never filtered.
            if (l.isDir || passes(m_filter, QByteArrayView(batch.name(l), l.nameLength)))
                m_passing.push_back(quint32(i));
        }
    } catch (...) {
        error = std::current_exception();
    }

    // The names in one block, "name\0", the paths of the files in another,
    // "path\0", and the texts of the files in a third, "date\0size\0", sized
    // exactly. The trees keep names and texts; the paths go with the catalogue.
    qsizetype nameBytes = 0;
    qsizetype pathBytes = 0;
    for (const quint32 i : m_passing) {
        const ListedBatch::Entry& l = batch.entries[i];
        nameBytes += l.nameLength + 1;
        if (!l.isDir)
            pathBytes += m_dirWithSep.size() + l.nameLength + 1;
    }
    QByteArray names(nameBytes, Qt::Uninitialized);
    QByteArray paths(pathBytes, Qt::Uninitialized);
    char* const namesStart = names.data();
    char* const pathsStart = paths.data();
    char* n = namesStart;
    char* p = pathsStart;
    m_texts.clear();
    const size_t firstNew = m_items.size();

    for (const quint32 i : m_passing) {
        const ListedBatch::Entry& l = batch.entries[i];
        const char* name = batch.name(l);
        CatalogueEntry& item = m_items.emplace_back();
        item.relPath = m_relPath;
        std::memcpy(n, name, l.nameLength);
        n[l.nameLength] = 0;
        item.name = SliceOfBlock(names, n - namesStart, l.nameLength);
        n += l.nameLength + 1;
        if (l.isDir) {
            item.kind = EntryKind::Folder;
            item.icon = ImgFolder;
            item.mtime = l.mtime;
            m_times.convert(l.mtime, item.timeText);
            item.sizeText = m_folderSize;
            item.path = m_path;
        } else {
            item.kind = EntryKind::File;
            item.icon = ImgFile;
            item.bytes = l.size;
            const qsizetype dirLength = m_dirWithSep.size();
            std::memcpy(p, m_dirWithSep.constData(), size_t(dirLength));
            std::memcpy(p + dirLength, name, l.nameLength);
            p[dirLength + l.nameLength] = 0;
            item.path = SliceOfBlock(paths, p - pathsStart, dirLength + l.nameLength);
            p += dirLength + l.nameLength + 1;
            // Collected first, placed once their total length is known.
            item.mtime = l.mtime;
            const QStringView date = m_times.convert(l.mtime);
            m_texts.insert(m_texts.end(), date.utf16(), date.utf16() + date.size());
            m_texts.push_back(0);
            const QStringView size = m_sizes.text(l.size);
            m_texts.insert(m_texts.end(), size.utf16(), size.utf16() + size.size());
            m_texts.push_back(0);
        }
        m_order.add(item.kind, name, l.nameLength);
    }

    if (!m_texts.empty()) {
        QString texts(qsizetype(m_texts.size()), Qt::Uninitialized);
        char16_t* const start = reinterpret_cast<char16_t*>(texts.data());
        std::memcpy(start, m_texts.data(), m_texts.size() * sizeof(char16_t));
        const char16_t* q = start;
        for (size_t k = firstNew; k < m_items.size(); ++k) {
            CatalogueEntry& item = m_items[k];
            if (item.kind == EntryKind::Folder)
                continue;
            const qsizetype dateLength = qsizetype(std::char_traits<char16_t>::length(q));
            item.timeText = SliceOfBlock(texts, q - start, dateLength);
            q += dateLength + 1;
            const qsizetype sizeLength = qsizetype(std::char_traits<char16_t>::length(q));
            item.sizeText = SliceOfBlock(texts, q - start, sizeLength);
            q += sizeLength + 1;
        }
    }
    m_order.sortAdded();
    if (error)
        std::rethrow_exception(error);
}

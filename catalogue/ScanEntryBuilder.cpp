#include "catalogue/ScanEntryBuilder.h"

#include "catalogue/RegExFilter.h"
#include "catalogue/SharedBlock.h"

#include <cstring>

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

TScanEntryBuilder::TScanEntryBuilder(const QByteArray& path, const QByteArray& relPath)
    : m_path(path), m_dirWithSep(path), m_relPath(relPath), m_folderSize(QStringLiteral("0")) {
    if (!endsWithSeparator(m_dirWithSep))
        m_dirWithSep += Separator;
}

void TScanEntryBuilder::add(const TListedBatch& batch) {
    for (const TListedBatch::Entry& l : batch.entries) {
        const char* name = batch.name(l);
        // Folders are never filtered.
        if (!l.isDir && !RegExFilterMatches(QByteArrayView(name, l.nameLength)))
            continue;
        TddItem& item = m_items.emplace_back();
        item.ddRelPath = m_relPath;
        if (l.isDir) {
            item.ddItemTyp = TVerzeichnis;
            item.ddImageIdx = ImgFolder;
            item.ddDatName = QByteArray(name, l.nameLength);
            m_times.convert(l.mtime, item.ddDatum, item.ddDatForm);
            item.ddSizeForm = m_folderSize;
            item.ddAllPath = m_path;
        } else {
            item.ddItemTyp = TDatei;
            item.ddImageIdx = ImgFile;
            item.ddGroesse = l.size;
            const QStringView date = m_times.convert(l.mtime, item.ddDatum);
            TextsInOneBlock(date, m_sizes.text(l.size), item.ddDatForm, item.ddSizeForm);
            QByteArray all(m_dirWithSep.size() + l.nameLength, Qt::Uninitialized);
            std::memcpy(all.data(), m_dirWithSep.constData(), size_t(m_dirWithSep.size()));
            std::memcpy(all.data() + m_dirWithSep.size(), name, l.nameLength);
            item.ddDatName = TailSharingBlock(all, l.nameLength);
            item.ddAllPath = std::move(all);
        }
        m_order.add(item.ddItemTyp, name, l.nameLength);
    }
    m_order.sortAdded();
}

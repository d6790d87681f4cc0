// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Catalogue.h"

#include "base/PathBelow.h"
#include "catalogue/DirReader.h"
#include "catalogue/ExclusionPatterns.h"
#include "catalogue/FileNameFilter.h"
#include "catalogue/FolderCase.h"
#include "catalogue/MoveInOrder.h"
#include "catalogue/NameKey.h"
#include "catalogue/NameKeyOrder.h"
#include "catalogue/NonDataEntries.h"
#include "catalogue/RootFolder.h"
#include "catalogue/ScanEntryBuilder.h"
#include "catalogue/TwoThreadScan.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// The folder's path below the root with "/" between names, as exclusion
// patterns are written.
QByteArray relativeFolder(const QByteArray& path, const QByteArray& root) {
    QByteArray rel = pathBelow(path, root);
#ifdef Q_OS_WIN
    rel.replace('\\', '/');
#endif
    return rel;
}

// Appends the entries of from to to in the given order.
void appendInOrder(std::vector<CatalogueEntry>& to, std::vector<CatalogueEntry>& from,
                   const std::vector<quint32>& order) {
    const size_t start = to.size();
    to.resize(start + order.size());
    moveInOrder(to.data() + start, order.data(), order.size(), from);
}

void appendAll(std::vector<CatalogueEntry>& to, std::vector<CatalogueEntry>& from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// Up to this many entries a directory is read on the calling thread alone:
// starting a thread would cost more than it saves.
constexpr size_t SmallFolder = 1024;

// A run of entries whose requests go out together on a slow file system:
// enough to keep every request of the pool busy, few enough that a stop is
// heard soon.
constexpr size_t RequestBatch = 2048;

bool stopped(const ScanSettings& settings) {
    return settings.stop && settings.stop->load(std::memory_order_relaxed);
}

// Of the names gone since the listing, those that may have taken part: a
// folder not left out, or a file the filter passes.
std::vector<QByteArray> takingPart(std::vector<QByteArray> names, const ScanSettings& settings,
                                   const QByteArray& relative) {
    std::erase_if(names, [&](const QByteArray& name) {
        const QByteArray path = relative + name;
        const auto excludes = [&](bool folder) {
            return settings.exclusions && settings.exclusions->excludes(path, folder);
        };
        if (!excludes(true))
            return false;
        try {
            return !passes(settings.filter, name) || excludes(false);
        } catch (...) {
            return false; // a bad filter is told at the first file
        }
    });
    // In one order whichever thread met them.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int compareNameKeys(const QByteArray& a, const QByteArray& b) {
    const auto* p = reinterpret_cast<const unsigned char*>(a.constData());
    const auto* q = reinterpret_cast<const unsigned char*>(b.constData());
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == q[i])
            continue;
        const unsigned char x = namekey::foldByte(p[i]);
        const unsigned char y = namekey::foldByte(q[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareNameBytes(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    const int c = n > 0 ? std::memcmp(a.constData(), b.constData(), size_t(n)) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareEntries(const CatalogueEntry& item1, const CatalogueEntry& item2) {
    if (item1.kind != item2.kind)
        return item1.kind < item2.kind ? -1 : 1;
    const int c = compareNameKeys(item1.name, item2.name);
    return c != 0 ? c : compareNameBytes(item1.name, item2.name);
}

CatalogueEntry& Catalogue::at(int i) {
    Q_ASSERT(i >= 0 && i < count());
    return m_items[size_t(i)];
}

const CatalogueEntry& Catalogue::at(int i) const {
    Q_ASSERT(i >= 0 && i < count());
    return m_items[size_t(i)];
}

CatalogueEntry& Catalogue::add() {
    return m_items.emplace_back();
}

void Catalogue::sort() {
    NameKeyOrder keys;
    keys.reserve(m_items.size(), 0);
    for (const CatalogueEntry& item : m_items)
        keys.add(item.kind, item.name.constData(), size_t(item.name.size()));
    std::vector<CatalogueEntry> sorted;
    appendInOrder(sorted, m_items, keys.sorted());
    m_items.swap(sorted);
}

QByteArray Catalogue::relativePath() const {
    return pathBelow(m_directory, m_root);
}

QByteArray Catalogue::allPath(const CatalogueEntry& item) const {
    if (item.name.isEmpty())
        return {};
    if (item.kind == EntryKind::Folder)
        return m_directory;
#ifdef Q_OS_WIN
    const bool separated = m_directory.endsWith('\\') || m_directory.endsWith('/');
    constexpr char Separator = '\\';
#else
    const bool separated = m_directory.endsWith('/');
    constexpr char Separator = '/';
#endif
    QByteArray path;
    path.reserve(m_directory.size() + 1 + item.name.size());
    path.append(m_directory);
    if (!separated)
        path.append(Separator);
    return path.append(item.name);
}

void Catalogue::scan(const QByteArray& path, const ScanSettings& settings) {
    FolderStatus status;
    scan(path, settings, status);
}

void Catalogue::scan(const QByteArray& path, const ScanSettings& settings, FolderStatus& status,
                     std::span<const FolderIdentity> avoid) {
    const bool allowHidden = settings.hidden;
    m_directory = path;
    m_root = settings.root;

    status = FolderStatus();
#ifdef Q_OS_WIN
    DirReader reader(path);
#else
    // Below a root opened once, each folder is opened from it.
    FileSystem& fileSystem = settings.fileSystem ? *settings.fileSystem : FileSystem::local();
    DirReader reader = settings.rootFolder ? DirReader(settings.rootFolder->openFolder(path))
                                           : DirReader(path, fileSystem);
#endif
    QByteArray relative = relativeFolder(path, settings.root);
    if (!relative.isEmpty() && !relative.endsWith('/'))
        relative += '/';
    ScanEntryBuilder own(settings.filter, settings.exclusions, relative);
    ScanEntryBuilder helper(settings.filter, settings.exclusions, relative);
    std::optional<NonDataEntries> nonData;
    const int before = count();
    struct NoteLeftovers {
        Catalogue& catalogue;
        const DirReader& reader;
        const ScanEntryBuilder& own;
        const ScanEntryBuilder& helper;
        const std::optional<NonDataEntries>& nonData;
        const ScanSettings& settings;
        const QByteArray& relative;
        int before;
        FolderStatus& status;
        ~NoteLeftovers() {
            status.leftovers = reader.sawTemporaries();
            status.leftOut = reader.skippedHidden() || own.filteredOut() || helper.filteredOut();
            if (nonData && !nonData->isEmpty())
                status.leftOut = catalogue.leaveOut(*nonData) || status.leftOut;
            status.vanished = takingPart(reader.vanished(), settings, relative);
            status.listedNothing = status.readWhole() && catalogue.count() == before &&
                                   !status.leftOut && !status.leftovers && status.vanished.empty();
        }
    } noteLeftovers{*this, reader, own, helper, nonData, settings, relative, before, status};
    status.identified = reader.identity(status.id);
    if (reader.isOpen())
        nonData.emplace(reader.folder(), status.id.dev, relative, settings);
    if (status.identified && std::find(avoid.begin(), avoid.end(), status.id) != avoid.end()) {
        status.notEntered = true;
        return;
    }
    if (!reader.isOpen()) {
        status.error = reader.error();
        return;
    }
    const auto whole = [&] { return !own.filteredOut() && !helper.filteredOut(); };
    if (settings.requests) {
        scanWithRequests(reader, settings, own, status);
        askCase(reader, settings, whole(), status);
        return;
    }
    auto first = std::make_unique<ListedBatch>();
    if (!reader.read(*first, SmallFolder, allowHidden)) {
        // All listed: built here, without a second thread.
        reader.resolve(*first);
        try {
            own.add(*first);
        } catch (...) {
            // A bad filter fails at the first file: the folders listed before
            // it stay, in listing order.
            appendAll(m_items, own.items());
            throw;
        }
        finish(reader, own, status);
        askCase(reader, settings, whole(), status);
        return;
    }

    // Either thread may end up building most of the entries.
    const size_t expected = reader.entriesHint();
    own.reserve(expected);
    helper.reserve(expected);
    TwoThreadScan scan(reader, allowHidden, own, helper, settings.stop);
    scan.run(std::move(first), m_items);
    if (stopped(settings)) {
        status.error = ECANCELED;
        return;
    }
    if ((status.error = reader.error()) != 0)
        return;
    if (m_items.empty()) {
        scan.placeInOrder(m_items);
    } else {
        // Appending to a filled catalogue: sort everything together.
        appendAll(m_items, own.items());
        appendAll(m_items, helper.items());
        sort();
    }
    askCase(reader, settings, whole(), status);
}

void Catalogue::askCase(const DirReader& reader, const ScanSettings& settings, bool whole,
                        FolderStatus& status) const {
    if (status.error != 0)
        return;
    status.ignoresCase =
        folderIgnoresCase(reader.folder(), status.id.dev, settings.rootFileSystem, m_items, whole,
                          status.fileSystem, status.deviceIgnoresCase);
}

bool Catalogue::leaveOut(const NonDataEntries& nonData) {
    return std::erase_if(m_items, [&](const CatalogueEntry& item) {
               return nonData.excludes(item.name, item.kind == EntryKind::Folder);
           }) > 0;
}

void Catalogue::scanWithRequests(DirReader& reader, const ScanSettings& settings,
                                 ScanEntryBuilder& own, FolderStatus& status) {
    // The waiting is for the server, not for this machine's cores: one
    // thread lists and builds while the pool keeps the requests in flight.
    ListedBatch batch;
    for (bool more = true; more;) {
        batch.clear();
        more = reader.read(batch, RequestBatch, settings.hidden);
        reader.resolve(batch, settings.requests, settings.stop);
        try {
            own.add(batch);
        } catch (...) {
            appendAll(m_items, own.items());
            throw;
        }
        if (stopped(settings)) {
            status.error = ECANCELED;
            return;
        }
    }
    finish(reader, own, status);
}

void Catalogue::finish(DirReader& reader, ScanEntryBuilder& own, FolderStatus& status) {
    // What was read of a folder that failed half-way is not its content.
    if ((status.error = reader.error()) != 0)
        return;
    if (m_items.empty()) {
        // The emptied catalogue keeps its storage from the last scan.
        appendInOrder(m_items, own.items(), own.order().sorted());
        return;
    }
    appendAll(m_items, own.items());
    sort();
}

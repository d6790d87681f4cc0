// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/DirReader.h"

#include "catalogue/FileFingerprint.h"
#include "catalogue/RequestPool.h"
#include "fs/TemporaryName.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

void DirReader::fail(int error) const {
    int none = 0;
    m_error.compare_exchange_strong(none, error, std::memory_order_relaxed);
}

// The listing keeps the name bytes exactly; QDirIterator drops names that
// are not valid UTF-8. Each entry is looked at relative to the open folder.
DirReader::DirReader(const QByteArray& dir, FileSystem& fileSystem) {
    take(fileSystem.openFolder(dir, FolderUse::List));
}

DirReader::DirReader(Result<std::unique_ptr<FolderHandle>> folder) {
    take(std::move(folder));
}

void DirReader::take(Result<std::unique_ptr<FolderHandle>> folder) {
    if (!folder) {
        fail(folder.error().code);
        return;
    }
    const Result<EntryStatus> st = folder.value()->status();
    if (!st) {
        fail(st.error().code);
        return;
    }
    m_folder = std::move(folder).value();
    m_id = {st->device, st->inode};
    m_size = st->size;
}

DirReader::~DirReader() = default;

bool DirReader::isOpen() const {
    return m_folder != nullptr;
}

size_t DirReader::entriesHint() const {
    // An ext4 directory takes some 30 to 40 bytes per entry; a guess too
    // high costs nothing, as untouched reserved memory is never paged in.
    if (m_size <= 0)
        return 0;
    return std::min<size_t>(size_t(m_size) / 24, size_t(1) << 24);
}

bool DirReader::identity(FolderIdentity& id) const {
    if (!m_folder)
        return false;
    id = m_id;
    return true;
}

const FolderHandle* DirReader::folder() const {
    return m_folder.get();
}

bool DirReader::read(ListedBatch& batch, size_t maxEntries, bool allowHidden) {
    while (batch.entries.size() < maxEntries) {
        const size_t from = batch.entries.size();
        const Result<bool> more = m_folder->readNames(batch, maxEntries);
        if (!more) {
            fail(more.error().code);
            return false;
        }
        // What is never listed is taken out again, in place.
        size_t kept = from;
        size_t nameEnd =
            from == 0 ? 0
                      : batch.entries[from - 1].nameOffset + batch.entries[from - 1].nameLength + 1;
        for (size_t i = from; i < batch.entries.size(); ++i) {
            ListedBatch::Entry e = batch.entries[i];
            const char* name = batch.name(e);
            // Temporaries are hidden names: seen also where hidden files are left out.
            if (TemporaryName::matches(name, e.nameLength)) {
                m_sawTemporaries = true;
                continue;
            }
#ifdef Q_OS_WIN
            // Hidden there is the attribute; ".gitignore" is a file like any.
            const bool hidden = e.hidden;
#else
            const bool hidden = name[0] == '.';
#endif
            if (hidden && !allowHidden) {
                m_skippedHidden = true;
                continue;
            }
            if (e.nameOffset != nameEnd) {
                std::memmove(batch.names.data() + nameEnd, name, e.nameLength + 1);
                e.nameOffset = quint32(nameEnd);
            }
            nameEnd += e.nameLength + 1;
            batch.entries[kept++] = e;
        }
        batch.entries.resize(kept);
        batch.names.resize(nameEnd);
        if (!*more)
            return false;
    }
    return true;
}

namespace {

constexpr int Vanished = -1;
constexpr int NotAsked = -2; // a stop came first

// Fills in e's data; 0 when done, Vanished when it is gone since the listing,
// else the error that keeps it from being read.
int statEntry(const FolderHandle& folder, const char* name, ListedBatch::Entry& e) {
    // The entry itself: a link is backed up as a link, so what it points to
    // is never looked at (nor is a folder it points to entered).
    const Result<EntryStatus> r =
        folder.statusAt(QByteArray::fromRawData(name, qsizetype(e.nameLength)));
    if (!r)
        // Gone since the listing, or the folder may be listed but not
        // entered (no search right): then it cannot be read.
        return r.error().code == ENOENT ? Vanished : r.error().code;
    const EntryStatus& st = *r;
    e.isDir = st.isFolder();
    e.isLink = st.isLink();
    e.isSpecial = st.type == EntryType::Other;
    e.size = e.isDir ? 0 : st.size;
    e.mtime = st.modified.seconds;
    e.mtimeNs = st.modified.nanoseconds;
    e.fingerprint = FileFingerprint(st);
    e.readOnly = st.readOnly();
    return 0;
}

} // namespace

void DirReader::noteVanished(const char* name) const {
    const std::lock_guard lock(m_vanishedLock);
    m_vanished.emplace_back(name);
}

std::vector<QByteArray> DirReader::vanished() const {
    const std::lock_guard lock(m_vanishedLock);
    return m_vanished;
}

void DirReader::resolve(ListedBatch& batch, RequestPool* pool,
                        const std::atomic<bool>* stop) const {
    if (!m_folder || m_folder->listingHasStatus())
        return;
    size_t kept = 0;
    if (!pool || batch.entries.size() < 2) {
        for (ListedBatch::Entry e : batch.entries) {
            if (const int error = statEntry(*m_folder, batch.name(e), e); error != 0) {
                if (error > 0)
                    fail(error);
                else
                    noteVanished(batch.name(e));
                continue;
            }
            batch.entries[kept++] = e;
        }
        batch.entries.resize(kept);
        return;
    }
    std::vector<int> errors(batch.entries.size());
    pool->forEach(batch.entries.size(), [&](size_t i) {
        // A request already out is answered after a round trip; the rest
        // are not sent once nobody wants them.
        if (stop && stop->load(std::memory_order_relaxed)) {
            errors[i] = NotAsked;
            return;
        }
        ListedBatch::Entry& e = batch.entries[i];
        errors[i] = statEntry(*m_folder, batch.name(e), e);
    });
    // In listing order, so the error kept is the one a single request at a
    // time would have met first.
    for (size_t i = 0; i < batch.entries.size(); ++i) {
        if (errors[i] != 0) {
            if (errors[i] > 0)
                fail(errors[i]);
            else if (errors[i] == Vanished)
                noteVanished(batch.name(batch.entries[i]));
            continue;
        }
        batch.entries[kept++] = batch.entries[i];
    }
    batch.entries.resize(kept);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"
#include "fs/FileSystem.h"
#include "fs/ListedBatch.h"

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <mutex>
#include <vector>

// Reads one directory in runs of names; the entries' data (kind, size,
// time) is filled in by resolve(), which any thread may call for its own
// batch while the listing goes on, so that the costly part of a large
// directory can be shared out.
//
// Linux: the folder is read through the file-system layer (FolderHandle).
// A link is listed with its own data (a file of the size of its text, with
// its own time), never with that of what it points to, and a link to a
// folder is not a folder; an entry that vanishes between listing and
// resolving is left out and named by vanished(). Hidden means a name
// starting with ".". A path longer than PATH_MAX is opened piece by piece.
// Windows: the listing gives everything at once, resolve() does nothing,
// hidden is the attribute.
class RequestPool;

class DirReader {
public:
    // The directory is closed again by the destructor.
    explicit DirReader(const QByteArray& dir, FileSystem& fileSystem = FileSystem::local());
#ifndef Q_OS_WIN
    // Reads the folder opened, or tells why it could not be opened.
    explicit DirReader(Result<std::unique_ptr<FolderHandle>> folder);
#endif
    ~DirReader();
    DirReader(const DirReader&) = delete;
    DirReader& operator=(const DirReader&) = delete;

    // False when the directory cannot be listed (missing, no access, a file).
    bool isOpen() const;
    // Why the directory could not be listed whole, as far as known: the
    // system's error number (Windows: its error code), 0 while nothing
    // failed. An entry that vanished since the listing is no failure.
    int error() const {
        return m_error.load(std::memory_order_relaxed);
    }
    // The open directory's identity on disk; false where there is none.
    bool identity(FolderIdentity& id) const;
    // The open directory, for questions about the folder itself; null
    // where there is none (and on Windows).
    const FolderHandle* folder() const;
    // Appends the next names (never "." and "..", hidden ones only when
    // allowed) until the batch holds maxEntries. False once the listing is
    // at its end.
    bool read(ListedBatch& batch, size_t maxEntries, bool allowHidden);
    // Fills in what read() left open, with requests kept in flight by pool
    // (null: one at a time). Either way the batch and error() end the same.
    // Once stop is set no more requests go out, and the batch is not whole.
    void resolve(ListedBatch& batch, RequestPool* pool = nullptr,
                 const std::atomic<bool>* stop = nullptr) const;
    // The listing met temporaries of Ordovin's copies (never listed): a copy
    // may have been killed there.
    bool sawTemporaries() const {
        return m_sawTemporaries;
    }
    // Hidden names were passed over, as asked.
    bool skippedHidden() const {
        return m_skippedHidden;
    }
    // The names listed that were gone when resolve() looked at them.
    std::vector<QByteArray> vanished() const;
    // A generous guess at the number of entries, from the directory's size
    // on disk; 0 when there is none. Only for reserving room.
    size_t entriesHint() const;

private:
    // Keeps the first failure; resolve() may report from two threads.
    void fail(int error) const;
#ifndef Q_OS_WIN
    void take(Result<std::unique_ptr<FolderHandle>> folder);
#endif

#ifndef Q_OS_WIN
    void noteVanished(const char* name) const;
    mutable std::mutex m_vanishedLock; // resolve() may run on two threads
    mutable std::vector<QByteArray> m_vanished;
#endif
    mutable std::atomic<int> m_error{0};
    bool m_sawTemporaries = false;
    bool m_skippedHidden = false;
#ifdef Q_OS_WIN
    struct FindData;
    FindData* m_find; // the handle and the entry not yet taken
#else
    std::unique_ptr<FolderHandle> m_folder;
    FolderIdentity m_id;
    qint64 m_size = 0; // of the directory itself
#endif
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"
#include "fs/EntryStatus.h"

#include <QtGlobal>

// An open file of a FileSystem, closed when the handle goes. Calls on one
// handle come from one thread at a time.
class FileHandle {
public:
    virtual ~FileHandle() = default;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Reads up to length bytes at offset: the count read, 0 at the end.
    virtual Result<qint64> readAt(qint64 offset, char* data, qint64 length) = 0;
    // Writes all length bytes at offset.
    virtual Result<void> writeAt(qint64 offset, const char* data, qint64 length) = 0;
    // Copies up to length bytes of source at sourceOffset to offset here,
    // inside the file system where it can (a server copy, shared blocks):
    // the count copied, 0 at the source's end. EXDEV, ENOSYS, EOPNOTSUPP
    // or EINVAL: it cannot, the caller reads and writes.
    virtual Result<qint64> copyFrom(FileHandle& source, qint64 sourceOffset, qint64 offset,
                                    qint64 length) = 0;
    // Where the next part holding data starts at or after offset, and where
    // it ends; {offset, size} where holes are not known.
    struct Extent {
        qint64 start = 0;
        qint64 end = 0;
    };
    virtual Result<Extent> dataAt(qint64 offset) = 0;
    virtual Result<void> resize(qint64 size) = 0;

    virtual Result<EntryStatus> status() const = 0;
    // The times it is to carry (modified, and accessed where given).
    virtual Result<void> setTimes(FileTime modified, const FileTime* accessed = nullptr) = 0;
    // The permission bits: ENOTSUP where the file system keeps none.
    virtual Result<void> setMode(quint32 mode) = 0;
    virtual Result<void> setOwner(quint32 owner, quint32 group) = 0;

    enum class Flush : quint8 {
        Data, // the content and what is needed to read it back
        All,  // also times and modes
    };
    // Makes what was written durable.
    virtual Result<void> flush(Flush what = Flush::All) = 0;
    // A lock held until the handle goes, without waiting: false when
    // another handle (of this process or another) holds one that keeps it
    // out. An exclusive lock keeps out every other; shared ones keep out
    // only an exclusive one.
    enum class Lock : quint8 { Exclusive, Shared };
    virtual Result<bool> tryLock(Lock kind = Lock::Exclusive) = 0;

    // The system's descriptor, for code not yet moved onto the layer; -1
    // where there is none (a file system in memory, Windows).
    virtual int descriptor() const { return -1; }

protected:
    FileHandle() = default;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FileHandle.h"

#ifndef Q_OS_WIN

// A file open on the POSIX disk, by its descriptor.
class PosixFile final : public FileHandle {
public:
    // Takes over fd, which the destructor closes: the caller must not close it, nor give it to a
    // second object.
    explicit PosixFile(int fd) : m_fd(fd) {}
    ~PosixFile() override;

    Result<qint64> readAt(qint64 offset, char* data, qint64 length) override;
    Result<void> writeAt(qint64 offset, const char* data, qint64 length) override;
    // May copy less than length; to go on, move both offsets by the result and call again.
    Result<qint64> copyFrom(FileHandle& source, qint64 sourceOffset, qint64 offset,
                            qint64 length) override;
    Result<Extent> dataAt(qint64 offset) override;
    Result<void> resize(qint64 size) override;
    Result<EntryStatus> status() const override;
    Result<void> setTimes(FileTime modified, const FileTime* accessed) override;
    Result<void> setMode(quint32 mode) override;
    Result<void> setOwner(quint32 owner, quint32 group) override;
    Result<void> flush(Flush what) override;
    Result<bool> tryLock(Lock kind) override;
    // Lent, not given away: the number is valid only as long as this object lives.
    int descriptor() const override { return m_fd; }

private:
    int m_fd;
};

#endif

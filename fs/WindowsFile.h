// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FileHandle.h"

#include <QByteArray>

#ifdef Q_OS_WIN

// A file open on the Windows disk, by its handle.
class WindowsFile final : public FileHandle {
public:
    // Takes over handle; path only names it in errors.
    WindowsFile(void* handle, QByteArray path) : m_handle(handle), m_path(std::move(path)) {}
    // Closes the handle, so nobody else may.
    ~WindowsFile() override;

    // May give fewer bytes than asked; 0 at the end of the file.
    Result<qint64> readAt(qint64 offset, char* data, qint64 length) override;
    // Writes everything or fails; pieces written before a failure stay in the file.
    Result<void> writeAt(qint64 offset, const char* data, qint64 length) override;
    Result<qint64> copyFrom(FileHandle& source, qint64 sourceOffset, qint64 offset,
                            qint64 length) override;
    Result<Extent> dataAt(qint64 offset) override;
    Result<void> resize(qint64 size) override;
    Result<EntryStatus> status() const override;
    Result<void> setTimes(FileTime modified, const FileTime* accessed) override;
    Result<void> setMode(quint32 mode) override;
    Result<void> setOwner(quint32 owner, quint32 group) override;
    Result<void> flush(Flush what) override;
    // False means that another handle holds the lock, which is no error.
    Result<bool> tryLock(Lock kind) override;

    // Lent, not handed over: valid only while this object lives.
    void* handle() const { return m_handle; }

private:
    void* m_handle;
    QByteArray m_path;
};

#endif

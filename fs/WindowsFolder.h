// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FolderHandle.h"

#include <QByteArray>
#include <vector>

#ifdef Q_OS_WIN

// A folder open on the Windows disk, by its handle. Every entry below it
// is opened by name relative to that handle (as openat on Linux), its
// reparse points opened themselves: a junction or symbolic link below the
// folder is looked at, renamed or removed, never followed. The path is kept
// for the calls that take only paths (hard links, links followed on
// purpose) and for errors.
class WindowsFolder final : public FolderHandle {
public:
    // Takes over handle.
    WindowsFolder(void* handle, QByteArray path) : m_handle(handle), m_path(std::move(path)) {}
    ~WindowsFolder() override;

    Result<EntryStatus> status() const override;
    Result<bool> readNames(ListedBatch& batch, size_t maxEntries) override;
    bool listingHasStatus() const override { return true; }
    Result<EntryStatus> statusAt(const QByteArray& name) const override;
    Result<QByteArray> readLinkAt(const QByteArray& name, qint64 sizeHint) const override;
    Result<std::unique_ptr<FolderHandle>> openFolder(const QByteArray& relative, FolderUse use,
                                                     PathLinks links) const override;
    Result<std::unique_ptr<FileHandle>> openFile(const QByteArray& name, Access access) override;
    Result<std::unique_ptr<FileHandle>> createFile(const QByteArray& name, quint32 mode) override;
    Result<std::unique_ptr<FileHandle>> createNameless(quint32 mode) override;
    Result<void> nameFile(FileHandle& file, const QByteArray& name) override;
    Result<void> rename(const QByteArray& from, FolderHandle& target, const QByteArray& to,
                        RenameMode mode) override;
    Result<void> hardLink(const QByteArray& from, FolderHandle& target,
                          const QByteArray& to) override;
    Result<void> remove(const QByteArray& name, Remove what) override;
    Result<void> makeFolder(const QByteArray& name, quint32 mode) override;
    Result<void> makeLink(const QByteArray& name, const QByteArray& text) override;
    Result<void> setTimesAt(const QByteArray& name, FileTime modified,
                            const FileTime* accessed) override;
    Result<void> setModeAt(const QByteArray& name, quint32 mode) override;
    Result<void> setOwnerAt(const QByteArray& name, quint32 owner, quint32 group) override;
    Result<void> flush() override;
    Result<qint64> fileSystemType() const override;
    Result<bool> isMountTop() const override;
    qint8 caseFlag() const override { return 1; }

    // The folder's path as it was opened (UTF-8).
    const QByteArray& path() const { return m_path; }

private:
    QByteArray pathOf(const QByteArray& name) const;

    void* m_handle;
    QByteArray m_path;
    std::vector<char> m_buffer; // what the listing gave and was not taken yet
    size_t m_at = 0;
    size_t m_end = 0;
    bool m_listed = false; // the listing reached its end
};

#endif

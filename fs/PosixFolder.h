// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FolderHandle.h"

#include <vector>

#ifndef Q_OS_WIN

// A folder open on the POSIX disk, by its descriptor. The listing reads the
// descriptor itself (getdents64), so that opening a folder to list it costs
// no more calls than opendir(); each entry is then looked at with fstatat,
// never following a link.
class PosixFolder final : public FolderHandle {
public:
    // Takes over fd.
    explicit PosixFolder(int fd) : m_fd(fd) {}
    ~PosixFolder() override;

    Result<EntryStatus> status() const override;
    Result<bool> readNames(ListedBatch& batch, size_t maxEntries) override;
    bool listingHasStatus() const override { return false; }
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
    qint8 caseFlag() const override;
    int descriptor() const override { return m_fd; }

private:
    int m_fd;
    std::vector<char> m_buffer; // what getdents64 gave and was not taken yet
    size_t m_at = 0;
    size_t m_end = 0;
    bool m_listed = false; // the listing reached its end
};

#endif

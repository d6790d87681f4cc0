// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FileSystem.h"

#include <QByteArray>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// A disk in memory, for tests of the logic above the layer: it can be slow
// (a set wait per call, as a share's round trip), ignore letter case (as FAT
// or SMB), lack hard links (no nameless files either) or modes (every entry
// shows fixed bits and keeps none set), and fail a chosen call, so that a
// fault is reached without root, FUSE or strace. Paths are absolute ("/a/b");
// the disk starts with its root folder "/" only. Any thread may call it.
class MemoryFileSystem final : public FileSystem {
public:
    struct Traits {
        bool ignoresCase = false;
        bool hardLinks = true;
        bool modes = true;
        std::chrono::microseconds delay{0}; // waited in every call
        qint64 type = 0;                    // what fileSystemType() gives
    };
    // The calls a fault can be set on.
    enum class Call : quint8 {
        OpenFolder, // FileSystem::openFolder and FolderHandle::openFolder
        List,       // readNames
        Status,     // status, statusAt, statusOf
        ReadLink,
        OpenFile,
        CreateFile, // createFile and createNameless
        NameFile,
        Rename,
        HardLink,
        Remove,
        MakeFolder,
        MakeLink,
        SetTimes,
        SetMode,
        SetOwner,
        Flush, // a folder's or a file's
        Read,
        Write, // writeAt, copyFrom and resize
    };

    MemoryFileSystem();
    explicit MemoryFileSystem(Traits traits);
    ~MemoryFileSystem() override;

    // Lets the next calls of call fail with error: count of them (-1: every
    // one), after the first skip have passed; only those about name where
    // given (an entry's name, or the last name of a folder or path).
    void fail(Call call, int error, const QByteArray& name = {}, int count = -1, int skip = 0);
    // Every fault set is dropped.
    void clearFaults();
    // How many times call was made.
    int calls(Call call) const;

    // Building a tree, folders on the way made as needed (not counted, no
    // faults, no delay).
    void addFolder(const QByteArray& path, FileTime modified = {}, quint32 mode = 0755);
    void addFile(const QByteArray& path, const QByteArray& content, FileTime modified = {},
                 quint32 mode = 0644);
    void addLink(const QByteArray& path, const QByteArray& text, FileTime modified = {});
    // The content of the file at path (no link followed); none when there is no file.
    std::optional<QByteArray> content(const QByteArray& path) const;

    Result<std::unique_ptr<FolderHandle>> openFolder(const QByteArray& path,
                                                     FolderUse use) override;
    Result<EntryStatus> statusOf(const QByteArray& path, bool followLink) override;
    Result<QByteArray> readLink(const QByteArray& path) override;

    struct Node;
    class Disk;

private:
    std::shared_ptr<Disk> m_disk;
};

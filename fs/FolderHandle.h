// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"
#include "fs/EntryStatus.h"
#include "fs/FileHandle.h"
#include "fs/FileTime.h"

#include <QByteArray>
#include <QtGlobal>
#include <memory>

struct ListedBatch;

// What a folder is opened for.
enum class FolderUse : quint8 {
    List, // to read its entries (and to change them)
    Walk, // only to reach what lies below or above it: needs no right to read it
};

// How a relative path below an open folder is followed.
enum class PathLinks : quint8 {
    // Each name is entered as the folder it is; a link or anything else on
    // the way fails with ELOOP or ENOTDIR, a "." or ".." with EINVAL: what
    // is opened lies below the folder, whatever was put on the way.
    Refused,
    // The path is taken as the system takes it, links on the way followed
    // (a path the user gave; ".." opens the folder above).
    Followed,
};

// How a rename treats an entry already at the new name.
enum class RenameMode : quint8 {
    Replace,   // takes its place
    NoReplace, // fails with EEXIST, also on file systems without such a rename
    Exchange,  // the two entries swap names; ENOENT when there is none
};

// An open folder of a FileSystem, closed when the handle goes. Every name
// is a name in this folder (no "/"), and no call follows a link at that
// name: a link is looked at, read, renamed or removed as a link. The const
// calls may come from several threads at once; the others from one at a
// time.
class FolderHandle {
public:
    virtual ~FolderHandle() = default;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // The folder's own status (its identity, its times).
    virtual Result<EntryStatus> status() const = 0;

    // Listing. Appends the next names (never "." or "..") until batch
    // holds maxEntries: true while more follow, false at the end. Where
    // listingHasStatus(), the entries come with their data; else only the
    // names, and statusAt() gives the rest, from any thread.
    virtual Result<bool> readNames(ListedBatch& batch, size_t maxEntries) = 0;
    virtual bool listingHasStatus() const = 0;

    // The entry name, by itself.
    virtual Result<EntryStatus> statusAt(const QByteArray& name) const = 0;
    // The text of the link name as it was written; sizeHint is its size as
    // its status gave it (0 where not known). ENAMETOOLONG for one cut short.
    virtual Result<QByteArray> readLinkAt(const QByteArray& name, qint64 sizeHint = 0) const = 0;

    // The folder at relative below this one ("" for this one itself).
    virtual Result<std::unique_ptr<FolderHandle>>
    openFolder(const QByteArray& relative, FolderUse use = FolderUse::List,
               PathLinks links = PathLinks::Refused) const = 0;

    enum class Access : quint8 { Read, ReadWrite };
    // The file name for reading or writing: ELOOP for a link, and no wait
    // on a FIFO or device (the caller looks at its status).
    virtual Result<std::unique_ptr<FileHandle>> openFile(const QByteArray& name,
                                                         Access access = Access::Read) = 0;
    // A new file name, where none may be (EEXIST), with the permission
    // bits mode (as the process's umask leaves them).
    virtual Result<std::unique_ptr<FileHandle>> createFile(const QByteArray& name,
                                                           quint32 mode = 0600) = 0;
    // A new file without a name in this folder, given one by nameFile();
    // EOPNOTSUPP (or EISDIR, EINVAL) where the file system holds none.
    virtual Result<std::unique_ptr<FileHandle>> createNameless(quint32 mode = 0600) = 0;
    // Gives the nameless file the name name: EEXIST where one is.
    virtual Result<void> nameFile(FileHandle& file, const QByteArray& name) = 0;

    // Renames from (of this folder) to to (of folder target, which may be
    // this one).
    virtual Result<void> rename(const QByteArray& from, FolderHandle& target, const QByteArray& to,
                                RenameMode mode = RenameMode::NoReplace) = 0;
    // Gives the entry from a second name to (of folder target): EEXIST where
    // one is, EPERM or EOPNOTSUPP where the file system holds no hard links.
    virtual Result<void> hardLink(const QByteArray& from, FolderHandle& target,
                                  const QByteArray& to) = 0;
    enum class Remove : quint8 { File, Folder }; // a file (or link, or special) / an empty folder
    virtual Result<void> remove(const QByteArray& name, Remove what = Remove::File) = 0;
    virtual Result<void> makeFolder(const QByteArray& name, quint32 mode = 0700) = 0;
    // A link name holding text: EPERM or EOPNOTSUPP where the file system holds none.
    virtual Result<void> makeLink(const QByteArray& name, const QByteArray& text) = 0;

    // The entry name's own times, mode and owner (a link's, not its target's).
    virtual Result<void> setTimesAt(const QByteArray& name, FileTime modified,
                                    const FileTime* accessed = nullptr) = 0;
    virtual Result<void> setModeAt(const QByteArray& name, quint32 mode) = 0;
    virtual Result<void> setOwnerAt(const QByteArray& name, quint32 owner, quint32 group) = 0;
    // Makes the folder's names durable (after a rename, a new name).
    virtual Result<void> flush() = 0;

    // What the folder's file system is: statfs's type number (0: not known).
    virtual Result<qint64> fileSystemType() const = 0;
    // The folder is the top of a mounted file system.
    virtual Result<bool> isMountTop() const = 0;
    // The folder's own case rule, where it has one (a casefold folder of
    // ext4, f2fs, tmpfs): 1 ignores case, 0 keeps it apart, -1 not known.
    virtual qint8 caseFlag() const = 0;

    // The system's descriptor, for code not yet moved onto the layer; -1
    // where there is none (a file system in memory, Windows).
    virtual int descriptor() const { return -1; }

protected:
    FolderHandle() = default;
};

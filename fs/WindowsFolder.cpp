// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/WindowsFolder.h"

#ifdef Q_OS_WIN

#include "fs/ListedBatch.h"
#include "fs/WindowsCalls.h"
#include "fs/WindowsFile.h"

#include <QList>
#include <QString>
#include <cerrno>
#include <optional>

using namespace WindowsCalls;

namespace {

// Works on the entries of one open Windows folder. The usual way is to open the entry with
// openBelow() relative to m_handle, act on the handle, and then close it or pass it to a new
// WindowsFile or WindowsFolder. hardLink(), isMountTop() and an openFolder() that follows links go
// by a path built from m_path instead, which elsewhere serves for error texts. readNames() keeps
// its place in the object between calls, so one WindowsFolder carries one listing.
bool validName(const QByteArray& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\\');
}

qint64 ticksOf(LARGE_INTEGER t) {
    return t.QuadPart;
}

// An entry of folder opened for access, with it looked at: what the call
// on it needs.
struct OpenEntry {
    OwnedHandle handle;
    EntryStatus status;
};

// The status is read from the handle and not by name, so what the caller checks is what it then
// acts on, even if the name passes to another entry meanwhile. The result is on the heap because
// an OwnedHandle can be neither copied nor moved.
Result<std::unique_ptr<OpenEntry>> openEntry(HANDLE folder, const QByteArray& name,
                                             ACCESS_MASK access, ULONG options = 0) {
    Result<HANDLE> h = openBelow(folder, name, access | FILE_READ_ATTRIBUTES, FILE_OPEN, options);
    if (!h)
        return h.error();
    auto entry = std::make_unique<OpenEntry>();
    // Owned before the status is asked for, so that a failure there closes it.
    entry->handle.reset(*h);
    Result<EntryStatus> s = statusOf(entry->handle.get(), name);
    if (!s)
        return s.error();
    entry->status = *s;
    return entry;
}

} // namespace

WindowsFolder::~WindowsFolder() {
    CloseHandle(m_handle);
}

QByteArray WindowsFolder::pathOf(const QByteArray& name) const {
    QByteArray rel = name;
    rel.replace('/', '\\');
    return m_path.endsWith('\\') || m_path.endsWith('/') ? m_path + rel : m_path + '\\' + rel;
}

Result<EntryStatus> WindowsFolder::status() const {
    return statusOf(m_handle, m_path);
}

// True means the batch is full and more may follow, false that the folder is at its end. Entries
// of the buffer not yet used wait for the next call.
Result<bool> WindowsFolder::readNames(ListedBatch& batch, size_t maxEntries) {
    if (m_buffer.empty())
        m_buffer.resize(64 * 1024);
    while (batch.entries.size() < maxEntries) {
        if (m_at >= m_end) {
            if (m_listed)
                return false;
            // The system keeps the place in the listing with the handle: each call goes on where
            // the last one stopped.
            if (!GetFileInformationByHandleEx(m_handle, FileIdBothDirectoryInfo, m_buffer.data(),
                                              DWORD(m_buffer.size()))) {
                const DWORD error = GetLastError();
                if (error != ERROR_NO_MORE_FILES)
                    return errorOf(error, m_path);
                // Remembered, so that a later call answers without asking the system again.
                m_listed = true;
                return false;
            }
            m_at = 0;
            m_end = m_buffer.size();
        }
        const auto* e = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(m_buffer.data() + m_at);
        // Offsets count from the present entry, and 0 marks the last one. Going to m_end then
        // makes the next round fill the buffer again; m_end itself is the buffer's size, not the
        // end of the data.
        m_at = e->NextEntryOffset ? m_at + e->NextEntryOffset : m_end;
        // The name has no closing zero, and its length is in bytes.
        const QByteArray name =
            QString::fromWCharArray(e->FileName, int(e->FileNameLength / 2)).toUtf8();
        if (name == "." || name == "..")
            continue;
        // A reparse point's tag stands where the extended attributes' size would.
        const bool link = namesAnotherPlace(e->FileAttributes, e->EaSize);
        // A junction has the directory attribute too, but must be listed as a link and not as a
        // folder to go down into.
        const bool folder = (e->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !link;
        const FileTime written = fileTimeOf(ticksOf(e->LastWriteTime));
        batch.add(name.constData(), size_t(name.size()), folder,
                  folder ? 0 : qint64(e->EndOfFile.QuadPart), written.seconds, written.nanoseconds);
        ListedBatch::Entry& listed = batch.entries.back();
        listed.isLink = link;
        listed.isSpecial = e->FileAttributes & FILE_ATTRIBUTE_DEVICE;
        listed.readOnly = !folder && (e->FileAttributes & FILE_ATTRIBUTE_READONLY);
        listed.hidden = e->FileAttributes & FILE_ATTRIBUTE_HIDDEN;
        // A folder's too: one put in another's place was made at another time.
        listed.fingerprint = writeAndCreationDigest(quint64(ticksOf(e->LastWriteTime)),
                                                    quint64(ticksOf(e->CreationTime)));
    }
    return true;
}

Result<EntryStatus> WindowsFolder::statusAt(const QByteArray& name) const {
    Result<HANDLE> h = openBelow(m_handle, name, FILE_READ_ATTRIBUTES, FILE_OPEN, 0);
    if (!h)
        return h.error();
    const OwnedHandle held(*h);
    return statusOf(held.get(), pathOf(name));
}

Result<QByteArray> WindowsFolder::readLinkAt(const QByteArray& name, qint64) const {
    Result<HANDLE> h = openBelow(m_handle, name, FILE_READ_ATTRIBUTES, FILE_OPEN, 0);
    if (!h)
        return h.error();
    const OwnedHandle held(*h);
    return linkTextOf(held.get(), pathOf(name));
}

Result<std::unique_ptr<FolderHandle>>
WindowsFolder::openFolder(const QByteArray& relative, FolderUse use, PathLinks links) const {
    // Traverse is what opening entries below needs; the right to list is asked for only when the
    // folder will be listed.
    const ACCESS_MASK access =
        FILE_TRAVERSE | FILE_READ_ATTRIBUTES | (use == FolderUse::List ? FILE_LIST_DIRECTORY : 0);
    // An empty path opens this folder again by m_path, which gives a second handle with a listing
    // place of its own.
    if (relative.isEmpty() || links == PathLinks::Followed) {
        const QByteArray path = relative.isEmpty() ? m_path : pathOf(relative);
        Result<HANDLE> h = openPath(path, access, true);
        if (!h)
            return h.error();
        OwnedHandle held(*h);
        Result<EntryStatus> s = statusOf(held.get(), path);
        if (!s)
            return s.error();
        // openPath() opens files just as well, so the kind has to be checked here.
        if (!s->isFolder())
            return refusal(ENOTDIR, path);
        return std::unique_ptr<FolderHandle>(std::make_unique<WindowsFolder>(held.release(), path));
    }
    QByteArray rel = relative;
    rel.replace('\\', '/');
    // Borrowed: the first step starts from this folder's own handle, which must stay open.
    HANDLE current = m_handle;
    std::optional<OwnedHandle> held;
    QByteArray path = m_path;
    // One name at a time, so that each step can be checked for a link. Empty pieces are skipped:
    // a//b/ opens a and then b, while a dot name is refused.
    for (const QByteArray& name : rel.split('/')) {
        if (name.isEmpty())
            continue;
        if (!validName(name))
            return refusal(EINVAL, relative);
        Result<HANDLE> h = openBelow(current, name, access, FILE_OPEN, FILE_DIRECTORY_FILE);
        path += '\\' + name;
        if (!h)
            return about(h.error(), path);
        // Closes the parent's handle, which is no longer needed once the child is open; before
        // that, the parent had to stay open for openBelow().
        held.emplace(*h);
        current = held->get();
        // Opened itself: a junction stops the way here.
        Result<EntryStatus> s = statusOf(current, path);
        if (!s)
            return s.error();
        if (s->isLink())
            return refusal(ELOOP, path);
        if (!s->isFolder())
            return refusal(ENOTDIR, path);
    }
    // The path held nothing but separators, so it means this folder itself.
    if (!held)
        return openFolder({}, use, PathLinks::Followed);
    return std::unique_ptr<FolderHandle>(std::make_unique<WindowsFolder>(held->release(), path));
}

Result<std::unique_ptr<FileHandle>> WindowsFolder::openFile(const QByteArray& name, Access access) {
    auto entry =
        openEntry(m_handle, name, GENERIC_READ | (access == Access::ReadWrite ? GENERIC_WRITE : 0),
                  FILE_NON_DIRECTORY_FILE);
    if (!entry)
        return entry.error();
    // openBelow() opens the link itself, so going on would give a handle on the link and not on
    // the file it names.
    if ((*entry)->status.isLink())
        return refusal(ELOOP, pathOf(name));
    return std::unique_ptr<FileHandle>(
        std::make_unique<WindowsFile>((*entry)->handle.release(), pathOf(name)));
}

// The permission bits are the read-only attribute there, given by setMode
// once the file is written.
Result<std::unique_ptr<FileHandle>> WindowsFolder::createFile(const QByteArray& name, quint32) {
    // FILE_CREATE fails with EEXIST where the name is taken and leaves that entry alone. The
    // DELETE right allows the new file to be renamed or removed through the same handle.
    Result<HANDLE> h = openBelow(m_handle, name, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_CREATE,
                                 FILE_NON_DIRECTORY_FILE);
    if (!h)
        return about(h.error(), pathOf(name));
    return std::unique_ptr<FileHandle>(std::make_unique<WindowsFile>(*h, pathOf(name)));
}

// Windows makes no file without a name: the copy writes a temporary beside
// its target instead.
Result<std::unique_ptr<FileHandle>> WindowsFolder::createNameless(quint32) {
    return refusal(EOPNOTSUPP, m_path);
}

Result<void> WindowsFolder::nameFile(FileHandle&, const QByteArray& name) {
    return refusal(EOPNOTSUPP, pathOf(name));
}

Result<void> WindowsFolder::rename(const QByteArray& from, FolderHandle& target,
                                   const QByteArray& to, RenameMode mode) {
    // The rename needs the target's Windows handle; a folder of another kind is answered like
    // another device.
    auto* into = dynamic_cast<WindowsFolder*>(&target);
    if (!into)
        return refusal(EXDEV, pathOf(from));
    // Windows swaps no two names in one step.
    if (mode == RenameMode::Exchange)
        return refusal(EOPNOTSUPP, pathOf(from));
    if (!validName(to))
        return refusal(EINVAL, into->pathOf(to));
    // Opens the entry itself, so renaming a link moves the link and not what it names.
    Result<HANDLE> h = openBelow(m_handle, from, DELETE | FILE_READ_ATTRIBUTES, FILE_OPEN, 0);
    if (!h)
        return about(h.error(), pathOf(from));
    const OwnedHandle held(*h);
    // The name of what it replaces never stands empty: one step, as
    // MoveFileEx takes it.
    Result<void> renamed = renameTo(held.get(), into->m_handle, to, mode == RenameMode::Replace);
    if (!renamed)
        return about(renamed.error(), into->pathOf(to));
    return {};
}

Result<void> WindowsFolder::hardLink(const QByteArray& from, FolderHandle& target,
                                     const QByteArray& to) {
    auto* into = dynamic_cast<WindowsFolder*>(&target);
    if (!into)
        return refusal(EXDEV, pathOf(from));
    if (!validName(to))
        return refusal(EINVAL, into->pathOf(to));
    Result<EntryStatus> s = statusAt(from);
    if (!s)
        return s.error();
    // Folders and links are refused; only a plain file gets a second name.
    if (!s->isFile())
        return refusal(EPERM, pathOf(from));
    // The new name comes first, the existing file second. The call takes paths and no handles,
    // hence the long forms.
    if (!CreateHardLinkW(wide(longPathOf(into->pathOf(to))), wide(longPathOf(pathOf(from))),
                         nullptr))
        return lastError(into->pathOf(to));
    return {};
}

Result<void> WindowsFolder::remove(const QByteArray& name, Remove what) {
    // The right to write attributes is for clearing the read-only one below.
    auto entry = openEntry(m_handle, name, DELETE | FILE_WRITE_ATTRIBUTES,
                           what == Remove::Folder ? FILE_DIRECTORY_FILE : 0);
    if (!entry)
        return about(entry.error(), pathOf(name));
    const EntryStatus& s = (*entry)->status;
    // A junction has the type of a link, so Remove::File takes the junction away and leaves its
    // target, while Remove::Folder refuses it with ENOTDIR.
    if (what == Remove::File && s.isFolder())
        return refusal(EISDIR, pathOf(name));
    if (what == Remove::Folder && !s.isFolder())
        return refusal(ENOTDIR, pathOf(name));
    const HANDLE h = (*entry)->handle.get();
    // As on Linux, a read-only file goes all the same.
    const bool readOnly = s.isFile() && s.readOnly();
    if (readOnly) {
        if (Result<void> cleared = setModeOf(h, 0666, pathOf(name)); !cleared)
            return cleared;
    }
    FILE_DISPOSITION_INFO disposition{TRUE};
    // This only marks the file; it goes when its last handle is closed, the one held here closing
    // on return.
    if (!SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof(disposition))) {
        // Taken before the attribute is put back, as that makes system calls of its own and could
        // overwrite the code.
        const Error error = lastError(pathOf(name));
        if (readOnly)
            (void)setModeOf(h, 0444, pathOf(name));
        return error;
    }
    return {};
}

Result<void> WindowsFolder::makeFolder(const QByteArray& name, quint32) {
    Result<HANDLE> h =
        openBelow(m_handle, name, FILE_LIST_DIRECTORY, FILE_CREATE, FILE_DIRECTORY_FILE);
    if (!h)
        return about(h.error(), pathOf(name));
    // openBelow() gives a raw handle, which would stay open if it were not closed here.
    CloseHandle(*h);
    return {};
}

// Making a link takes a privilege there, and no link is backed up as one.
Result<void> WindowsFolder::makeLink(const QByteArray& name, const QByteArray&) {
    return refusal(EOPNOTSUPP, pathOf(name));
}

Result<void> WindowsFolder::setTimesAt(const QByteArray& name, FileTime modified,
                                       const FileTime* accessed) {
    Result<HANDLE> h = openBelow(m_handle, name, FILE_WRITE_ATTRIBUTES, FILE_OPEN, 0);
    if (!h)
        return about(h.error(), pathOf(name));
    const OwnedHandle held(*h);
    const FILETIME written = fileTimeFrom(modified);
    FILETIME read{};
    if (accessed)
        read = fileTimeFrom(*accessed);
    if (!SetFileTime(held.get(), nullptr, accessed ? &read : nullptr, &written))
        return lastError(pathOf(name));
    return {};
}

Result<void> WindowsFolder::setModeAt(const QByteArray& name, quint32 mode) {
    // Reading attributes is needed as well, because setModeOf() looks at the present ones and
    // changes only the read-only one.
    Result<HANDLE> h =
        openBelow(m_handle, name, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, FILE_OPEN, 0);
    if (!h)
        return about(h.error(), pathOf(name));
    const OwnedHandle held(*h);
    return setModeOf(held.get(), mode, pathOf(name));
}

Result<void> WindowsFolder::setOwnerAt(const QByteArray& name, quint32, quint32) {
    return refusal(ENOTSUP, pathOf(name));
}

// NTFS keeps its names in its journal; a folder takes no flush there.
Result<void> WindowsFolder::flush() {
    return {};
}

Result<qint64> WindowsFolder::fileSystemType() const {
    return qint64(0);
}

Result<bool> WindowsFolder::isMountTop() const {
    const QString path = longPathOf(m_path);
    // Two more than the path: one for a backslash the system may add at the end, one for the
    // closing zero.
    std::wstring volume(size_t(path.size()) + 2, L'\0');
    // Gives the mount point that the path lies under; the folder is a top when that is the folder
    // itself.
    if (!GetVolumePathNameW(wide(path), volume.data(), DWORD(volume.size())))
        return lastError(m_path);
    QString top = QString::fromWCharArray(volume.c_str());
    QString self = path;
    while (top.endsWith(u'\\'))
        top.chop(1);
    while (self.endsWith(u'\\'))
        self.chop(1);
    return top.compare(self, Qt::CaseInsensitive) == 0;
}

#endif

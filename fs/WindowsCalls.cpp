// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/WindowsCalls.h"

#ifdef Q_OS_WIN

#include "fs/LongPath.h"

#include <QDir>
#include <cerrno>
#include <winioctl.h>
#include <winternl.h>

namespace WindowsCalls {

namespace {

// Carries requests on files and folders to Win32 and NT calls and turns the answers into Result,
// EntryStatus and FileTime values. A path goes through longPathOf() to openPath(), a bare name
// with an open folder's handle to openBelow(); both return a raw handle that the caller must
// close. That handle then goes to statusOf(), linkTextOf(), setModeOf() or renameTo(). Failures
// become an errno value with Windows' own text, an NT status being turned into a Win32 code first.
constexpr qint64 TicksPerSecond = 10'000'000;
// From the start of 1601, where Windows counts from, to the start of 1970: 134774 days of 86400
// seconds.
constexpr qint64 SecondsFrom1601 = 11'644'473'600LL;

qint64 ticksOf(LARGE_INTEGER t) {
    return t.QuadPart;
}

// FILE_RENAME_INFORMATION of the NT calls.
struct RenameInformation {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    // In bytes, not characters.
    ULONG fileNameLength;
    // Only the first character has its place here; the others run on past the struct, so the
    // buffer must be made larger than it.
    WCHAR fileName[1];
};

// REPARSE_DATA_BUFFER, for the two kinds that name another place.
struct ReparseData {
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    // This and the next three count bytes; the offsets start at the first name, not at the head of
    // the buffer.
    WORD substituteOffset;
    WORD substituteLength;
    WORD printOffset;
    WORD printLength;
    // A symbolic link has its flags here, a junction its names.
};

} // namespace

OwnedHandle::~OwnedHandle() {
    reset(INVALID_HANDLE_VALUE);
}

// Closes the handle held before taking over h. Passing the handle already held would close it and
// keep a dead value.
void OwnedHandle::reset(HANDLE h) {
    // Both values mean no handle: CreateFileW fails with the first, while openBelow() starts from
    // the second.
    if (m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr)
        CloseHandle(m_handle);
    m_handle = h;
}

// Several Windows codes share one errno value, so the way back through windowsErrorFor() is not
// exact: ERROR_SHARING_VIOLATION becomes EACCES, which becomes ERROR_ACCESS_DENIED. That is why
// errorOf() takes its text from the first code.
int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return EOPNOTSUPP;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_CANT_RESOLVE_FILENAME:
    case ERROR_NOT_A_REPARSE_POINT:
        return ELOOP;
    default:
        return int(error);
    }
}

QString systemText(DWORD error) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in the pointer,
    // hence the cast and the LocalFree below. IGNORE_INSERTS leaves marks such as %1 as they are,
    // since no arguments are given for them.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString out = n ? QString::fromWCharArray(text, int(n)).trimmed() : QString();
    LocalFree(text);
    return out;
}

DWORD windowsErrorFor(int code) {
    switch (code) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTDIR:
    case EISDIR:
        return ERROR_DIRECTORY;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EINVAL:
        return ERROR_INVALID_NAME;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case EOPNOTSUPP:
    case ENOTSUP:
        return ERROR_NOT_SUPPORTED;
    case EIO:
        return ERROR_GEN_FAILURE;
    default:
        return DWORD(code);
    }
}

Error errorOf(DWORD error, QByteArray path) {
    return {errnoOf(error), std::move(path), systemText(error)};
}

Error refusal(int code, QByteArray path) {
    return {code, std::move(path), systemText(windowsErrorFor(code))};
}

Error about(Error error, QByteArray path) {
    error.path = std::move(path);
    return error;
}

// The code is kept per thread and a later system call may overwrite it, so this belongs directly
// after the call that failed.
Error lastError(QByteArray path) {
    return errorOf(GetLastError(), std::move(path));
}

QString longPathOf(const QByteArray& path) {
    const QString p = QString::fromUtf8(path);
    // A network path such as \\server\share must not be joined to the working folder.
    if (QDir::isRelativePath(p) && !p.startsWith(QStringLiteral("\\\\")))
        return LongPath(QDir::current().absoluteFilePath(p).toUtf8());
    return LongPath(path);
}

Result<HANDLE> openBelow(HANDLE folder, const QByteArray& name, ACCESS_MASK access,
                         ULONG disposition, ULONG options) {
    // A separator or a dot name could lead to something other than a direct entry of folder.
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\\'))
        return refusal(EINVAL, name);
    const QString wideName = QString::fromUtf8(name);
    // The length below is a 16-bit count of bytes: 32767 characters make 65534, the most that
    // fits.
    if (wideName.size() > 32767)
        return refusal(ENAMETOOLONG, name);
    UNICODE_STRING u;
    // Points into wideName, which therefore has to outlive the NtCreateFile call.
    u.Buffer = const_cast<PWSTR>(wide(wideName));
    u.Length = USHORT(wideName.size() * 2);
    u.MaximumLength = u.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &u, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK io{};
    HANDLE h = nullptr;
    const NTSTATUS status =
        NtCreateFile(&h, access | SYNCHRONIZE, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, disposition,
                     options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT |
                         FILE_OPEN_FOR_BACKUP_INTENT,
                     nullptr, 0);
    // Negative statuses are errors and warnings; success and information are zero or above.
    if (status < 0)
        return errorOf(RtlNtStatusToDosError(status), name);
    return h;
}

Result<HANDLE> openPath(const QByteArray& path, ACCESS_MASK access, bool follow) {
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. The temporary long path
    // lives until the call is over, so the pointer into it holds.
    const HANDLE h = CreateFileW(
        wide(longPathOf(path)), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lastError(path);
    return h;
}

bool namesAnotherPlace(DWORD attributes, DWORD reparseTag) {
    // The attribute is tested first because reparseTag may hold something else without it, as in a
    // folder listing. Reparse points of other kinds, which do not stand for another place, count
    // as ordinary files or folders.
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(reparseTag);
}

FileTime fileTimeOf(qint64 ticks) {
    // Division rounds towards zero, so a time before 1601 needs a step down to keep the
    // nanoseconds positive: -1 tick gives second -1 and 999999900 ns, counted from 1601.
    qint64 seconds = ticks / TicksPerSecond;
    if (ticks % TicksPerSecond < 0)
        --seconds;
    return {seconds - SecondsFrom1601, qint32((ticks - seconds * TicksPerSecond) * 100)};
}

FILETIME fileTimeFrom(FileTime time) {
    // What is below 100 ns is dropped: 250 ns become 2 ticks.
    const quint64 ticks =
        quint64((time.seconds + SecondsFrom1601) * TicksPerSecond + time.nanoseconds / 100);
    return {DWORD(ticks), DWORD(ticks >> 32)};
}

Result<EntryStatus> statusOf(HANDLE handle, const QByteArray& path) {
    BY_HANDLE_FILE_INFORMATION info;
    FILE_BASIC_INFO basic;
    // Two calls, as the first tells the volume, index, size and links but not the change time,
    // which only the second has.
    if (!GetFileInformationByHandle(handle, &info) ||
        !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof(basic)))
        return lastError(path);
    DWORD tag = 0;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        FILE_ATTRIBUTE_TAG_INFO tagInfo;
        if (GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tagInfo, sizeof(tagInfo)))
            tag = tagInfo.ReparseTag;
    }
    EntryStatus s;
    const bool folder = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    // Asked before folder, because a junction has the directory attribute too and would otherwise
    // pass for a folder.
    if (namesAnotherPlace(info.dwFileAttributes, tag))
        s.type = EntryType::Link;
    else if (folder)
        s.type = EntryType::Folder;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
        s.type = EntryType::Other;
    else
        s.type = EntryType::File;
    s.device = info.dwVolumeSerialNumber;
    s.inode = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    s.size = folder ? 0 : qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    s.modified = fileTimeOf(ticksOf(basic.LastWriteTime));
    s.changed = fileTimeOf(ticksOf(basic.ChangeTime));
    s.accessed = fileTimeOf(ticksOf(basic.LastAccessTime));
    // The attribute stands where the permission bits stand on Linux; a
    // folder's says nothing about its files.
    s.mode = !folder && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    if (folder)
        s.mode = 0777;
    s.links = info.nNumberOfLinks;
    return s;
}

Result<QByteArray> linkTextOf(HANDLE handle, const QByteArray& path) {
    alignas(8) char buffer[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
    DWORD returned = 0;
    if (!DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer, sizeof(buffer),
                         &returned, nullptr))
        return GetLastError() == ERROR_NOT_A_REPARSE_POINT ? refusal(EINVAL, path)
                                                           : lastError(path);
    const auto* data = reinterpret_cast<const ReparseData*>(buffer);
    const char* names = buffer + sizeof(ReparseData);
    // A symbolic link has four bytes of flags between the header and its names, a junction none;
    // without this step its text would start two characters early.
    if (data->tag == IO_REPARSE_TAG_SYMLINK)
        names += sizeof(ULONG); // its flags
    else if (data->tag != IO_REPARSE_TAG_MOUNT_POINT)
        return refusal(EINVAL, path);
    // The printed name is the one meant for people; the substitute, in the form NT uses, serves
    // only where the printed one is empty.
    const bool printed = data->printLength > 0;
    const WORD offset = printed ? data->printOffset : data->substituteOffset;
    const WORD length = printed ? data->printLength : data->substituteLength;
    // The offsets come from the disk, so the name must end within the bytes the call returned.
    if (names + offset + length > buffer + returned)
        return refusal(EINVAL, path);
    return QString::fromWCharArray(reinterpret_cast<const wchar_t*>(names + offset), length / 2)
        .toUtf8();
}

Result<void> setModeOf(HANDLE handle, quint32 mode, const QByteArray& path) {
    FILE_BASIC_INFO basic;
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof(basic)))
        return lastError(path);
    if (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return {};
    DWORD attributes = basic.FileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY);
    // Mode 0444 has no write bit and sets the attribute; 0644 has one and clears it.
    if ((mode & 0222) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (attributes == basic.FileAttributes)
        return {};
    FILE_BASIC_INFO change{};
    // Zero would mean "leave the attributes alone", so clearing the last one takes
    // FILE_ATTRIBUTE_NORMAL. The times in change stay zero, which leaves them untouched.
    change.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(handle, FileBasicInfo, &change, sizeof(change)))
        return lastError(path);
    return {};
}

Result<void> renameTo(HANDLE handle, HANDLE folder, const QByteArray& name, bool replace) {
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\\'))
        return refusal(EINVAL, name);
    const QString wideName = QString::fromUtf8(name);
    // Zero-filled, and a little longer than needed, since the struct already counts one character
    // of the name.
    QByteArray buffer(qsizetype(sizeof(RenameInformation) + wideName.size() * 2), '\0');
    auto* info = reinterpret_cast<RenameInformation*>(buffer.data());
    info->replaceIfExists = replace;
    info->rootDirectory = folder;
    info->fileNameLength = ULONG(wideName.size() * 2);
    memcpy(info->fileName, wideName.utf16(), size_t(wideName.size()) * 2);
    IO_STATUS_BLOCK io{};
    const NTSTATUS status =
        NtSetInformationFile(handle, &io, info, ULONG(buffer.size()),
                             FILE_INFORMATION_CLASS(10)); // FileRenameInformation
    if (status < 0)
        return errorOf(RtlNtStatusToDosError(status), name);
    return {};
}

} // namespace WindowsCalls

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"
#include "fs/EntryStatus.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <utility>

#ifdef Q_OS_WIN

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The Win32 and NT calls through which WindowsFileSystem reaches the disk:
// entries opened by name relative to an open folder (NtCreateFile with a
// root folder, as openat on Linux), never following a reparse point, with
// the errors told as errno values where one fits.
namespace WindowsCalls {

// A handle closed when it goes.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE h = INVALID_HANDLE_VALUE) : m_handle(h) {}
    ~OwnedHandle();
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE get() const { return m_handle; }
    HANDLE release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }
    void reset(HANDLE h);

private:
    HANDLE m_handle;
};

// The errno value for a Win32 error code, or the code itself where none fits.
int errnoOf(DWORD error);
// The error with the system's own text (Qt would read an errno value as a
// Windows code there and tell another text).
Error errorOf(DWORD error, QByteArray path = {});
Error lastError(QByteArray path = {});
// The Windows error nearest to an errno value of this layer; a code that
// is none (a Windows code passed on as it is) stays.
DWORD windowsErrorFor(int code);
// Windows' text for a Windows error; empty where it has none.
QString systemText(DWORD error);

// A digest of the last-write and creation times (100 ns steps since 1601),
// which a file or folder put in another's place does not share. Never 0.
inline quint32 writeAndCreationDigest(quint64 writtenTicks, quint64 createdTicks) {
    quint64 h = 0xcbf29ce484222325ULL;
    for (const quint64 v : {writtenTicks, createdTicks}) {
        h ^= v;
        h *= 0x100000001b3ULL;
        h ^= h >> 29;
    }
    const quint32 folded = quint32(h ^ (h >> 32));
    return folded ? folded : 1;
}

// The errno value code as this layer gives it, with the text of the nearest
// Windows error.
Error refusal(int code, QByteArray path = {});
// error, about path.
Error about(Error error, QByteArray path);

// The path (UTF-8, either separator, absolute or relative to the working
// folder) as the wide calls take it past 260 characters.
QString longPathOf(const QByteArray& path);
inline const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// The entry name of the open folder (a name, no separator, not "." or
// ".."), with the access and the disposition and options of NtCreateFile;
// a reparse point is opened itself, never what it names.
Result<HANDLE> openBelow(HANDLE folder, const QByteArray& name, ACCESS_MASK access,
                         ULONG disposition, ULONG options);
// The entry at path by itself (a reparse point not followed), or, with
// follow, what it names.
Result<HANDLE> openPath(const QByteArray& path, ACCESS_MASK access, bool follow);

// The status of what handle holds open.
Result<EntryStatus> statusOf(HANDLE handle, const QByteArray& path = {});
// The text of the junction or symbolic link handle holds open.
Result<QByteArray> linkTextOf(HANDLE handle, const QByteArray& path = {});
// A junction or symbolic link: a reparse point that names another place.
bool namesAnotherPlace(DWORD attributes, DWORD reparseTag);

FileTime fileTimeOf(qint64 ticks); // 100 ns steps since 1601
FILETIME fileTimeFrom(FileTime time);

// Sets or clears the read-only attribute of a file as mode says (no write
// permission for anyone: read-only); a folder's stays as it is.
Result<void> setModeOf(HANDLE handle, quint32 mode, const QByteArray& path = {});

// Renames the entry handle holds open (opened with DELETE) to name in
// folder, replacing one there where replace.
Result<void> renameTo(HANDLE handle, HANDLE folder, const QByteArray& name, bool replace);

} // namespace WindowsCalls

#endif

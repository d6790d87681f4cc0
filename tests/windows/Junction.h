// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/LongPath.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <qt_windows.h>
#include <string>
#include <winioctl.h>

namespace testjunction {

// A junction at link to the folder target, as mklink /J makes one: the
// system's error where it makes none.
inline DWORD make(const QByteArray& link, const QByteArray& target) {
    const QString linkPath = LongPath(link);
    const auto* wideLink = reinterpret_cast<const wchar_t*>(linkPath.utf16());
    if (!CreateDirectoryW(wideLink, nullptr))
        return GetLastError();
    const HANDLE h =
        CreateFileW(wideLink, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError();
    const std::u16string print = LongPath(target).mid(4).toStdU16String();
    const std::u16string substitute = u"\\??\\" + print;
    // REPARSE_DATA_BUFFER's mount point form: the tag, the lengths, then
    // both names, each ending in a zero.
    struct MountPoint {
        DWORD tag;
        WORD dataLength;
        WORD reserved;
        WORD substituteOffset, substituteLength, printOffset, printLength;
        char16_t names[1024];
    } data{};
    const WORD subBytes = WORD(substitute.size() * 2);
    const WORD printBytes = WORD(print.size() * 2);
    data.tag = IO_REPARSE_TAG_MOUNT_POINT;
    data.substituteLength = subBytes;
    data.printOffset = WORD(subBytes + 2);
    data.printLength = printBytes;
    std::copy(substitute.begin(), substitute.end(), data.names);
    std::copy(print.begin(), print.end(), data.names + substitute.size() + 1);
    data.dataLength = WORD(8 + subBytes + 2 + printBytes + 2);
    DWORD returned = 0;
    const bool made = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, &data, data.dataLength + 8u,
                                      nullptr, 0, &returned, nullptr);
    const DWORD error = made ? 0 : GetLastError();
    CloseHandle(h);
    if (!made)
        RemoveDirectoryW(wideLink);
    return error;
}

// The system makes no junctions at all (Wine 8 has no reparse points).
inline bool unsupported(DWORD error) {
    return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}

} // namespace testjunction

// Makes the junction or skips the test where the system makes none.
#define OVN_MAKE_JUNCTION(link, target)                                                            \
    do {                                                                                           \
        const DWORD junctionError = testjunction::make(link, target);                              \
        if (testjunction::unsupported(junctionError))                                              \
            QSKIP("this system makes no junctions (Wine 8 has no reparse points)");                \
        QCOMPARE(junctionError, DWORD(0));                                                         \
    } while (false)

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/WindowsRecycleBin.h"

#include "fileops/WindowsPathList.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

namespace WindowsRecycleBin {

// Reduces the path to the root of its volume and asks the shell about the bin there; a failure of
// either call counts as no bin.
bool availableFor(const QString& longPath) {
    wchar_t volume[MAX_PATH + 1];
    if (!GetVolumePathNameW(reinterpret_cast<const wchar_t*>(longPath.utf16()), volume,
                            MAX_PATH + 1))
        return false;
    SHQUERYRBINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    return SHQueryRecycleBinW(volume, &info) == S_OK;
}

// Does not ask availableFor itself, so the caller has to do that first.
bool take(const QString& longPath) {
    // The shell takes no "\\?\" paths.
    QString path = longPath;
    // Tested before the shorter prefix, which matches these paths too: "\\?\UNC\srv\share\a"
    // becomes "\\srv\share\a", while "\\?\C:\a" becomes "C:\a".
    if (path.startsWith(QStringLiteral("\\\\?\\UNC\\")))
        path = QStringLiteral("\\\\") + path.mid(8);
    else if (path.startsWith(QStringLiteral("\\\\?\\")))
        path = path.mid(4);
    const QByteArray utf8 = path.toUtf8();
    const std::u16string list =
        windowsPathList({std::string(utf8.constData(), size_t(utf8.size()))}, 1);
    // Built from the iterators to keep both closing NULs, and named because op.pFrom only points
    // into it.
    const std::wstring from(list.begin(), list.end());
    SHFILEOPSTRUCTW op;
    ZeroMemory(&op, sizeof(op));
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    // The shell can return 0 for an aborted operation, hence the second test.
    return SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
}

} // namespace WindowsRecycleBin

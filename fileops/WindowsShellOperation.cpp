// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/WindowsShellOperation.h"

#include "fileops/WindowsPathList.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

namespace winshell {
namespace {

// FOF_ALLOWUNDO | FOF_NOCONFIRMATION: to the recycle bin, every question
// answered with yes.
constexpr FILEOP_FLAGS kDeleteFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION;
static_assert(kDeleteFlags == 0x0050);

// The shell's list (see windowsPathList) as the wide text the call takes.
std::wstring pathList(const std::vector<std::string>& paths, size_t count) {
    const std::u16string list = windowsPathList(paths, count);
    return std::wstring(list.begin(), list.end());
}

bool run(UINT func, const std::wstring& from, const std::wstring* to, FILEOP_FLAGS flags) {
    SHFILEOPSTRUCTW op;
    ZeroMemory(&op, sizeof(op));
    op.hwnd = nullptr;
    op.wFunc = func;
    op.pFrom = from.c_str();
    op.pTo = to ? to->c_str() : nullptr;
    op.fFlags = flags;
    return SHFileOperationW(&op) == 0;
}

} // namespace

bool deleteDir(const std::string& path) {
    return run(FO_DELETE, pathList({path}, 1), nullptr, kDeleteFlags);
}

bool deleteFiles(const std::vector<std::string>& paths) {
    if (paths.empty())
        return true;
    return run(FO_DELETE, pathList(paths, paths.size()), nullptr, kDeleteFlags);
}

} // namespace winshell

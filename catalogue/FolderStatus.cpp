// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FolderStatus.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cstring>
#endif

QString folderErrorText(int error) {
#ifdef Q_OS_WIN
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString out = n ? QString::fromWCharArray(text, int(n)).trimmed() : QString::number(error);
    LocalFree(text);
    return out;
#else
    // strerror_r comes in two kinds; strerror is safe here, called on the window's thread.
    return QString::fromLocal8Bit(std::strerror(error));
#endif
}

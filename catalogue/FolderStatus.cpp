// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FolderStatus.h"

#ifdef Q_OS_WIN
#include "fs/WindowsCalls.h"
#else
#include <cstring>
#endif

QString folderErrorText(int error) {
#ifdef Q_OS_WIN
    // The errno values of the file-system layer, told in Windows' words.
    const QString text = WindowsCalls::systemText(WindowsCalls::windowsErrorFor(error));
    return text.isEmpty() ? QString::number(error) : text;
#else
    // strerror_r comes in two kinds; strerror is safe here, called on the window's thread.
    return QString::fromLocal8Bit(std::strerror(error));
#endif
}

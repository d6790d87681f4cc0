// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The message texts the windows and the sync share; a translation catalogue
// may replace them.
class MessageTexts {
public:
    static QString settingsFolderFailed();
    static QString writeProtected();
    static QString olderOverNewer();
    static QString folderDeletionDenied();
    static QString nothingToCopy();
    static QString nothingToDelete();
    static QString askDeleteLeft();
    static QString askDeleteRight();
    static QString askCopyLeftToRight();
    static QString askCopyRightToLeft();
    // Hold "%s" for the folder.
    static QString askDeleteLeftFolder();
    static QString askDeleteRightFolder();
    // Follows the program's name in an error box's caption.
    static QString errorCaptionSuffix();
};

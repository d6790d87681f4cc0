// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/RowLook.h"

#include <QIcon>
#include <QPixmap>

// The program's images: the button images of the main window (by their index
// in the window's button image list), the row icons of the two trees (a
// folder, or a file's category in a shape of its own, with marks drawn over
// it) and the program's logo. Button images come from the desktop's icon theme when it
// has them; everything else, and every button image the theme lacks, comes
// from the SVG files built into the program (icons/icons.qrc), so a machine
// without any icon theme still shows all images.
class OvnIcons {
public:
    // Indices of the button image list.
    enum Button {
        Beenden = 0,
        Info = 1,
        Profile = 2,
        Refresh = 3,
        Find = 4,
        CopyLeftToRght = 5,
        CopyRghtToLeft = 6,
        NewProfile = 7,
        DeleteProfile = 8,
        SaveProfile = 9,
        FolderOpen = 12,
        FolderClose = 13,
        FolderDelete = 14,
        Delete = 16,
        Undo = 17,
    };

    // The button image at index; a null icon for an index without image.
    static QIcon button(int index);
    // The 16 x 16 row icon of look, its marks drawn over its corners. Built
    // once; the reference stays valid while the application object lives.
    static const QIcon& row(const RowLook& look);
    // The row icon of a folder that could not be read; built once like tree().
    static const QIcon& folderUnreadable();
    // Window icon of every window of the program.
    static const QIcon& appIcon();
    // The logo drawn into a picture of the given size, kept centred.
    static QPixmap logo(const QSize& size);

    OvnIcons() = delete;
};

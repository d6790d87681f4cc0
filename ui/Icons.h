// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>

// The program's images: the button images of the main window (by their index
// in the window's button image list), the six row icons of the two trees and
// the program's logo. Button images come from the desktop's icon theme when it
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
    };

    // Indices of the trees' image list.
    enum Tree {
        TreeFolderClosed = 0,
        TreeFolderOpen = 1,
        TreeDiskGreen = 2,
        TreeDiskRed = 3,
        TreeDiskBlue = 4,
        TreeDiskGrey = 5,
        TreeCount = 6,
    };

    // The button image at index; a null icon for an index without image.
    static QIcon button(int index);
    // The 16 x 16 row icon at index; a null icon outside 0 .. TreeCount - 1.
    // Built once; the reference stays valid while the application object lives.
    static const QIcon& tree(int index);
    // The row icon of a folder that could not be read; built once like tree().
    static const QIcon& folderUnreadable();
    // The row icon at index with the mark of a link over its corner (its
    // colour kept); built once like tree().
    static const QIcon& treeLink(int index);
    // Window icon of every window of the program.
    static const QIcon& appIcon();
    // The logo drawn into a picture of the given size, kept centred.
    static QPixmap logo(const QSize& size);

    OvnIcons() = delete;
};

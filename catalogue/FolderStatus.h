// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderCase.h"
#include "catalogue/FolderIdentity.h"

#include <QByteArray>
#include <QString>
#include <vector>

// What reading a folder found out about the folder itself.
struct FolderStatus {
    // Why it could not be read whole: the system's error number (on Windows
    // its error code); 0 when it was.
    int error = 0;
    // It is a folder the scan was told not to enter (a link back up the
    // tree or into the other side): nothing was listed.
    bool notEntered = false;
    bool identified = false; // id holds its identity on disk
    // Temporaries of Ordovin's copies were seen (and left out): a copy may
    // have been killed there, and the next copy clears them.
    bool leftovers = false;
    // Entries were left out by the settings: hidden ones, files the filter
    // does not pass. What is not seen is not the folder's whole content.
    bool leftOut = false;
    // Read whole, it held no entry at all, none left out either: on a
    // source side what a medium not mounted (its empty mount point) looks like.
    bool listedNothing = false;
    // Names that were listed but gone when looked at: what they were is
    // not known, so their counterparts are not known to stand alone.
    std::vector<QByteArray> vanished;
    FolderIdentity id;
    // Its file system takes names differing only in case for one
    // (folderIgnoresCase); fileSystem is that file system's type, and
    // deviceIgnoresCase the answer where it holds for the whole device (-1:
    // each folder is asked).
    bool ignoresCase = false;
    qint64 fileSystem = 0;
    qint8 deviceIgnoresCase = -1;

    bool readWhole() const { return error == 0 && !notEntered; }
    // What the folders below it on its device need not ask again.
    RootFileSystem fileSystemBelow() const { return {id.dev, fileSystem, deviceIgnoresCase}; }
};

// The system's text for an error of FolderStatus.
QString folderErrorText(int error);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderCase.h"

#include <QByteArray>

class ExclusionPatterns;
class FileNameFilter;

// What a scan of one side needs to know besides the folder it reads.
struct ScanSettings {
    QByteArray root;     // the side's root, as listed; relative paths start below it
    bool hidden = false; // list hidden entries too
    const FileNameFilter* filter = nullptr;        // which file names take part; null: all
    RootFileSystem rootFileSystem = {};            // once the root is read: spares asking below it
    const ExclusionPatterns* exclusions = nullptr; // what is left out; null: nothing
};

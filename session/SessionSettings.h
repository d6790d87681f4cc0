// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Comparison.h"
#include "catalogue/Side.h"
#include "fs/FileSystem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What one comparison run compares, and how: the two roots of a profile,
// its file-name filter, and the switches that change what is read.
struct SessionSettings {
    PerSide<QByteArray> roots; // as the profile names them, in the file system's encoding
    QString filter;            // the regular expression for file names
    bool hidden = false;       // hidden files and folders take part
    QStringList exclusions;    // ExclusionPatterns: what is left out on both sides
    TimeRules times;
    // Names differing only in ASCII case pair where a folder of the pair
    // ignores case, as its file system says; tests set ignoreCase to see
    // that rule on a disk that keeps case apart.
    bool ignoreCase = false;
    // The run's own files and folders (absolute paths: its log file, its
    // folder of old versions): wherever they lie below a root, they are no
    // data and never listed.
    QList<QByteArray> ownPaths;
    // The disk each root lies on; null: the local one (tests put one in
    // memory here).
    PerSide<FileSystem*> fileSystems = {};

    FileSystem& disk(Side side) const {
        return fileSystems[side] ? *fileSystems[side] : FileSystem::local();
    }
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderCase.h"

#include <QByteArray>
#include <atomic>
#include <memory>
#include <vector>

class ExclusionPatterns;
class FileNameFilter;
class FileSystem;
class RequestPool;
class RootFolder;

// What a scan of one side needs to know besides the folder it reads.
struct ScanSettings {
    QByteArray root;     // the side's root, as listed; relative paths start below it
    bool hidden = false; // list hidden entries too
    const FileNameFilter* filter = nullptr;        // which file names take part; null: all
    RootFileSystem rootFileSystem = {};            // once the root is read: spares asking below it
    const ExclusionPatterns* exclusions = nullptr; // what is left out; null: nothing
    // Keeps the entries' requests in flight together, for a side whose every
    // request waits on a server; null: one at a time, and a large folder on
    // two threads.
    RequestPool* requests = nullptr;
    // Set when what is being read is no longer wanted: the scan ends early,
    // its folder counting as not read whole.
    const std::atomic<bool>* stop = nullptr;
    // The disk the side lies on; null: the local one.
    FileSystem* fileSystem = nullptr;
    // The root, opened once: every folder of the side is opened from it
    // (RootFolder, on the same disk); null: each by its path.
    std::shared_ptr<RootFolder> rootFolder = nullptr;
    // The run's own files and folders below the root ("logs/sync.log"): no
    // data, never listed.
    std::vector<QByteArray> ownEntries = {};
};

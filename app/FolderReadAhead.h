#pragma once

#include "catalogue/DirDatColl.h"

#include <QByteArray>
#include <QHashFunctions>
#include <atomic>
#include <exception>
#include <functional>
#include <unordered_map>

// A search reads every folder of both sides. Each side's folders do not
// depend on the other side's, so the two hierarchies are read ahead at the
// same time, one per thread, before the window compares them folder by
// folder. A folder is read exactly as a folder load reads it; a folder
// that leads back into one of its ancestors is read but not entered.
class FolderReadAhead {
public:
    // Reads every folder below root (root included) on one side and counts
    // each in foldersRead; afterFolder, when given, runs after each on the
    // reading thread. The caller installs the file-name filter first.
    void readSide(const QByteArray& root, bool leftSide, std::atomic<int>& foldersRead,
                  const std::function<void()>& afterFolder = {});

    // Moves the catalogue read for folderPath (a folder's full path with a
    // trailing separator) into coll, or hands over the error its reading
    // raised. False when the folder was not read ahead.
    bool take(const QByteArray& folderPath, TddCollection& coll, std::exception_ptr& error);

    int folderCount() const { return int(m_folders.size()); }

private:
    struct Folder {
        TddCollection coll;
        std::exception_ptr error;
    };
    struct PathHash {
        size_t operator()(const QByteArray& p) const { return qHash(p); }
    };
    std::unordered_map<QByteArray, Folder, PathHash> m_folders;
};

#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <functional>

// One entry of a directory as the platform lists it.
struct TRawEntry {
    const char* name; // bytes as the file system holds them (UTF-8 on Windows)
    qsizetype nameLength;
    bool isDir;  // a link to a folder counts as a folder
    bool hidden; // Linux: name starts with "."; Windows: hidden attribute
    qint64 size;
    qint64 mtime; // last write, seconds since 1970, UTC
};

// Lists every entry of one directory except "." and "..", until the callback
// returns false. Returns false, without calling back, when the directory
// cannot be opened. The directory is closed on every path, also when the
// callback throws.
//
// Linux: a dangling link (or a link loop) is listed with the link's own data,
// as a file; an entry that vanishes between listing and reading is skipped.
bool ListDirectory(const QByteArray& dir, const std::function<bool(const TRawEntry&)>& onEntry);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sync/SyncResult.h"

#include <QByteArray>

// What a sync prints when it is done. Standard output: for a dry run the
// plan's relative paths, one per line, or with --json one JSON document
// (plan or results) and nothing else. Standard error: the folders that
// could not be read, the files not copied with their reasons, and a summary.
class SyncReport {
public:
    static void print(const SyncResult& result, bool json);
    // The JSON document of a result.
    static QByteArray json(const SyncResult& result);

private:
    static void printMessages(const SyncResult& result);
    static QString summary(const SyncResult& result);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ExclusionPatterns.h"
#include "catalogue/ScanSettings.h"
#include "catalogue/Side.h"
#include "session/SessionSettings.h"

#include <memory>

class FileNameFilter;
class RequestPool;
class RootFolder;

// How both sides of one run are read: the settings of each side's scan and
// what they point to, which lives here: the compiled file-name filter, the
// exclusion patterns, and on a side whose every request waits for a server
// the pool that keeps its requests in flight together. The window's
// session and the unattended walk read alike through it.
class ScanSetup {
public:
    ScanSetup();
    ~ScanSetup();
    ScanSetup(const ScanSetup&) = delete;
    ScanSetup& operator=(const ScanSetup&) = delete;

    // Fills scan for both sides from settings. Throws OvnError for a filter
    // that does not compile. A side's pool is kept while it stays on a share.
    // Each root is opened anew when it is first read (RootFolder).
    void apply(const SessionSettings& settings, PerSide<ScanSettings>& scan);
    // Lets both roots' descriptors go until the next reading (see
    // RootFolder::release).
    void releaseRoots();

    // The parts of the paths that lie below root, as relative paths
    // ("logs/sync.log"), whichever way root and path are spelled.
    static std::vector<QByteArray> below(const QByteArray& root, const QList<QByteArray>& paths);

private:
    std::unique_ptr<FileNameFilter> m_filter;
    ExclusionPatterns m_exclusions;
    PerSide<std::unique_ptr<RequestPool>> m_requests;
    PerSide<std::shared_ptr<RootFolder>> m_roots;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ScanSetup.h"

#include "catalogue/FileNameFilter.h"
#include "catalogue/RequestPool.h"
#include "catalogue/ServerFileSystem.h"

// Turns a run's settings into scan settings for both sides, whose filter, exclusions and request
// pool are raw pointers into this object, so it must outlive the scans using them.
ScanSetup::ScanSetup() = default;
ScanSetup::~ScanSetup() = default;

void ScanSetup::apply(const SessionSettings& settings, PerSide<ScanSettings>& scan) {
    // If this throws, the old filter and scan stay as they were; once it succeeds, pointers to the
    // former filter are invalid.
    m_filter = std::make_unique<FileNameFilter>(settings.filter);
    m_exclusions = ExclusionPatterns(settings.exclusions);
    for (Side side : {Side::Left, Side::Right}) {
        // Decided once per run, at the root: a share is one file system.
        if (!OnServerFileSystem(settings.roots[side]))
            m_requests[side].reset();
        else if (!m_requests[side])
            m_requests[side] = std::make_unique<RequestPool>(ServerRequestThreads);
        scan[side] = {settings.roots[side], settings.hidden, m_filter.get()};
        scan[side].exclusions = m_exclusions.isEmpty() ? nullptr : &m_exclusions;
        scan[side].requests = m_requests[side].get();
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueEntry.h"
#include "catalogue/Comparison.h"
#include "catalogue/FolderStatus.h"
#include "catalogue/ScanSettings.h"

#include <QByteArray>
#include <span>
#include <vector>

// The entries of one directory level on one side, kept sorted by
// compareEntries after a scan. Positions count from 0; Insert moves the later
// entries one place on, so references into the catalogue do not survive it.
class DirReader;
class NonDataEntries;
class ScanEntryBuilder;

class Catalogue {
public:
    int count() const { return int(m_items.size()); }
    CatalogueEntry& at(int i);
    const CatalogueEntry& at(int i) const;
    CatalogueEntry& add();
    void clear() { m_items.clear(); }
    // Sorts by compareEntries.
    void sort();

    // Appends the entries of directory path and sorts the catalogue. The
    // relative path is taken against settings.root; hidden entries are
    // listed only with settings.hidden; files must pass settings.filter;
    // what is no data (NonDataEntries) is never listed. A
    // bad filter throws OvnError at the first file; the entries added before
    // it stay, unsorted. status tells what became of the folder itself: a
    // folder that cannot be read whole (status.error) adds nothing, nor does
    // one whose identity is among avoid (status.notEntered), which is not
    // listed at all.
    void scan(const QByteArray& path, const ScanSettings& settings, FolderStatus& status,
              std::span<const FolderIdentity> avoid = {});
    // The same, for a caller that needs no status.
    void scan(const QByteArray& path, const ScanSettings& settings);

    std::vector<CatalogueEntry>::iterator begin() { return m_items.begin(); }
    std::vector<CatalogueEntry>::iterator end() { return m_items.end(); }
    std::vector<CatalogueEntry>::const_iterator begin() const { return m_items.begin(); }
    std::vector<CatalogueEntry>::const_iterator end() const { return m_items.end(); }

    // Hands the whole content over at once (used by the comparison, which
    // builds both aligned sides in one walk).
    void swapItems(std::vector<CatalogueEntry>& other) { m_items.swap(other); }

    // The directory of the last scan, as it was passed, and the same below
    // the root of its side ("" for the root itself, "Sub/" for a folder
    // below it).
    const QByteArray& directory() const { return m_directory; }
    QByteArray relativePath() const;
    // A file's full path (the directory, one separator, the name); for a
    // folder the directory in which it lies; empty for a placeholder.
    QByteArray allPath(const CatalogueEntry& item) const;

private:
    void scanWithRequests(DirReader& reader, const ScanSettings& settings, ScanEntryBuilder& own,
                          FolderStatus& status);
    // Puts the built entries into the catalogue, once the folder is listed.
    void finish(DirReader& reader, ScanEntryBuilder& own, FolderStatus& status);
    // Asks the folder, read whole, how it takes letter case.
    void askCase(const DirReader& reader, const ScanSettings& settings, bool whole,
                 FolderStatus& status) const;
    // Drops what is no data; true when something was dropped.
    bool leaveOut(const NonDataEntries& nonData);

    std::vector<CatalogueEntry> m_items;
    QByteArray m_directory;
    QByteArray m_root;
};

// The name key: ASCII A-Z lowered, every other byte kept, compared as
// unsigned bytes, shorter first on a common start. Returns -1, 0 or 1.
int compareNameKeys(const QByteArray& a, const QByteArray& b);

// The names' own bytes, compared as unsigned, shorter first on a common
// start. -1, 0 or 1.
int compareNameBytes(const QByteArray& a, const QByteArray& b);

// Catalogue order: folders before files, then by name key, then names with
// equal keys by their own bytes (so twins such as A.txt and a.txt stand in
// one order on both sides). -1, 0 or 1.
int compareEntries(const CatalogueEntry& item1, const CatalogueEntry& item2);

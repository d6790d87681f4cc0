// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ScanSettings.h"
#include "session/FolderRecords.h"
#include "session/RowPairTree.h"
#include "session/ScanSetup.h"
#include "session/SearchProgress.h"
#include "session/SessionSettings.h"
#include "session/SideScanner.h"
#include "session/TreePlans.h"
#include "session/TreeSelection.h"

#include <QObject>
#include <QStringList>
#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <optional>

class Catalogue;
class TreeSearch;

// One comparison of two folder trees as the window shows it: it reads both
// sides into the rows of both trees (one level at a time, or all of them for
// a search), and hands out their selection (TreeSelection) and what the
// commands make of them (TreePlans). It shows nothing. A window that stays
// at its events meanwhile starts a reading, which goes on on another thread,
// and a search, which it advances a slice at a time (TreeSearch), and asks
// nothing else of the session until they end; a caller that waits calls
// load, loadFolder and search.
class ComparisonSession : public QObject {
    Q_OBJECT
public:
    explicit ComparisonSession(QObject* parent = nullptr);
    ~ComparisonSession() override;

    RowPairTree& rows() { return m_rows; }
    const RowPairTree& rows() const { return m_rows; }
    // What reading found of each folder pair of the rows.
    const FolderRecords& records() const { return m_records; }
    TreeSelection& selection() { return m_selection; }
    const TreeSelection& selection() const { return m_selection; }
    const TreePlans& plans() const { return m_plans; }
    const SessionSettings& settings() const { return m_settings; }

    // Reads and compares the first level of both roots, in place of what
    // was shown. Returns the errors of the file-name filter, the left
    // side's first (each side that holds a file reports its own).
    QStringList load(const SessionSettings& settings);
    // Whether hidden files and folders take part from the next reading on
    // (a folder opened, a search); the rows already read stay as they are.
    void setHidden(bool hidden);
    // Reads and compares the level below a folder pair, once. Throws
    // OvnError for an error of the file-name filter; the pair stays unloaded.
    void loadFolder(RowPair* pair);
    // Reads every folder of both sides, compares them and selects on side
    // every file that is to be copied: the orphans and the newer ones (see
    // TreeSearch). Throws OvnError for a filter error. Returns the number of
    // files selected on side, or -1 when progress cancelled the search: the
    // selection is then as before, and the folders read so far stay loaded,
    // as if opened (their rows are complete).
    int search(Side side, SearchProgress* progress = nullptr);

    // load and loadFolder in two halves: the start returns at once, the disk
    // is read on another thread, readingFinished follows on the session's
    // thread, and the finish does the rest and returns or throws as load and
    // loadFolder do. The rows stay as they are until the finish.
    void startLoad(const SessionSettings& settings);
    QStringList finishLoad();
    void startLoadFolder(RowPair* pair); // a pair not loaded yet
    void finishLoadFolder();

    // search a slice at a time (TreeSearch::advance): advanceSearch returns
    // true once the search has ended, with searchResult() as search would
    // return it.
    void startSearch(Side side, SearchProgress* progress = nullptr);
    bool advanceSearch(std::chrono::milliseconds budget);
    int searchResult() const { return m_searchResult; }

signals:
    // The reading of startLoad or startLoadFolder has ended: time to finish it.
    void readingFinished();

private:
    void prepareLoad(const SessionSettings& settings);
    void prepareFolder(RowPair* pair);
    void readInBackground();
    void takeReading();
    void finishFolder();

    SessionSettings m_settings;
    ScanSetup m_setup;
    PerSide<ScanSettings> m_scan;
    RowPairTree m_rows;
    FolderRecords m_records;
    TreePlans m_plans;
    TreeSelection m_selection;
    PerSide<std::unique_ptr<Catalogue>> m_catalogues;
    std::unique_ptr<SideScanner> m_scanner;
    // What is being read, for the finish: the folders of both sides, and
    // the pair they belong to (none for the roots).
    std::optional<PerSide<SideScanner::Folder>> m_reading;
    RowPair* m_readingPair = nullptr;
    PerSide<QByteArray> m_readingPaths;
    std::future<void> m_readingDone; // a reading on another thread
    std::exception_ptr m_readingError;
    std::unique_ptr<TreeSearch> m_search; // a search under way
    int m_searchResult = -1;
};

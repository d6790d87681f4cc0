// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/FolderReadAhead.h"
#include "session/PlanSink.h"
#include "session/RowPairTree.h"
#include "session/ScanSetup.h"
#include "session/SessionSettings.h"
#include "session/SideScanner.h"
#include "shellops/CopyPlan.h"
#include "shellops/TrashPlan.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Catalogue;

// Told how a search gets on; called on the thread that runs the search.
class SearchProgress {
public:
    virtual ~SearchProgress() = default;
    // Now and then while folders are read, with the number read so far.
    virtual void foldersRead(int count) = 0;
    // Asked before each folder: true ends the search there.
    virtual bool cancelled() { return false; }
};

// The files selected on one side and their bytes ("Ausgewählt: %d Dateien,
// %s Bytes").
struct SelectionCount {
    int files = 0;
    qint64 bytes = 0;
};

// One comparison of two folder trees, from the settings of one run to the
// copy plan: it reads both sides (one level at a time, or all of them for a
// search), compares them into the rows of both trees, keeps the selection
// of each side with its counts, and plans what a copy does. It shows
// nothing: the window and the unattended sync drive it alike. The sync asks
// and waits; a window that stays at its events meanwhile starts a reading,
// which goes on on another thread, and a search, which it advances a slice
// at a time, and asks nothing else of the session until they end.
class ComparisonSession : public QObject {
    Q_OBJECT
public:
    explicit ComparisonSession(QObject* parent = nullptr);
    ~ComparisonSession() override;

    RowPairTree& rows() { return m_rows; }
    const RowPairTree& rows() const { return m_rows; }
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
    // Reads every folder of both sides (each on a thread of its own),
    // compares them and selects on side every file that is to be copied: the
    // orphans and the newer ones. Throws OvnError for a filter error.
    // Returns the number of files selected on side, or -1 when progress
    // cancelled the search: the selection is then as before, and the folders
    // read so far stay loaded, as if opened (their rows are complete).
    int search(Side side, SearchProgress* progress = nullptr);

    // load and loadFolder in two halves: the start returns at once, the disk
    // is read on another thread, readingFinished follows on the session's
    // thread, and the finish does the rest and returns or throws as load and
    // loadFolder do. The rows stay as they are until the finish.
    void startLoad(const SessionSettings& settings);
    QStringList finishLoad();
    void startLoadFolder(RowPair* pair); // a pair not loaded yet
    void finishLoadFolder();

    // search a slice at a time: advanceSearch goes on for about budget (a
    // folder at least) and returns true once the search has ended, with
    // searchResult() as search would return it. It throws as search does,
    // and the search has then ended. Waiting for the disk counts in the
    // budget, so a slice never waits much longer.
    void startSearch(Side side, SearchProgress* progress = nullptr);
    bool advanceSearch(std::chrono::milliseconds budget);
    int searchResult() const { return m_searchResult; }

    // The folders that could not be read since the last call, one line each.
    QStringList takeUnreadableReport() { return m_rows.takeUnreadableReport(); }
    // The one message that reports them.
    static QString unreadableMessage(const QStringList& lines);

    // Selection. Selecting a file selects its counterpart too; the counts
    // follow every change (see countsChanged).
    bool select(Side side, RowPair* pair) { return m_rows.select(side, pair); }
    bool deselect(Side side, RowPair* pair) { return m_rows.deselect(side, pair); }
    // Empties both sides' selections and sets both counts to 0.
    void clearSelection();
    const SelectionCount& count(Side side) const { return m_counts[side]; }
    // The selected real files of side (no folders, no placeholders), in tree order.
    std::vector<RowPair*> selectedFiles(Side side) const;
    // The pairs of files of the very same time and different sizes, in tree
    // order: no search selects them, a selection by hand copies them.
    std::vector<RowPair*> conflicts() const;
    // Why such a file is not copied: "gleiche Zeit, andere Größe".
    static QString conflictReason();

    // The copy of side's selected files to the other side. Throws OvnError
    // when an older file would replace a newer one while allowNewer is off
    // (naming the first in tree order) and when a file lies below a folder
    // that could not be read; nothing is to be copied then.
    CopyPlan planCopy(Side from, bool allowNewer) const;
    // The special files (FIFOs, sockets, devices) the last search left out
    // of side's selection although they differ: never copied, told once.
    QList<QByteArray> skippedSpecialFiles(Side side) const;
    // Where a row's file goes on the other side: its counterpart's real
    // path, else its own name below the real names of the paired folders.
    QByteArray copyTarget(Side from, const RowPair* row) const;
    // The paths of side's selected files, for moving them to the trash.
    QList<QByteArray> selectedPaths(Side side) const;

    // What exists on side alone, each entry as high up as it can go whole, in
    // tree order: files opposite a placeholder, and folders opposite a
    // placeholder folder whose content on side was read whole. A folder
    // that holds entries the settings leave out (hidden ones, files the
    // filter does not pass), or one below which something could not be read
    // or entered, is not listed; what it holds is, as far as it was read. A
    // folder not read yet counts as whole (a search reads every folder).
    std::vector<RowPair*> oneSideOnlyRows(Side side) const;
    // Selects on side, in place of both sides' selections, every entry that
    // exists there alone (oneSideOnlyRows): what a mirror would move to the
    // trash, for the window's trash command. Returns how many were selected.
    int selectOneSideOnly(Side side);
    // side's selection was made by selectOneSideOnly (and perhaps changed
    // by hand since).
    bool selectedOneSideOnly(Side side) const { return m_oneSideOnly[side]; }
    // The folders among side's selection that exist there alone and were
    // chosen by selectOneSideOnly, topmost only (what lies below one goes
    // with it), in tree order. A folder selected by hand is no file to move.
    std::vector<RowPair*> selectedOneSideFolders(Side side) const;
    // Moving rows of side (files and folders) to the trash, each as the
    // comparison saw it, below side's root as it was searched; a folder that
    // exists on side alone with what the search saw in it.
    TrashPlan planTrash(Side side, const std::vector<RowPair*>& rows) const;
    // How many entries side holds, as far as it was read.
    qint64 entriesRead(Side side) const { return m_entriesRead[side]; }

    // After search(from): what a copy of its selection to the other side and
    // a mirror come to, told to sink in tree order (see PlanSink): the
    // selected files as planCopy plans them (without its refusals), the
    // conflicts, the special files the search left out, the folders that
    // could not be read and the other side's oneSideOnlyRows.
    void plan(Side from, PlanSink& sink) const;

signals:
    // The counts changed through a selection event of side: a row entered or
    // left its selection (not while a search selects).
    void countsChanged(Side side);
    // The reading of startLoad or startLoadFolder has ended: time to finish it.
    void readingFinished();

private:
    struct Search;
    // Where a folder's catalogues come from: the read-ahead of a search, the
    // disk, or nowhere, the search having given up waiting.
    enum class FolderRead { ReadAhead, FromDisk, GivenUp };

    void prepareLoad(const SessionSettings& settings);
    void readInBackground();
    void takeReading();
    void takeRootStates(const PerSide<FolderStatus>& roots);
    bool enterFolder(RowPair* pair, const PerSide<QByteArray>& paths,
                     const PerSide<FolderStatus>& status);
    std::vector<FolderIdentity> foldersNotToEnter(const RowPair* parent, Side side) const;
    void addChildRows(RowPair* pair, NameMatch match);
    NameMatch nameMatch(const PerSide<FolderStatus>& status) const;
    // False when a search was cancelled while it waited: nothing is added.
    bool loadFolderAt(RowPair* pair, const PerSide<QByteArray>& paths);
    FolderRead prepareFolder(RowPair* pair, const PerSide<QByteArray>& paths);
    void finishFolder();
    void beginSearch(Side side, SearchProgress* progress, bool sliced);
    void pushFolders(RowPair* parent, const PerSide<QByteArray>* parentPaths);
    bool readAheadHas(const PerSide<QByteArray>& paths,
                      std::chrono::steady_clock::time_point until);
    void endHierarchy();
    std::vector<FolderReadAhead::Start> topFolders(Side side) const;
    int selectFilesToCopy(Side side);
    void onAdded(Side side, RowPair* pair);
    void onRemoved(Side side, RowPair* pair);
    void reportProgress();
    void noteFaults(const RowPair* pair, const PerSide<QByteArray>& paths,
                    const PerSide<FolderStatus>& status);
    CopyItem copyItemOf(Side from, const RowPair* row) const;
    TrashItem trashItemOf(Side side, const RowPair* row) const;
    void addInside(Side side, const RowPair* folder, TrashItem& item) const;
    void noteFolder(const RowPair* pair, Side side, const FolderStatus& status, int entries);
    // Nothing below pair on side stands alone there: the other side's
    // folder listed nothing at all (see FolderStatus::listedNothing).
    bool heldBack(const RowPair* pair, Side side) const;
    // The entry of row on side alone stands opposite a name that vanished.
    bool oppositeVanished(const RowPair* parent, const RowPair* row, Side side) const;

    SessionSettings m_settings;
    ScanSetup m_setup;
    PerSide<ScanSettings> m_scan;
    // For a side on a network share: its requests in flight together.
    RowPairTree m_rows;
    PerSide<std::unique_ptr<Catalogue>> m_catalogues;
    std::unique_ptr<SideScanner> m_scanner;
    // What is being read, for the finish: the folders of both sides, and
    // the pair they belong to (none for the roots).
    std::optional<PerSide<SideScanner::Folder>> m_reading;
    RowPair* m_readingPair = nullptr;
    PerSide<QByteArray> m_readingPaths;
    std::future<void> m_readingDone; // a reading on another thread
    std::exception_ptr m_readingError;
    std::unique_ptr<Search> m_search; // a search under way
    int m_searchResult = -1;
    PerSide<FolderReadAhead*> m_readAhead; // set while a search runs
    PerSide<SelectionCount> m_counts;
    std::vector<RowPair*> m_specialFiles; // of the last search, on its side
    // Folders chosen whole by selectOneSideOnly, while selected.
    PerSide<std::unordered_set<const RowPair*>> m_wholeFolders;
    Side m_searchedSide = Side::Left;
    // Folders in which the listing met temporaries of earlier copies.
    PerSide<QSet<QByteArray>> m_leftovers;
    // Why the pairs marked unreadable could not be read, side by side.
    struct Fault {
        Side side;
        QByteArray path; // with a trailing separator
        int error;
    };
    std::unordered_map<const RowPair*, std::vector<Fault>> m_faults;
    // Folders that listed nothing at all, and the names in folders that
    // vanished between the listing and the look at them, side by side.
    PerSide<std::unordered_set<const RowPair*>> m_listedNothing;
    PerSide<std::unordered_map<const RowPair*, std::vector<QByteArray>>> m_vanished;
    PerSide<qint64> m_entriesRead{{0, 0}};
    PerSide<bool> m_oneSideOnly{{false, false}};
    bool m_mirroring = false; // a partner is being selected
    SearchProgress* m_progress = nullptr;
    std::atomic<int> m_foldersRead{0}; // also counted by the threads reading ahead
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"
#include "catalogue/Side.h"
#include "journal/RunHeader.h"
#include "profiles/Profile.h"
#include "ui/OperationProgressDialog.h"
#include "ui/OperationRun.h"
#include "ui/PairTreeView.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class BusyPanel;
class BusyState;
class ComparisonSession;
class ProfileDialog;
class ProfileNameModel;
class ProfileStore;
class ProgramInfoDialog;
class RowPair;
class RunJournal;
class OperationProgress;
class SidePane;
class SingleInstance;
class StatusRow;
class TopPanel;
class WindowStateFile;

// The main window: the profile choice and the four switches at the top,
// one pane per side with its tree in the middle and its counts and buttons
// at the bottom, and between them a row with the switch for old versions and
// what the last copy did. It shows what a ComparisonSession holds and hands
// the user's commands to it; the widgets keep their old object names
// ("cmb_SelectProfil", "trv_Links", "bbt_CopyLeftToRght").
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // channel: the single-instance channel this process owns, or nullptr.
    explicit MainWindow(SingleInstance* channel = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    ComparisonSession& session() { return *m_session; }
    ProfileStore& profileStore() { return *m_profiles; }

    // How long a read goes on before the window says what it reads, and how
    // often a search looks at the window's events (tests: 0, at once and
    // after every folder).
    void setBusyTimes(int showReadingAfterMs, int searchLooksEveryMs);
    // Whether long work (a reading, a search, a copy) is under way; idle
    // follows its end.
    bool isBusy() const;

    // The settings folder, created when missing; empty after a reported failure.
    static QString settingsFolder();

signals:
    // Emitted after a second start brought the window to the front.
    void broughtToFront();
    // Long work has ended.
    void idle();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Building and the window's life.
    void buildTopPanel();
    void buildMiddleAndBottom();
    void connectPane(SidePane* pane);
    void restoreBounds();
    void firstShow();
    void writeWindowState();
    void bringToFront();

    // Profiles.
    int fillProfileList();
    // The store's position of the profile at listed in the list; the list
    // follows the store again when the dialog changed it meanwhile.
    int followStore(int listed);
    void chooseProfile();
    void showProfileDialog();
    void selectStoredProfile(int count);
    // Reads the profile at index into the trees; then learns whether it did.
    void loadProfile(int index, const std::function<void(bool loaded)>& then);
    void readingFinished();
    void reload();

    // Trees.
    void treeExpanded(Side side, const QModelIndex& index, bool expanded);
    void showExpansion(Side side, RowPair* row, bool expanded);
    void contextMenu(Side side, const QPoint& pos);
    void expandFromMenu(Side side, bool expand);
    void reportUnreadable();

    // Selection, search and commands.
    void showCounts(int withBytes);
    QString wholeFoldersCount(Side side, bool withBytes) const;
    void countsChanged(Side side);
    void resetSelection();
    void setPanelsEnabled(bool enabled);
    void setCopyEnabled(bool enabled);
    // What a search selects once every folder is read: the files to copy
    // ("suchen"), or everything the side holds alone (for the trash).
    enum class SearchSelects { ToCopy, OneSideOnly };
    void find(Side side, SearchSelects selects = SearchSelects::ToCopy);
    void searchSlice();
    QString copyScope(Side side) const;
    void copyFiles(Side side);
    void deleteFiles(Side side);
    void selectOneSideOnly(Side side);
    void deleteFolder(Side side);
    // journal: where the work writes down its changes, finished on its
    // thread once the work has ended.
    void runCommand(OperationProgressDialog::Operation operation,
                    const std::function<void(OperationProgress&)>& work,
                    const std::function<void(const OperationRun::Tally&)>& then = {},
                    std::shared_ptr<RunJournal> journal = nullptr);
    // The journal of a command that changes the tree of side.
    std::shared_ptr<RunJournal> journalFor(RunHeader::Kind kind, Side changed) const;
    // The root of side as it was read.
    std::optional<FolderIdentity> rootSeen(Side side) const;

    // Undo: the pair's last run not undone, on the button under the trees.
    void showRunToUndo();
    void undoLastRun();

    SingleInstance* m_channel;
    BusyState* m_busy = nullptr;
    std::unique_ptr<WindowStateFile> m_state;
    ProfileStore* m_profiles = nullptr;
    ComparisonSession* m_session = nullptr;
    // The position of the current profile in the store's list, -1 for
    // none; and the profile the trees show.
    int m_currentProfile = -1;
    std::optional<Profile> m_shownProfile;
    // What the profile list shows: the store's profiles when it was last
    // filled. The dialog changes the store; Cancel leaves this list alone.
    ProfileList m_listedProfiles;
    ProfileNameModel* m_listedNames = nullptr;
    bool m_shown = false;
    bool m_mirroringExpansion = false;
    QPoint m_popupPos;                    // where the last context menu was opened, in the tree
    std::function<void()> m_afterReading; // when the reading under way has ended
    QTimer m_searchSlices;                // the next slice of the search under way
    Side m_searchSide = Side::Left;
    SearchSelects m_searchSelects = SearchSelects::ToCopy;
    PerSide<PairTreeView::State> m_searchBefore; // given back when it is cancelled
    // Folders may be selected whole ("Alles nur links Vorhandene auswählen").
    PerSide<bool> m_wholeFoldersChosen;

    TopPanel* m_top = nullptr;
    QWidget* m_middle = nullptr;
    QWidget* m_bottom = nullptr;
    std::array<QHBoxLayout*, 2> m_sideRows{}; // the trees' row and the bottom row
    StatusRow* m_status = nullptr;            // under the trees: old versions, what a copy did
    BusyPanel* m_busyPanel = nullptr;
    PerSide<SidePane*> m_panes;
    ProgramInfoDialog* m_programInfo = nullptr;
    ProfileDialog* m_profileDialog = nullptr;
};

#pragma once

#include "app/FolderReadAhead.h"
#include "app/RowPair.h"

#include <QPoint>
#include <QWidget>
#include <atomic>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QMenu;
class QAction;
class PairTreeView;
class RowPairTree;
class Catalogue;
class SideScanner;
class SingleInstance;
class ProfileDialog;
class ProgramInfoDialog;
class WindowStateFile;

// The main window: profile choice, the four switches, the two trees and
// the commands below them.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // channel: the single-instance channel this process owns, or nullptr.
    explicit MainWindow(SingleInstance* channel = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Refills the profile list and its count label; returns the number of profiles.
    int FillProfilCombo();
    // The settings folder, created when missing; empty after a reported failure.
    static QString GetKonfigDir();

    // Components, named as on the screen.
    QWidget* pan_Oben = nullptr;
    QLabel* lab_Profile = nullptr;
    QComboBox* cmb_SelectProfil = nullptr;
    QLabel* lab_Filter = nullptr;
    QLineEdit* edi_DatFilt = nullptr;
    QCheckBox* cb_AllowNewerFiles = nullptr;
    QCheckBox* cb_AllowOverwriteWP = nullptr;
    QCheckBox* cb_AllowDeleteDir = nullptr;
    QCheckBox* cb_AllowHidden = nullptr;
    QPushButton* bbt_Refresh = nullptr;
    QPushButton* bbt_Beenden = nullptr;
    QPushButton* bbt_Ueber = nullptr;
    QPushButton* bbt_Profile = nullptr;
    QWidget* pan_Client = nullptr;
    QGroupBox* grb_LinkeSeite = nullptr;
    PairTreeView* trv_Links = nullptr;
    QGroupBox* grb_RechteSeite = nullptr;
    PairTreeView* trv_Rchts = nullptr;
    QWidget* pan_Unten = nullptr;
    QWidget* pan_UntenLeft = nullptr;
    QLabel* lab_AnzLeft = nullptr;
    QPushButton* bbt_FindLinks = nullptr;
    QPushButton* bbt_CopyLeftToRght = nullptr;
    QWidget* pan_UntenRght = nullptr;
    QLabel* lab_AnzRght = nullptr;
    QPushButton* bbt_FindRchts = nullptr;
    QPushButton* bbt_CopyRghtToLeft = nullptr;

    QMenu* mpuLinksDirs = nullptr;
    QAction* mpuLDExpand = nullptr;
    QAction* mpuLDCollapse = nullptr;
    QMenu* mpuRchtsDirs = nullptr;
    QAction* mpuRDExpand = nullptr;
    QAction* mpuRDCollapse = nullptr;
    QAction* mpuLDDelete = nullptr;
    QAction* mpuRDDelete = nullptr;
    QMenu* mpuLinksFiles = nullptr;
    QAction* mpuLFCopy = nullptr;
    QAction* mpuLFDelete = nullptr;
    QMenu* mpuRchtsFiles = nullptr;
    QAction* mpuRFCopy = nullptr;
    QAction* mpuRFDelete = nullptr;

    // Path lists of the copy and delete commands: item i of one belongs to item i of the other.
    QList<QByteArray> SrcList;
    QList<QByteArray> DstList;

    WindowStateFile& xmlMainForm() { return *m_xmlMainForm; }
    RowPairTree& rows() { return *m_rows; }

    // The catalogues of the two sides, refilled at every load.
    Catalogue* CollLinks = nullptr;
    Catalogue* CollRchts = nullptr;

    // Tree-client position of the last context pop-up.
    QPoint PopupPos;

    // Loading the two sides.
    bool LoadProfile(int index);
    void LoadFolder(Side side, RowPair* row);
    void AddChildRows(RowPair* rowL);

    // Selection and counters.
    void ShowSelCounts(int side);
    void EnablePanels(bool value);
    void EnableCopyButtons(bool value);
    int SelectFilesToCopy(Side side);
    PairTreeView* tree(Side side) const { return side == Side::Left ? trv_Links : trv_Rchts; }

    // The two dialogs, created after the main window and living as long as it.
    ProgramInfoDialog* dlgProgramInfo = nullptr;
    ProfileDialog* dlgProfile = nullptr;

signals:
    // Emitted after OVNServerMessage brought the window to the front.
    void broughtToFront();

public slots:
    void cmb_SelectProfilChange();
    void bbt_RefreshClick();
    void bbt_BeendenClick();
    void bbt_UeberClick();
    void bbt_ProfileClick();
    void OVNServerMessage();
    void bbt_FindLinksClick();
    void bbt_FindRchtsClick();
    void mpuExpandLinksClick();
    void mpuCollapseLinksClick();
    void mpuExpandRchtsClick();
    void mpuCollapseRchtsClick();
    void mpuCopyLeftToRghtClick();
    void mpuCopyRightToLeftClick();
    void mpuDeleteLinksFileClick();
    void mpuDeleteRchtsFileClick();
    void mpuDeleteLinksOrdnerClick();
    void mpuDeleteRchtsOrdnerClick();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormClose();
    void FormDestroy();
    void buildTopPanel();
    void buildClientPanel();
    void buildBottomPanel();
    void restoreBounds();
    void writeWindowState();
    void setupTrees();
    void buildMenus();
    void ScanSides(PerSide<FolderStatus>& roots);
    void FillRootRows();
    void treeExpanded(Side side, const QModelIndex& index, bool expanded);
    void treeContextPopup(Side side, const QPoint& pos);
    void setRowExpanded(Side side, bool expanded);
    void treeMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void treeAddToSelection(Side side, RowPair* row);
    void treeRemoveFromSelection(Side side, RowPair* row);
    void resetSelectionAfterProfileChoice();
    void resetSelectionAfterReload();
    void findFiles(Side side);
    void loadWholeHierarchy();
    std::vector<FolderReadAhead::Start> topFolders(Side side) const;
    void showSearchProgress();
    void copyFiles(Side side);
    void deleteFiles(Side side);
    void deleteFolder(Side side);
    template <class Work> void runCommand(Work&& work);
    std::vector<RowPair*> selectedFileRows(Side side) const;
    QByteArray copyTarget(Side side, RowPair* row) const;
    // Folders that cannot be read, and links into a root or above it.
    void takeRootStates(const PerSide<FolderStatus>& roots);
    bool enterFolder(RowPair* row, const PerSide<QByteArray>& paths,
                     const PerSide<FolderStatus>& status);
    std::vector<FolderIdentity> foldersNotToEnter(const RowPair* parent, Side side) const;
    void reportUnreadable();
    void refuseCopyBelowUnreadable(Side side) const;

    SingleInstance* m_channel;
    std::unique_ptr<WindowStateFile> m_xmlMainForm;
    bool m_shown = false;
    RowPairTree* m_rows = nullptr;
    std::unique_ptr<SideScanner> m_scanner;
    PerSide<FolderReadAhead*> m_readAhead; // set while a search runs
    bool SyncBusy = false;
    bool SelSyncBusy = false;
    bool m_searching = false;
    std::atomic<int> m_foldersRead{0}; // also counted by the threads reading ahead
    qint64 m_searchStarted = 0;
    qint64 m_lastProgress = 0;
};

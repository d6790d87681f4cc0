// Loading the two sides into the trees: profile choice, folder loading,
// mirrored expansion and scrolling, context menus.
#include "app/ErrorGuard.h"
#include "app/FolderPath.h"
#include "app/FolderReadAhead.h"
#include "app/OvnIcons.h"
#include "app/PairTreeView.h"
#include "app/RowPairTree.h"
#include "app/SideScanner.h"
#include "app/SideTreeModel.h"
#include "app/ovnmainfrm.h"
#include "catalogue/DirDatColl.h"
#include "options/OptionClass.h"
#include "options/PascalFormat.h"
#include "profiles/ProfilClass.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <optional>

namespace {

// The menu owns the action it creates here, so callers keep the returned pointer for connecting
// only and never delete it.
QAction* menuItem(QMenu* menu, const char* name, const QString& text, int image) {
    QAction* a = menu->addAction(OvnIcons::button(image), text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

// Needs both tree views and the two copy buttons to exist already: signals are connected to them
// here and in buildMenus.
void TovnMain::setupTrees() {
    m_rows = new RowPairTree(this);
    m_scanner = std::make_unique<SideScanner>();
    // Both models come from the same RowPairTree. This is what lets a row met in one view be found
    // in the other through indexOfPair, and so what mirrored expansion rests on.
    trv_Links->setPairModel(m_rows->model(LeftSide));
    trv_Rchts->setPairModel(m_rows->model(RightSide));
    trv_Links->header()->setSectionsMovable(true);
    trv_Rchts->header()->setSectionsMovable(false);

    // The side is captured by value, so one handler serves both trees and still knows which of
    // them sent the signal.
    for (TreeSide side : {LeftSide, RightSide}) {
        PairTreeView* view = tree(side);
        connect(view, &QTreeView::expanded, this,
                [this, side](const QModelIndex& i) { treeExpanded(side, i, true); });
        connect(view, &QTreeView::collapsed, this,
                [this, side](const QModelIndex& i) { treeExpanded(side, i, false); });
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, side](const QPoint& pos) { treeContextPopup(side, pos); });
        connect(view, &PairTreeView::mouseDown, this, &TovnMain::treeMouseDown);
    }
    // Scrolling one tree scrolls the other; the echo finds the offsets equal.
    connect(trv_Links->verticalScrollBar(), &QScrollBar::valueChanged,
            trv_Rchts->verticalScrollBar(), &QScrollBar::setValue);
    connect(trv_Rchts->verticalScrollBar(), &QScrollBar::valueChanged,
            trv_Links->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_rows, &RowPairTree::addedToSelection, this, &TovnMain::treeAddToSelection);
    connect(m_rows, &RowPairTree::removedFromSelection, this, &TovnMain::treeRemoveFromSelection);
    buildMenus();
}

// The menus are children of the window and go with it. Each file menu's copy entry shares its
// handler with the copy button for the same direction.
void TovnMain::buildMenus() {
    mpuLinksDirs = new QMenu(this);
    mpuLinksDirs->setObjectName(QStringLiteral("mpuLinksDirs"));
    mpuLDExpand = menuItem(
        mpuLinksDirs, "mpuLDExpand",
        QCoreApplication::translate("tovnmain", "Ordner öffnen", "mpuLDExpand.Caption"), 12);
    mpuLDCollapse = menuItem(
        mpuLinksDirs, "mpuLDCollapse",
        QCoreApplication::translate("tovnmain", "Ordner schließen", "mpuLDCollapse.Caption"), 13);
    mpuRchtsDirs = new QMenu(this);
    mpuRchtsDirs->setObjectName(QStringLiteral("mpuRchtsDirs"));
    mpuRDExpand = menuItem(
        mpuRchtsDirs, "mpuRDExpand",
        QCoreApplication::translate("tovnmain", "Ordner öffnen", "mpuRDExpand.Caption"), 12);
    mpuRDCollapse = menuItem(
        mpuRchtsDirs, "mpuRDCollapse",
        QCoreApplication::translate("tovnmain", "Ordner schließen", "mpuRDCollapse.Caption"), 13);
    mpuLDDelete = menuItem(
        mpuLinksDirs, "mpuLDDelete",
        QCoreApplication::translate("tovnmain", "Ordner löschen", "mpuLDDelete.Caption"), 14);
    mpuRDDelete = menuItem(
        mpuRchtsDirs, "mpuRDDelete",
        QCoreApplication::translate("tovnmain", "Ordner löschen", "mpuRDDelete.Caption"), 14);
    mpuLinksFiles = new QMenu(this);
    mpuLinksFiles->setObjectName(QStringLiteral("mpuLinksFiles"));
    mpuLFCopy =
        menuItem(mpuLinksFiles, "mpuLFCopy",
                 QCoreApplication::translate("tovnmain", "Kopieren", "mpuLFCopy.Caption"), 5);
    mpuLFDelete =
        menuItem(mpuLinksFiles, "mpuLFDelete",
                 QCoreApplication::translate("tovnmain", "Löschen", "mpuLFDelete.Caption"), 16);
    mpuRchtsFiles = new QMenu(this);
    mpuRchtsFiles->setObjectName(QStringLiteral("mpuRchtsFiles"));
    mpuRFCopy =
        menuItem(mpuRchtsFiles, "mpuRFCopy",
                 QCoreApplication::translate("tovnmain", "Kopieren", "mpuRFCopy.Caption"), 6);
    mpuRFDelete =
        menuItem(mpuRchtsFiles, "mpuRFDelete",
                 QCoreApplication::translate("tovnmain", "Löschen", "mpuRFDelete.Caption"), 16);
    connect(mpuLDDelete, &QAction::triggered, this, &TovnMain::mpuDeleteLinksOrdnerClick);
    connect(mpuRDDelete, &QAction::triggered, this, &TovnMain::mpuDeleteRchtsOrdnerClick);
    connect(mpuLFCopy, &QAction::triggered, this, &TovnMain::mpuCopyLeftToRghtClick);
    connect(mpuRFCopy, &QAction::triggered, this, &TovnMain::mpuCopyRightToLeftClick);
    connect(mpuLFDelete, &QAction::triggered, this, &TovnMain::mpuDeleteLinksFileClick);
    connect(mpuRFDelete, &QAction::triggered, this, &TovnMain::mpuDeleteRchtsFileClick);
    connect(bbt_CopyLeftToRght, &QPushButton::clicked, this, &TovnMain::mpuCopyLeftToRghtClick);
    connect(bbt_CopyRghtToLeft, &QPushButton::clicked, this, &TovnMain::mpuCopyRightToLeftClick);
    connect(mpuLDExpand, &QAction::triggered, this, &TovnMain::mpuExpandLinksClick);
    connect(mpuLDCollapse, &QAction::triggered, this, &TovnMain::mpuCollapseLinksClick);
    connect(mpuRDExpand, &QAction::triggered, this, &TovnMain::mpuExpandRchtsClick);
    connect(mpuRDCollapse, &QAction::triggered, this, &TovnMain::mpuCollapseRchtsClick);
    // treeContextPopup opens whatever menu this property holds. Setting it here gives a right
    // click on empty space a menu even before a row has been clicked. It is stored as QObject*
    // because it is read back as that type.
    trv_Links->setProperty("popupMenu", QVariant::fromValue<QObject*>(mpuLinksDirs));
    trv_Rchts->setProperty("popupMenu", QVariant::fromValue<QObject*>(mpuRchtsDirs));
}

// The chosen number is stored only after its profile has loaded. If loading fails the box goes
// back to the stored one: with profile 2 active and 4 failing, it shows 2 again. A stored number
// outside the list, such as -1, leaves the box empty.
void TovnMain::cmb_SelectProfilChange() {
    const int pos = cmb_SelectProfil->currentIndex();
    if (LoadProfile(pos)) {
        Options->setAktProfil(pos);
    } else {
        const int akt = Options->aktProfil();
        cmb_SelectProfil->setCurrentIndex(akt >= 0 && akt < cmb_SelectProfil->count() ? akt : -1);
    }
    resetSelectionAfterProfileChoice();
}

// Reads the stored profile again, not the one shown in the box. If a folder has gone, LoadProfile
// stops before it touches the trees, so they keep their rows, but the selection is reset either
// way.
void TovnMain::bbt_RefreshClick() {
    LoadProfile(Options->aktProfil());
    resetSelectionAfterReload();
}

// Both folders are checked before any path, title or filter is replaced, so a false result leaves
// the former comparison in place. An unreadable root is different: it is reported, and the result
// is still true.
bool TovnMain::LoadProfile(int index) {
    if (index < 0)
        return false;
    TProfilSatz satz;
    if (!Profiles->GetProfil(index, satz))
        return false;
    const bool linksOk = QFileInfo(satz.profLinks).isDir();
    const bool rechtsOk = QFileInfo(satz.profRechts).isDir();
    if (!linksOk || !rechtsOk) {
        // With both folders missing only the left one is named, here and in the path below.
        Profiles->setErrPathSide(
            !linksOk ? QCoreApplication::translate("ovnmainfrm", "linke", "rslinke")
                     : QCoreApplication::translate("ovnmainfrm", "rechte", "rsrechte"));
        Profiles->setErrWrongPath(!linksOk ? satz.profLinks : satz.profRechts);
        Options->ShowError(PascalFormat(TProfilClass::pathNotExists(), {Profiles->ErrPathSide()}) +
                           QStringLiteral("\r\n") + Profiles->ErrWrongPath());
        return false;
    }
    // Paths and filter must be in Options before the scan, because ScanSides and FillRootRows take
    // them from there and not from the profile record.
    Options->setAktLinks(satz.profLinks);
    grb_LinkeSeite->setTitle(satz.profLinks);
    Options->setAktRechts(satz.profRechts);
    grb_RechteSeite->setTitle(satz.profRechts);
    edi_DatFilt->setText(satz.profFilter);
    Options->setAktFilter(satz.profFilter);

    FolderStatus roots[2];
    ScanSides(roots);
    // Comparing needs both sides complete, and the rows are built from the compared collections.
    // The former rows are cleared only now, so they stay while the disk is being read.
    CompareColls(*CollLinks, *CollRchts);
    m_rows->clear();
    takeRootStates(roots);
    FillRootRows();
    reportUnreadable();
    return true;
}

// The caller's array must have room for two entries, indexed by TreeSide. The filter object has to
// live until the scan is over, so it is declared first and ends with the method.
void TovnMain::ScanSides(FolderStatus* roots) {
    RegExFilterScope filter(Options->aktFilter());
    CollLinks->Clear();
    CollRchts->Clear();
    SideScanner::Folder left{CollLinks, QFile::encodeName(Options->aktLinks())};
    SideScanner::Folder right{CollRchts, QFile::encodeName(Options->aktRechts())};
    m_scanner->scan(left, right);
    roots[LeftSide] = left.status;
    roots[RightSide] = right.status;
    // Each side reports its own error, the left first.
    for (const std::exception_ptr& e : {left.error, right.error})
        if (e)
            ErrorGuard([&] { std::rethrow_exception(e); });
}

void TovnMain::FillRootRows() {
    m_rows->setRootPaths(QFile::encodeName(Options->aktLinks()),
                         QFile::encodeName(Options->aktRechts()));
    m_rows->addRows(m_rows->root(), *CollLinks, *CollRchts);
}

// The side is ignored: a pair is read as a whole, whichever tree asked for it. The two collections
// are work space reused for each folder, so their former content is lost. If reading fails this
// throws and the row stays unloaded.
void TovnMain::LoadFolder(TreeSide, RowPair* row) {
    if (row->loaded())
        return;
    CollLinks->Clear();
    CollRchts->Clear();
    SideScanner::Folder folders[2] = {{CollLinks, m_rows->folderPath(row, LeftSide)},
                                      {CollRchts, m_rows->folderPath(row, RightSide)}};
    // Copied now because a path is cleared below once its side has been read ahead, while
    // enterFolder still needs both.
    const QByteArray paths[2] = {folders[LeftSide].path, folders[RightSide].path};
    // A search has read both hierarchies ahead; what it has not read is read now.
    bool toRead = false;
    for (TreeSide side : {LeftSide, RightSide}) {
        SideScanner::Folder& f = folders[side];
        if (f.path.isEmpty())
            continue;
        // The scan below is given both folders even if only one needs reading. The cleared path
        // marks the side whose collection is already filled.
        if (m_readAhead[side] && m_readAhead[side]->take(f.path, *f.coll, f.status, f.error)) {
            f.path.clear();
            continue;
        }
        f.avoid = foldersNotToEnter(row->parent, side);
        toRead = true;
    }
    if (toRead) {
        // Counts pairs, not sides: one is added even if both sides are read, and none if the
        // read-ahead had everything.
        ++m_foldersRead;
        // During a search the filter is installed for the threads reading
        // ahead; replacing it here would pull it from under them.
        std::optional<RegExFilterScope> filter;
        // The optional carries the filter past this condition to the end of the scan. A plain
        // object declared inside the branch would be gone before scanning began.
        if (!m_readAhead[LeftSide])
            filter.emplace(Options->aktFilter());
        m_scanner->scan(folders[LeftSide], folders[RightSide]);
    }
    // Errors wait until both sides are done. If both failed, the left one is thrown.
    for (const SideScanner::Folder& f : folders)
        if (f.error)
            std::rethrow_exception(f.error);
    const FolderStatus status[2] = {folders[LeftSide].status, folders[RightSide].status};
    // A refused folder has its entries dropped, yet the row still counts as loaded: AddChildRows
    // then finds nothing and takes its expand buttons away.
    if (enterFolder(row, paths, status)) {
        CompareColls(*CollLinks, *CollRchts);
    } else {
        CollLinks->Clear();
        CollRchts->Clear();
    }
    AddChildRows(row);
    if (m_searching)
        showSearchProgress();
}

// Fills the row from the two collections, which must hold this folder's entries. Both sides are
// marked loaded together. For a row that is already loaded no children are added; only the button
// flags are refreshed.
void TovnMain::AddChildRows(RowPair* rowL) {
    if (!rowL->loaded()) {
        rowL->nd[LeftSide].ndLoaded = rowL->nd[RightSide].ndLoaded = true;
        m_rows->addRows(rowL, *CollLinks, *CollRchts);
    }
    if (rowL->children.empty())
        rowL->hasChildren[LeftSide] = rowL->hasChildren[RightSide] = false;
    // The expand buttons follow what the folder turned out to hold.
    m_rows->rowChanged(rowL);
}

void TovnMain::treeExpanded(TreeSide side, const QModelIndex& index, bool expanded) {
    RowPair* row = SideTreeModel::pairOf(index);
    if (expanded && !row->loaded()) {
        const bool loaded = ErrorGuard([&] { LoadFolder(side, row); });
        reportUnreadable();
        if (!loaded) {
            // Left unloaded: the next attempt reads it again.
            const QSignalBlocker block(tree(side));
            // With signals on, this collapse would re-enter treeExpanded and be mirrored to the
            // other tree.
            tree(side)->collapse(index);
            return;
        }
    }
    if (expanded && row->children.empty()) {
        // Nothing inside on either side: neither row keeps an expand button.
        for (TreeSide s : {LeftSide, RightSide}) {
            const QSignalBlocker block(tree(s));
            tree(s)->collapse(tree(s)->indexOfPair(row));
        }
        return;
    }
    // Expanding the left row sets SyncBusy and expands the right one, whose signal comes back here
    // with the row already loaded. Without this check each tree would keep answering the other.
    if (SyncBusy)
        return;
    SyncBusy = true;
    const TreeSide other = otherSide(side);
    tree(other)->setExpanded(tree(other)->indexOfPair(row), expanded);
    SyncBusy = false;
}

// A folder click replaces the selection on both sides by that one row. A file click leaves the
// selection as it is. On empty space the menu chosen last is opened again.
void TovnMain::treeContextPopup(TreeSide side, const QPoint& pos) {
    PairTreeView* view = tree(side);
    PairTreeView* otherView = tree(otherSide(side));
    RowPair* row = view->pairAt(pos);
    if (row) {
        PopupPos = pos;
        QMenu* own;
        QMenu* other;
        if (row->nd[side].isFolder()) {
            m_rows->clearSelection(LeftSide);
            m_rows->clearSelection(RightSide);
            m_rows->select(side, row);
            own = side == LeftSide ? mpuLinksDirs : mpuRchtsDirs;
            other = side == LeftSide ? mpuRchtsDirs : mpuLinksDirs;
        } else {
            own = side == LeftSide ? mpuLinksFiles : mpuRchtsFiles;
            other = side == LeftSide ? mpuRchtsFiles : mpuLinksFiles;
        }
        // The other view gets the same kind of menu for its own side, ready for a click on its
        // empty space.
        view->setProperty("popupMenu", QVariant::fromValue<QObject*>(own));
        otherView->setProperty("popupMenu", QVariant::fromValue<QObject*>(other));
    }
    if (auto* menu = qobject_cast<QMenu*>(view->property("popupMenu").value<QObject*>()))
        menu->popup(view->viewport()->mapToGlobal(pos));
}

// A menu action carries no position, so the row is looked up again from the remembered click, one
// pixel further in: (40, 100) becomes (41, 101). No row there means nothing happens.
void TovnMain::setRowExpanded(TreeSide side, bool expanded) {
    PairTreeView* view = tree(side);
    if (RowPair* row = view->pairAt(PopupPos + QPoint(1, 1)))
        view->setExpanded(view->indexOfPair(row), expanded);
}

// These four handlers touch one tree only. Loading and the mirroring to the other tree follow from
// the view's own signal, through treeExpanded.
void TovnMain::mpuExpandLinksClick() {
    setRowExpanded(LeftSide, true);
}
void TovnMain::mpuCollapseLinksClick() {
    setRowExpanded(LeftSide, false);
}
void TovnMain::mpuExpandRchtsClick() {
    setRowExpanded(RightSide, true);
}
void TovnMain::mpuCollapseRchtsClick() {
    setRowExpanded(RightSide, false);
}

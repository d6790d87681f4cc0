// Loading the two sides into the trees: profile choice, folder loading,
// mirrored expansion and scrolling, context menus.
#include "app/FolderPath.h"
#include "app/FolderReadAhead.h"
#include "app/RowPairTree.h"
#include "app/SideScanner.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PairTreeView.h"
#include "app/ui/SideTreeModel.h"
#include "catalogue/Catalogue.h"
#include "options/ErrorGuard.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"
#include "options/ui/Icons.h"
#include "profiles/ProfileStore.h"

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

QAction* menuItem(QMenu* menu, const char* name, const QString& text, int image) {
    QAction* a = menu->addAction(OvnIcons::button(image), text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

void MainWindow::setupTrees() {
    m_rows = new RowPairTree(this);
    m_scanner = std::make_unique<SideScanner>();
    trv_Links->setPairModel(m_rows->model(Side::Left));
    trv_Rchts->setPairModel(m_rows->model(Side::Right));
    trv_Links->header()->setSectionsMovable(true);
    trv_Rchts->header()->setSectionsMovable(false);

    for (Side side : {Side::Left, Side::Right}) {
        PairTreeView* view = tree(side);
        connect(view, &QTreeView::expanded, this,
                [this, side](const QModelIndex& i) { treeExpanded(side, i, true); });
        connect(view, &QTreeView::collapsed, this,
                [this, side](const QModelIndex& i) { treeExpanded(side, i, false); });
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, side](const QPoint& pos) { treeContextPopup(side, pos); });
        connect(view, &PairTreeView::mouseDown, this, &MainWindow::treeMouseDown);
    }
    // Scrolling one tree scrolls the other; the echo finds the offsets equal.
    connect(trv_Links->verticalScrollBar(), &QScrollBar::valueChanged,
            trv_Rchts->verticalScrollBar(), &QScrollBar::setValue);
    connect(trv_Rchts->verticalScrollBar(), &QScrollBar::valueChanged,
            trv_Links->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_rows, &RowPairTree::addedToSelection, this, &MainWindow::treeAddToSelection);
    connect(m_rows, &RowPairTree::removedFromSelection, this, &MainWindow::treeRemoveFromSelection);
    buildMenus();
}

void MainWindow::buildMenus() {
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
    connect(mpuLDDelete, &QAction::triggered, this, &MainWindow::mpuDeleteLinksOrdnerClick);
    connect(mpuRDDelete, &QAction::triggered, this, &MainWindow::mpuDeleteRchtsOrdnerClick);
    connect(mpuLFCopy, &QAction::triggered, this, &MainWindow::mpuCopyLeftToRghtClick);
    connect(mpuRFCopy, &QAction::triggered, this, &MainWindow::mpuCopyRightToLeftClick);
    connect(mpuLFDelete, &QAction::triggered, this, &MainWindow::mpuDeleteLinksFileClick);
    connect(mpuRFDelete, &QAction::triggered, this, &MainWindow::mpuDeleteRchtsFileClick);
    connect(bbt_CopyLeftToRght, &QPushButton::clicked, this, &MainWindow::mpuCopyLeftToRghtClick);
    connect(bbt_CopyRghtToLeft, &QPushButton::clicked, this, &MainWindow::mpuCopyRightToLeftClick);
    connect(mpuLDExpand, &QAction::triggered, this, &MainWindow::mpuExpandLinksClick);
    connect(mpuLDCollapse, &QAction::triggered, this, &MainWindow::mpuCollapseLinksClick);
    connect(mpuRDExpand, &QAction::triggered, this, &MainWindow::mpuExpandRchtsClick);
    connect(mpuRDCollapse, &QAction::triggered, this, &MainWindow::mpuCollapseRchtsClick);
    trv_Links->setProperty("popupMenu", QVariant::fromValue<QObject*>(mpuLinksDirs));
    trv_Rchts->setProperty("popupMenu", QVariant::fromValue<QObject*>(mpuRchtsDirs));
}

void MainWindow::cmb_SelectProfilChange() {
    const int pos = cmb_SelectProfil->currentIndex();
    if (LoadProfile(pos)) {
        Options->setAktProfil(pos);
    } else {
        const int akt = Options->aktProfil();
        cmb_SelectProfil->setCurrentIndex(akt >= 0 && akt < cmb_SelectProfil->count() ? akt : -1);
    }
    resetSelectionAfterProfileChoice();
}

void MainWindow::bbt_RefreshClick() {
    LoadProfile(Options->aktProfil());
    resetSelectionAfterReload();
}

bool MainWindow::LoadProfile(int index) {
    if (index < 0)
        return false;
    Profile satz;
    if (!Profiles->profileAt(index, satz))
        return false;
    const bool linksOk = QFileInfo(satz.left).isDir();
    const bool rechtsOk = QFileInfo(satz.right).isDir();
    if (!linksOk || !rechtsOk) {
        Profiles->setErrPathSide(
            !linksOk ? QCoreApplication::translate("ovnmainfrm", "linke", "rslinke")
                     : QCoreApplication::translate("ovnmainfrm", "rechte", "rsrechte"));
        Profiles->setErrWrongPath(!linksOk ? satz.left : satz.right);
        Options->ShowError(PascalFormat(ProfileStore::pathNotExists(), {Profiles->ErrPathSide()}) +
                           QStringLiteral("\r\n") + Profiles->ErrWrongPath());
        return false;
    }
    Options->setAktLinks(satz.left);
    grb_LinkeSeite->setTitle(satz.left);
    Options->setAktRechts(satz.right);
    grb_RechteSeite->setTitle(satz.right);
    edi_DatFilt->setText(satz.filter);
    Options->setAktFilter(satz.filter);

    PerSide<FolderStatus> roots;
    ScanSides(roots);
    compareCatalogues(*CollLinks, *CollRchts);
    m_rows->clear();
    takeRootStates(roots);
    FillRootRows();
    reportUnreadable();
    return true;
}

void MainWindow::ScanSides(PerSide<FolderStatus>& roots) {
    RegExFilterScope filter(Options->aktFilter());
    CollLinks->clear();
    CollRchts->clear();
    SideScanner::Folder left{CollLinks, QFile::encodeName(Options->aktLinks())};
    SideScanner::Folder right{CollRchts, QFile::encodeName(Options->aktRechts())};
    m_scanner->scan(left, right);
    roots[Side::Left] = left.status;
    roots[Side::Right] = right.status;
    // Each side reports its own error, the left first.
    for (const std::exception_ptr& e : {left.error, right.error})
        if (e)
            ErrorGuard([&] { std::rethrow_exception(e); });
}

void MainWindow::FillRootRows() {
    m_rows->setRootPaths(QFile::encodeName(Options->aktLinks()),
                         QFile::encodeName(Options->aktRechts()));
    m_rows->addRows(m_rows->root(), *CollLinks, *CollRchts);
}

void MainWindow::LoadFolder(Side, RowPair* row) {
    if (row->loaded())
        return;
    CollLinks->clear();
    CollRchts->clear();
    PerSide<SideScanner::Folder> folders{{{CollLinks, m_rows->folderPath(row, Side::Left)},
                                          {CollRchts, m_rows->folderPath(row, Side::Right)}}};
    const PerSide<QByteArray> paths{{folders[Side::Left].path, folders[Side::Right].path}};
    // A search has read both hierarchies ahead; what it has not read is read now.
    bool toRead = false;
    for (Side side : {Side::Left, Side::Right}) {
        SideScanner::Folder& f = folders[side];
        if (f.path.isEmpty())
            continue;
        if (m_readAhead[side] && m_readAhead[side]->take(f.path, *f.coll, f.status, f.error)) {
            f.path.clear();
            continue;
        }
        f.avoid = foldersNotToEnter(row->parent, side);
        toRead = true;
    }
    if (toRead) {
        ++m_foldersRead;
        // During a search the filter is installed for the threads reading
        // ahead; replacing it here would pull it from under them.
        std::optional<RegExFilterScope> filter;
        if (!m_readAhead[Side::Left])
            filter.emplace(Options->aktFilter());
        m_scanner->scan(folders[Side::Left], folders[Side::Right]);
    }
    for (const SideScanner::Folder& f : folders)
        if (f.error)
            std::rethrow_exception(f.error);
    const PerSide<FolderStatus> status{{folders[Side::Left].status, folders[Side::Right].status}};
    if (enterFolder(row, paths, status)) {
        compareCatalogues(*CollLinks, *CollRchts);
    } else {
        CollLinks->clear();
        CollRchts->clear();
    }
    AddChildRows(row);
    if (m_searching)
        showSearchProgress();
}

void MainWindow::AddChildRows(RowPair* rowL) {
    if (!rowL->loaded()) {
        rowL->nd[Side::Left].loaded = rowL->nd[Side::Right].loaded = true;
        m_rows->addRows(rowL, *CollLinks, *CollRchts);
    }
    if (rowL->children.empty())
        rowL->hasChildren[Side::Left] = rowL->hasChildren[Side::Right] = false;
    // The expand buttons follow what the folder turned out to hold.
    m_rows->rowChanged(rowL);
}

void MainWindow::treeExpanded(Side side, const QModelIndex& index, bool expanded) {
    RowPair* row = SideTreeModel::pairOf(index);
    if (expanded && !row->loaded()) {
        const bool loaded = ErrorGuard([&] { LoadFolder(side, row); });
        reportUnreadable();
        if (!loaded) {
            // Left unloaded: the next attempt reads it again.
            const QSignalBlocker block(tree(side));
            tree(side)->collapse(index);
            return;
        }
    }
    if (expanded && row->children.empty()) {
        // Nothing inside on either side: neither row keeps an expand button.
        for (Side s : {Side::Left, Side::Right}) {
            const QSignalBlocker block(tree(s));
            tree(s)->collapse(tree(s)->indexOfPair(row));
        }
        return;
    }
    if (SyncBusy)
        return;
    SyncBusy = true;
    const Side other = opposite(side);
    tree(other)->setExpanded(tree(other)->indexOfPair(row), expanded);
    SyncBusy = false;
}

void MainWindow::treeContextPopup(Side side, const QPoint& pos) {
    PairTreeView* view = tree(side);
    PairTreeView* otherView = tree(opposite(side));
    RowPair* row = view->pairAt(pos);
    if (row) {
        PopupPos = pos;
        QMenu* own;
        QMenu* other;
        if (row->nd[side].isFolder()) {
            m_rows->clearSelection(Side::Left);
            m_rows->clearSelection(Side::Right);
            m_rows->select(side, row);
            own = side == Side::Left ? mpuLinksDirs : mpuRchtsDirs;
            other = side == Side::Left ? mpuRchtsDirs : mpuLinksDirs;
        } else {
            own = side == Side::Left ? mpuLinksFiles : mpuRchtsFiles;
            other = side == Side::Left ? mpuRchtsFiles : mpuLinksFiles;
        }
        view->setProperty("popupMenu", QVariant::fromValue<QObject*>(own));
        otherView->setProperty("popupMenu", QVariant::fromValue<QObject*>(other));
    }
    if (auto* menu = qobject_cast<QMenu*>(view->property("popupMenu").value<QObject*>()))
        menu->popup(view->viewport()->mapToGlobal(pos));
}

void MainWindow::setRowExpanded(Side side, bool expanded) {
    PairTreeView* view = tree(side);
    if (RowPair* row = view->pairAt(PopupPos + QPoint(1, 1)))
        view->setExpanded(view->indexOfPair(row), expanded);
}

void MainWindow::mpuExpandLinksClick() {
    setRowExpanded(Side::Left, true);
}
void MainWindow::mpuCollapseLinksClick() {
    setRowExpanded(Side::Left, false);
}
void MainWindow::mpuExpandRchtsClick() {
    setRowExpanded(Side::Right, true);
}
void MainWindow::mpuCollapseRchtsClick() {
    setRowExpanded(Side::Right, false);
}

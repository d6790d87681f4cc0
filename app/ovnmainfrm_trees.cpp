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

QAction* menuItem(QMenu* menu, const char* name, const QString& text, int image) {
    QAction* a = menu->addAction(OvnIcons::button(image), text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

void TovnMain::setupTrees() {
    m_rows = new RowPairTree(this);
    m_scanner = std::make_unique<SideScanner>();
    trv_Links->setPairModel(m_rows->model(LeftSide));
    trv_Rchts->setPairModel(m_rows->model(RightSide));
    trv_Links->header()->setSectionsMovable(true);
    trv_Rchts->header()->setSectionsMovable(false);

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
    trv_Links->setProperty("popupMenu", QVariant::fromValue<QObject*>(mpuLinksDirs));
    trv_Rchts->setProperty("popupMenu", QVariant::fromValue<QObject*>(mpuRchtsDirs));
}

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

void TovnMain::bbt_RefreshClick() {
    LoadProfile(Options->aktProfil());
    resetSelectionAfterReload();
}

bool TovnMain::LoadProfile(int index) {
    if (index < 0)
        return false;
    TProfilSatz satz;
    if (!Profiles->GetProfil(index, satz))
        return false;
    const bool linksOk = QFileInfo(satz.profLinks).isDir();
    const bool rechtsOk = QFileInfo(satz.profRechts).isDir();
    if (!linksOk || !rechtsOk) {
        Profiles->setErrPathSide(
            !linksOk ? QCoreApplication::translate("ovnmainfrm", "linke", "rslinke")
                     : QCoreApplication::translate("ovnmainfrm", "rechte", "rsrechte"));
        Profiles->setErrWrongPath(!linksOk ? satz.profLinks : satz.profRechts);
        Options->ShowError(PascalFormat(TProfilClass::pathNotExists(), {Profiles->ErrPathSide()}) +
                           QStringLiteral("\r\n") + Profiles->ErrWrongPath());
        return false;
    }
    Options->setAktLinks(satz.profLinks);
    grb_LinkeSeite->setTitle(satz.profLinks);
    Options->setAktRechts(satz.profRechts);
    grb_RechteSeite->setTitle(satz.profRechts);
    edi_DatFilt->setText(satz.profFilter);
    Options->setAktFilter(satz.profFilter);

    ScanSides();
    CompareColls(*CollLinks, *CollRchts);
    m_rows->clear();
    FillRootRows();
    return true;
}

void TovnMain::ScanSides() {
    RegExFilterScope filter(Options->aktFilter());
    CollLinks->Clear();
    CollRchts->Clear();
    const SideScanner::Errors errors =
        m_scanner->scan(*CollLinks, QFile::encodeName(Options->aktLinks()), *CollRchts,
                        QFile::encodeName(Options->aktRechts()));
    // Each side reports its own error, the left first.
    for (const std::exception_ptr& e : {errors.left, errors.right})
        if (e)
            ErrorGuard([&] { std::rethrow_exception(e); });
}

void TovnMain::FillRootRows() {
    m_rows->setRootPaths(QFile::encodeName(Options->aktLinks()),
                         QFile::encodeName(Options->aktRechts()));
    m_rows->addRows(m_rows->root(), *CollLinks, *CollRchts);
}

bool TovnMain::isLoopFolder(TreeSide side, RowPair* row, const QByteArray& path) const {
    // A folder that is one of its own ancestors (a link back up the tree)
    // is shown but never read again, so a full search always ends. The
    // ancestors' identities are remembered from their own reading: asking
    // the disk again for every ancestor of every folder costs a tenth of a search.
    auto& ids = m_rows->folderIds(side);
    FolderIdentity folder;
    if (!FolderIdentityOf(path, folder))
        return false;
    ids[row] = folder;
    auto same = [&](const RowPair* a) {
        auto it = ids.find(a);
        if (it == ids.end()) {
            FolderIdentity id;
            if (!FolderIdentityOf(
                    a != m_rows->root() ? m_rows->folderPath(a, side) : m_rows->rootPath(side), id))
                return false;
            it = ids.emplace(a, id).first;
        }
        return it->second == folder;
    };
    for (RowPair* a = row->parent; a && a != m_rows->root(); a = a->parent)
        if (same(a))
            return true;
    return same(m_rows->root());
}

void TovnMain::LoadFolder(TreeSide, RowPair* row) {
    if (row->loaded())
        return;
    CollLinks->Clear();
    CollRchts->Clear();
    QByteArray pathL = m_rows->folderPath(row, LeftSide);
    QByteArray pathR = m_rows->folderPath(row, RightSide);
    if (!isLoopFolder(LeftSide, row, pathL) && !isLoopFolder(RightSide, row, pathR)) {
        // A search has read both hierarchies ahead; what it has not read is read now.
        std::exception_ptr errL, errR;
        if (!pathL.isEmpty() && m_readAhead[LeftSide] &&
            m_readAhead[LeftSide]->take(pathL, *CollLinks, errL))
            pathL.clear();
        if (!pathR.isEmpty() && m_readAhead[RightSide] &&
            m_readAhead[RightSide]->take(pathR, *CollRchts, errR))
            pathR.clear();
        if (!pathL.isEmpty() || !pathR.isEmpty()) {
            ++m_foldersRead;
            // During a search the filter is installed for the threads reading
            // ahead; replacing it here would pull it from under them.
            std::optional<RegExFilterScope> filter;
            if (!m_readAhead[LeftSide])
                filter.emplace(Options->aktFilter());
            const SideScanner::Errors errors =
                m_scanner->scan(*CollLinks, pathL, *CollRchts, pathR);
            if (!pathL.isEmpty())
                errL = errors.left;
            if (!pathR.isEmpty())
                errR = errors.right;
        }
        for (const std::exception_ptr& e : {errL, errR})
            if (e)
                std::rethrow_exception(e);
        CompareColls(*CollLinks, *CollRchts);
    }
    AddChildRows(row);
    if (m_searching)
        showSearchProgress();
}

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
        if (!ErrorGuard([&] { LoadFolder(side, row); })) {
            // Left unloaded: the next attempt reads it again.
            const QSignalBlocker block(tree(side));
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
    if (SyncBusy)
        return;
    SyncBusy = true;
    const TreeSide other = otherSide(side);
    tree(other)->setExpanded(tree(other)->indexOfPair(row), expanded);
    SyncBusy = false;
}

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
        view->setProperty("popupMenu", QVariant::fromValue<QObject*>(own));
        otherView->setProperty("popupMenu", QVariant::fromValue<QObject*>(other));
    }
    if (auto* menu = qobject_cast<QMenu*>(view->property("popupMenu").value<QObject*>()))
        menu->popup(view->viewport()->mapToGlobal(pos));
}

void TovnMain::setRowExpanded(TreeSide side, bool expanded) {
    PairTreeView* view = tree(side);
    if (RowPair* row = view->pairAt(PopupPos + QPoint(1, 1)))
        view->setExpanded(view->indexOfPair(row), expanded);
}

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

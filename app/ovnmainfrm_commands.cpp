// The six commands that change files: copy the selection to the other side,
// move the selected files or one folder to the trash.
#include "app/ErrorGuard.h"
#include "app/FolderPath.h"
#include "app/PairTreeView.h"
#include "app/RowPairTree.h"
#include "app/ShellProgressDialog.h"
#include "app/ovnmainfrm.h"
#include "options/MessagePresenter.h"
#include "options/OptionClass.h"
#include "options/PascalFormat.h"
#include "shellops/ShellOps.h"

#include <QFile>

namespace {

int countedOf(TreeSide side) {
    return side == LeftSide ? Options->anzDatLeft() : Options->anzDatRght();
}

} // namespace

// Precondition and question are the caller's; this is the work under the
// guard, followed on every path by enabled panels and a reload.
template <class Work> void TovnMain::runCommand(Work&& work) {
    ErrorGuard(work);
    EnablePanels(true);
    bbt_RefreshClick();
}

std::vector<RowPair*> TovnMain::selectedFileRows(TreeSide side) const {
    std::vector<RowPair*> rows;
    if (m_rows->selectedCount(side) == 0)
        return rows;
    RowPairTree::forEach(m_rows->root(), [&](RowPair* row) {
        if (row->selected[side] && row->nd[side].isCounted())
            rows.push_back(row);
    });
    return rows;
}

QByteArray TovnMain::copyTarget(TreeSide side, RowPair* row) const {
    // A counterpart may differ in ASCII case (the comparison pairs such
    // names only where neither side has a twin), so its real name and the
    // real names of paired folders above are used: copying Readme.TXT must
    // replace readme.txt, not land beside it. A file without counterpart
    // keeps its own name, so it never lands on a twin's file.
    const TreeSide other = otherSide(side);
    const TddNodeData& partner = row->nd[other];
    if (partner.ndItemTyp == TDatei && partner.ndFarbcode != TGrau) {
        QByteArray target = m_rows->allPath(row, other);
        if (!target.isEmpty())
            return target;
    }
    QByteArrayList names{row->nd[side].ndDatName};
    for (RowPair* a = row->parent; a && a != m_rows->root(); a = a->parent) {
        if (!a->nd[other].ndDatName.isEmpty()) {
            QByteArray target = m_rows->folderPath(a, other);
            for (auto it = names.crbegin(); it != names.crend(); ++it)
                target += *it + '/';
            target.chop(1);
            return target;
        }
        names.append(a->nd[side].ndDatName);
    }
    return WithSeparator(m_rows->rootPath(other)) +
           TOptionClass::RelativePath(m_rows->allPath(row, side), m_rows->rootPath(side));
}

void TovnMain::mpuCopyLeftToRghtClick() {
    copyFiles(LeftSide);
}
void TovnMain::mpuCopyRightToLeftClick() {
    copyFiles(RightSide);
}
void TovnMain::mpuDeleteLinksFileClick() {
    deleteFiles(LeftSide);
}
void TovnMain::mpuDeleteRchtsFileClick() {
    deleteFiles(RightSide);
}
void TovnMain::mpuDeleteLinksOrdnerClick() {
    deleteFolder(LeftSide);
}
void TovnMain::mpuDeleteRchtsOrdnerClick() {
    deleteFolder(RightSide);
}

void TovnMain::copyFiles(TreeSide side) {
    if (countedOf(side) < 1) {
        Options->ShowError(TOptionClass::ErrNonCopy());
        return;
    }
    const QString question =
        side == LeftSide ? TOptionClass::QuestLCopy() : TOptionClass::QuestRCopy();
    if (Options->ShowQuestion(question) != MessagePresenter::Yes)
        return;
    runCommand([&] {
        refuseCopyBelowUnreadable(side);
        SrcList.clear();
        DstList.clear();
        QList<CopyItem> plan;
        const QByteArray& root = m_rows->rootPath(side);
        for (RowPair* row : selectedFileRows(side)) {
            const QByteArray source = m_rows->allPath(row, side);
            if (row->nd[side].ndFarbcode == TRot && !Options->AllowNewerFiles())
                throw OvnError(TOptionClass::ErrOldOvNew() +
                               QString::fromUtf8(TOptionClass::RelativePath(source, root)));
            SrcList.append(source);
            DstList.append(copyTarget(side, row));
            // What the comparison saw opposite; the copy checks it on the disk.
            const TddNodeData& partner = row->nd[otherSide(side)];
            plan.append({source, DstList.last(),
                         partner.ndItemTyp == TDatei && partner.ndFarbcode != TGrau
                             ? CopyItem::TargetPresent
                             : CopyItem::TargetAbsent});
        }
        EnablePanels(false);
        ShellProgressDialog progress(this, ShellProgressDialog::Copy);
        ShellCopyItems(plan, {Options->AllowNewerFiles(), Options->AllowOverwriteWP()});
    });
}

void TovnMain::deleteFiles(TreeSide side) {
    if (countedOf(side) < 1) {
        Options->ShowError(TOptionClass::ErrNonDel());
        return;
    }
    const QString question =
        side == LeftSide ? TOptionClass::QuestLDel() : TOptionClass::QuestRDel();
    if (Options->ShowQuestion(question) != MessagePresenter::Yes)
        return;
    runCommand([&] {
        SrcList.clear();
        for (RowPair* row : selectedFileRows(side))
            SrcList.append(m_rows->allPath(row, side));
        EnablePanels(false);
        ShellProgressDialog progress(this, ShellProgressDialog::Trash);
        ShellDeleteFiles(SrcList);
    });
}

void TovnMain::deleteFolder(TreeSide side) {
    if (!Options->AllowDelDir()) {
        Options->ShowError(TOptionClass::ErrDenyDelDir());
        return;
    }
    // The folder under the pop-up; a placeholder or no row is no folder to delete.
    RowPair* row = tree(side)->pairAt(PopupPos + QPoint(1, 1));
    if (!row || !row->nd[side].isFolder() || row->nd[side].ndDatName.isEmpty())
        return;
    const QByteArray path = WithSeparator(m_rows->dirPath(row, side)) + row->nd[side].ndDatName;
    const QString shown = QFile::decodeName(path);
    const QString question =
        side == LeftSide ? TOptionClass::QuestLDelDir() : TOptionClass::QuestRDelDir();
    if (Options->ShowQuestion(PascalFormat(question, {shown})) != MessagePresenter::Yes)
        return;
    runCommand([&] {
        EnablePanels(false);
        ShellProgressDialog progress(this, ShellProgressDialog::Trash);
        if (!ShellDeleteDir(path))
            throw OvnError(TOptionClass::ErrWriteProt() + QStringLiteral("\r\n") + shown);
    });
}

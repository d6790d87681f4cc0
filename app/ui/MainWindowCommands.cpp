// The six commands that change files: copy the selection to the other side,
// move the selected files or one folder to the trash.
#include "app/FolderPath.h"
#include "app/RowPairTree.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PairTreeView.h"
#include "app/ui/ShellProgressDialog.h"
#include "options/ErrorGuard.h"
#include "options/MessagePresenter.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"
#include "shellops/ShellOps.h"

#include <QFile>

namespace {

int countedOf(Side side) {
    return side == Side::Left ? Options->anzDatLeft() : Options->anzDatRght();
}

} // namespace

// Precondition and question are the caller's; this is the work under the
// guard, followed on every path by enabled panels and a reload.
template <class Work> void MainWindow::runCommand(Work&& work) {
    ErrorGuard(work);
    EnablePanels(true);
    bbt_RefreshClick();
}

std::vector<RowPair*> MainWindow::selectedFileRows(Side side) const {
    std::vector<RowPair*> rows;
    if (m_rows->selectedCount(side) == 0)
        return rows;
    RowPairTree::forEach(m_rows->root(), [&](RowPair* row) {
        if (row->selected[side] && row->nd[side].isCounted())
            rows.push_back(row);
    });
    return rows;
}

QByteArray MainWindow::copyTarget(Side side, RowPair* row) const {
    // A counterpart may differ in ASCII case (the comparison pairs such
    // names only where neither side has a twin), so its real name and the
    // real names of paired folders above are used: copying Readme.TXT must
    // replace readme.txt, not land beside it. A file without counterpart
    // keeps its own name, so it never lands on a twin's file.
    const Side other = opposite(side);
    const RowData& partner = row->nd[other];
    if (partner.kind == EntryKind::File && partner.color != EntryColor::Placeholder) {
        QByteArray target = m_rows->allPath(row, other);
        if (!target.isEmpty())
            return target;
    }
    QByteArrayList names{row->nd[side].name};
    for (RowPair* a = row->parent; a && a != m_rows->root(); a = a->parent) {
        if (!a->nd[other].name.isEmpty()) {
            QByteArray target = m_rows->folderPath(a, other);
            for (auto it = names.crbegin(); it != names.crend(); ++it)
                target += *it + '/';
            target.chop(1);
            return target;
        }
        names.append(a->nd[side].name);
    }
    return WithSeparator(m_rows->rootPath(other)) +
           ProgramOptions::RelativePath(m_rows->allPath(row, side), m_rows->rootPath(side));
}

void MainWindow::mpuCopyLeftToRghtClick() {
    copyFiles(Side::Left);
}
void MainWindow::mpuCopyRightToLeftClick() {
    copyFiles(Side::Right);
}
void MainWindow::mpuDeleteLinksFileClick() {
    deleteFiles(Side::Left);
}
void MainWindow::mpuDeleteRchtsFileClick() {
    deleteFiles(Side::Right);
}
void MainWindow::mpuDeleteLinksOrdnerClick() {
    deleteFolder(Side::Left);
}
void MainWindow::mpuDeleteRchtsOrdnerClick() {
    deleteFolder(Side::Right);
}

void MainWindow::copyFiles(Side side) {
    if (countedOf(side) < 1) {
        Options->ShowError(ProgramOptions::ErrNonCopy());
        return;
    }
    const QString question =
        side == Side::Left ? ProgramOptions::QuestLCopy() : ProgramOptions::QuestRCopy();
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
            if (row->nd[side].color == EntryColor::Older && !Options->AllowNewerFiles())
                throw OvnError(ProgramOptions::ErrOldOvNew() +
                               QString::fromUtf8(ProgramOptions::RelativePath(source, root)));
            SrcList.append(source);
            DstList.append(copyTarget(side, row));
            // What the comparison saw opposite; the copy checks it on the disk.
            const RowData& partner = row->nd[opposite(side)];
            plan.append({source, DstList.last(),
                         partner.kind == EntryKind::File && partner.color != EntryColor::Placeholder
                             ? CopyItem::TargetPresent
                             : CopyItem::TargetAbsent});
        }
        EnablePanels(false);
        ShellProgressDialog progress(this, ShellProgressDialog::Copy);
        ShellCopyItems(plan, {Options->AllowNewerFiles(), Options->AllowOverwriteWP()});
    });
}

void MainWindow::deleteFiles(Side side) {
    if (countedOf(side) < 1) {
        Options->ShowError(ProgramOptions::ErrNonDel());
        return;
    }
    const QString question =
        side == Side::Left ? ProgramOptions::QuestLDel() : ProgramOptions::QuestRDel();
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

void MainWindow::deleteFolder(Side side) {
    if (!Options->AllowDelDir()) {
        Options->ShowError(ProgramOptions::ErrDenyDelDir());
        return;
    }
    // The folder under the pop-up; a placeholder or no row is no folder to delete.
    RowPair* row = tree(side)->pairAt(PopupPos + QPoint(1, 1));
    if (!row || !row->nd[side].isFolder() || row->nd[side].name.isEmpty())
        return;
    const QByteArray path = WithSeparator(m_rows->dirPath(row, side)) + row->nd[side].name;
    const QString shown = QFile::decodeName(path);
    const QString question =
        side == Side::Left ? ProgramOptions::QuestLDelDir() : ProgramOptions::QuestRDelDir();
    if (Options->ShowQuestion(PascalFormat(question, {shown})) != MessagePresenter::Yes)
        return;
    runCommand([&] {
        EnablePanels(false);
        ShellProgressDialog progress(this, ShellProgressDialog::Trash);
        if (!ShellDeleteDir(path))
            throw OvnError(ProgramOptions::ErrWriteProt() + QStringLiteral("\r\n") + shown);
    });
}

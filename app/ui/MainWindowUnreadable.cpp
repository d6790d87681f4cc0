// Folders that cannot be read, and folder links into a root or above it:
// shown, never entered, never a source or a target of a copy.
#include "app/RowPairTree.h"
#include "app/ui/MainWindow.h"
#include "catalogue/Catalogue.h"
#include "options/OvnError.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// "path — reason" for a folder that could not be read.
QString faultLine(QByteArray path, int error) {
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return QFile::decodeName(path) + QStringLiteral(" — ") + FolderErrorText(error);
}

// More lines than this would make a box taller than the screen.
constexpr int ReportedLines = 30;

} // namespace

void MainWindow::takeRootStates(const PerSide<FolderStatus>& roots) {
    QStringList faults;
    for (Side side : {Side::Left, Side::Right}) {
        const QByteArray root =
            QFile::encodeName(side == Side::Left ? Options->aktLinks() : Options->aktRechts());
        if (roots[side].identified)
            m_rows->folderIds(side)[m_rows->root()] = roots[side].id;
        if (roots[side].error)
            faults << faultLine(root, roots[side].error);
        // A link to a root or above it would read a side into itself or
        // into the other: such folders are shown but not entered.
        const std::vector<FolderIdentity> chain = FolderAndAncestors(root);
        m_rows->rootsAndAbove().insert(m_rows->rootsAndAbove().end(), chain.begin(), chain.end());
    }
    if (!faults.isEmpty()) {
        // Opposite a root that cannot be read every file would look new
        // and be copied into it: neither side shows anything.
        CollLinks->clear();
        CollRchts->clear();
        m_rows->markUnreadable(m_rows->root(), faults);
    }
}

bool MainWindow::enterFolder(RowPair* row, const PerSide<QByteArray>& paths,
                             const PerSide<FolderStatus>& status) {
    QStringList faults;
    for (Side side : {Side::Left, Side::Right}) {
        if (status[side].identified)
            m_rows->folderIds(side)[row] = status[side].id;
        if (status[side].error)
            faults << faultLine(paths[side], status[side].error);
    }
    // Opposite a folder that cannot be read every file would look new: the
    // pair gets no child rows, so nothing below it is selected or copied.
    if (!faults.isEmpty())
        m_rows->markUnreadable(row, faults);
    return faults.isEmpty() && !status[Side::Left].notEntered && !status[Side::Right].notEntered;
}

std::vector<FolderIdentity> MainWindow::foldersNotToEnter(const RowPair* parent, Side side) const {
    // The folders above (each is remembered from its own reading), and the
    // roots with all above them.
    std::vector<FolderIdentity> avoid = m_rows->rootsAndAbove();
    const auto& ids = m_rows->folderIds(side);
    for (const RowPair* a = parent; a; a = a->parent)
        if (const auto it = ids.find(a); it != ids.end())
            avoid.push_back(it->second);
    return avoid;
}

void MainWindow::reportUnreadable() {
    const QStringList lines = m_rows->takeUnreadableReport();
    if (lines.isEmpty())
        return;
    QString text = QCoreApplication::translate(
        "ovnmainfrm", "Diese Ordner konnten nicht gelesen werden:", "rs_ordner_nicht_lesbar");
    for (qsizetype i = 0; i < lines.size() && i < ReportedLines; ++i)
        text += QStringLiteral("\r\n") + lines[i];
    if (lines.size() > ReportedLines)
        text += QStringLiteral("\r\n") +
                PascalFormat(
                    QCoreApplication::translate("ovnmainfrm", "… und %d weitere", "rs_und_weitere"),
                    {QString::number(lines.size() - ReportedLines)});
    Options->ShowError(text);
}

void MainWindow::refuseCopyBelowUnreadable(Side side) const {
    // Nothing can be selected there; this holds even so.
    for (RowPair* row : selectedFileRows(side))
        if (m_rows->belowUnreadable(row))
            throw OvnError(QCoreApplication::translate(
                               "ovnmainfrm",
                               "Nichts kopiert: diese Datei liegt in einem Ordner, der nicht "
                               "gelesen werden konnte:",
                               "rs_unter_unlesbarem_ordner") +
                           QStringLiteral("\r\n") + QFile::decodeName(m_rows->allPath(row, side)));
}

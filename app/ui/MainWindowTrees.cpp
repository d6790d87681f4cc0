// Loading a profile into the two trees, opening folders on both sides at
// once, and the trees' context menus.
#include "app/ComparisonSession.h"
#include "app/ProfileSettings.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PairTreeView.h"
#include "app/ui/SidePane.h"
#include "app/ui/SideTreeModel.h"
#include "options/ErrorGuard.h"
#include "options/ProgramOptions.h"
#include "profiles/ProfileStore.h"

#include <QComboBox>
#include <QLineEdit>

// The profile index is stored only after loadProfile succeeds, so on failure the list can be set
// back to the profile still in use. With 3 entries and a stored index of 5, or a negative one, it
// shows no choice (-1). The selection is cleared on both paths.
void MainWindow::chooseProfile() {
    const int pos = m_profileList->currentIndex();
    if (loadProfile(pos)) {
        Options->setAktProfil(pos);
    } else {
        const int current = Options->aktProfil();
        m_profileList->setCurrentIndex(current >= 0 && current < m_profileList->count() ? current
                                                                                        : -1);
    }
    m_session->clearSelection();
}

// Loads the stored profile again, not the one shown in the list. The result is ignored on purpose
// of order: panels, copy buttons and counts are reset even when loading fails.
void MainWindow::reload() {
    loadProfile(Options->aktProfil());
    resetSelection();
}

// False means that nothing was loaded and the paths and filter in Options are unchanged. True only
// means that the load was attempted: errors of a single side are shown, yet the profile still
// counts as chosen.
bool MainWindow::loadProfile(int index) {
    if (index < 0)
        return false;
    Profile profile;
    if (!Profiles->profileAt(index, profile))
        return false;
    // Must come before the assignments below, or a missing folder would leave Options pointing at
    // a profile that was refused.
    if (const auto missing = ProfileSettings::missingFolder(profile)) {
        Profiles->setErrPathSide(missing->side);
        Profiles->setErrWrongPath(missing->path);
        Options->ShowError(missing->message());
        return false;
    }
    Options->setAktLinks(profile.left);
    Options->setAktRechts(profile.right);
    Options->setAktFilter(profile.filter);
    m_panes[Side::Left]->setRootCaption(profile.left);
    m_panes[Side::Right]->setRootCaption(profile.right);
    m_filter->setText(profile.filter);

    // Each side reports its own error, the left first.
    for (const QString& error :
         m_session->load(ProfileSettings::settings(profile, Options->AllowHidden())))
        Options->ShowError(error);
    reportUnreadable();
    return true;
}

void MainWindow::reportUnreadable() {
    const QStringList lines = m_session->takeUnreadableReport();
    if (!lines.isEmpty())
        Options->ShowError(ComparisonSession::unreadableMessage(lines));
}

// Loads the row on first expansion, then repeats the new state in the other tree. One load serves
// both sides, since they share the RowPair. The early returns leave the other tree unmirrored
// after a failed load.
void MainWindow::treeExpanded(Side side, const QModelIndex& index, bool expanded) {
    PairTreeView* view = m_panes[side]->tree();
    RowPair* row = SideTreeModel::pairOf(index);
    if (expanded && !row->loaded()) {
        const bool loaded = ErrorGuard([&] { m_session->loadFolder(row); });
        reportUnreadable();
        if (!loaded) {
            // Left unloaded: the next attempt reads it again.
            const QSignalBlocker block(view);
            view->collapse(index);
            return;
        }
    }
    if (expanded && row->children.empty()) {
        // Nothing inside on either side: neither row keeps an expand button.
        for (SidePane* pane : m_panes) {
            const QSignalBlocker block(pane->tree());
            pane->tree()->collapse(pane->tree()->indexOfPair(row));
        }
        return;
    }
    // Setting the other tree can report back here; the flag ends that echo after one step.
    if (m_mirroringExpansion)
        return;
    m_mirroringExpansion = true;
    PairTreeView* other = m_panes[opposite(side)]->tree();
    other->setExpanded(other->indexOfPair(row), expanded);
    m_mirroringExpansion = false;
}

void MainWindow::contextMenu(Side side, const QPoint& pos) {
    SidePane* pane = m_panes[side];
    if (RowPair* row = pane->tree()->pairAt(pos)) {
        m_popupPos = pos;
        const bool folder = row->nd[side].isFolder();
        // A folder's menu works on that folder alone.
        if (folder) {
            m_session->clearSelection();
            m_session->select(side, row);
        }
        // Both panes get the same menu kind, folder or file, taken from the clicked side.
        for (SidePane* p : m_panes)
            p->setMenuFor(folder);
    }
    pane->popUpMenu(pos);
}

void MainWindow::expandFromMenu(Side side, bool expand) {
    PairTreeView* view = m_panes[side]->tree();
    if (RowPair* row = view->pairAt(m_popupPos + QPoint(1, 1)))
        view->setExpanded(view->indexOfPair(row), expand);
}

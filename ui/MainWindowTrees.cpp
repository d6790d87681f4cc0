// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a profile into the two trees, opening folders on both sides at
// once, and the trees' context menus.
#include "options/ErrorGuard.h"
#include "options/ProgramOptions.h"
#include "profiles/ProfileStore.h"
#include "session/ComparisonSession.h"
#include "session/ProfileSettings.h"
#include "ui/BusyState.h"
#include "ui/MainWindow.h"
#include "ui/PairTreeView.h"
#include "ui/SidePane.h"
#include "ui/SideTreeModel.h"
#include "ui/StatusRow.h"
#include "ui/TopPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>

void MainWindow::chooseProfile() {
    if (m_busy->isBusy())
        return;
    const int pos = m_top->profileList()->currentIndex();
    if (loadProfile(pos)) {
        // What a copy did concerns the profile it copied.
        if (pos != m_currentProfile)
            m_status->setStatus(QString());
        m_currentProfile = pos;
        // The rows are new: nothing of the old ones is left to copy.
        setCopyEnabled(false);
    } else {
        const int current = m_currentProfile;
        m_top->profileList()->setCurrentIndex(
            current >= 0 && current < m_top->profileList()->count() ? current : -1);
    }
    m_session->clearSelection();
    showCounts(0);
}

void MainWindow::reload() {
    if (m_busy->isBusy())
        return;
    loadProfile(m_currentProfile);
    resetSelection();
}

bool MainWindow::loadProfile(int index) {
    const std::optional<Profile> found = m_profiles->profileAt(index);
    if (!found)
        return false;
    const Profile& profile = *found;
    if (const auto missing = ProfileSettings::missingFolder(profile)) {
        ProgramOptions::ShowError(missing->message());
        return false;
    }
    m_shownProfile = profile;
    m_panes[Side::Left]->setRootCaption(profile.left);
    m_panes[Side::Right]->setRootCaption(profile.right);
    m_top->setFilter(profile.filter);

    const SessionSettings settings = ProfileSettings::settings(profile, m_top->hidden());
    QStringList errors;
    if (!m_busy->run(BusyState::Work::Reading, profile.left,
                     [&] { errors = m_session->load(settings); }))
        return false;
    // Each side reports its own error, the left first.
    for (const QString& error : errors)
        ProgramOptions::ShowError(error);
    reportUnreadable();
    return true;
}

void MainWindow::reportUnreadable() {
    const QStringList lines = m_session->takeUnreadableReport();
    if (!lines.isEmpty())
        ProgramOptions::ShowError(ComparisonSession::unreadableMessage(lines));
}

void MainWindow::treeExpanded(Side side, const QModelIndex& index, bool expanded) {
    PairTreeView* view = m_panes[side]->tree();
    RowPair* row = SideTreeModel::pairOf(index);
    if (expanded && !row->loaded()) {
        QByteArray path = m_session->rows().folderPath(row, Side::Left);
        if (path.isEmpty())
            path = m_session->rows().folderPath(row, Side::Right);
        bool loaded = false;
        m_busy->run(BusyState::Work::Reading, QFile::decodeName(path),
                    [&] { loaded = ErrorGuard([&] { m_session->loadFolder(row); }); });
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
    if (m_mirroringExpansion)
        return;
    m_mirroringExpansion = true;
    PairTreeView* other = m_panes[opposite(side)]->tree();
    other->setExpanded(other->indexOfPair(row), expanded);
    m_mirroringExpansion = false;
}

void MainWindow::contextMenu(Side side, const QPoint& pos) {
    if (m_busy->isBusy())
        return;
    SidePane* pane = m_panes[side];
    if (RowPair* row = pane->tree()->pairAt(pos)) {
        m_popupPos = pos;
        const bool folder = row->nd[side].isFolder();
        // A folder's menu works on that folder alone.
        if (folder) {
            m_session->clearSelection();
            m_session->select(side, row);
        }
        for (SidePane* p : m_panes)
            p->setMenuFor(folder);
    }
    pane->popUpMenu(pos);
}

void MainWindow::expandFromMenu(Side side, bool expand) {
    if (m_busy->isBusy())
        return;
    PairTreeView* view = m_panes[side]->tree();
    if (RowPair* row = view->pairAt(m_popupPos + QPoint(1, 1)))
        view->setExpanded(view->indexOfPair(row), expand);
}

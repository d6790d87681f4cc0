// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a profile into the two trees, opening folders on both sides at
// once, and the trees' context menus.
#include "base/ErrorGuard.h"
#include "base/MessageBoxes.h"
#include "profiles/ProfileStore.h"
#include "session/ComparisonSession.h"
#include "session/ProfileSettings.h"
#include "session/SessionTexts.h"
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
#include <utility>

void MainWindow::chooseProfile() {
    if (m_busy->isBusy())
        return;
    const int pos = followStore(m_top->profileList()->currentIndex());
    loadProfile(pos, [this, pos](bool loaded) {
        if (loaded) {
            m_currentProfile = pos;
            m_status->showLastRun(m_shownProfile->name);
            // The rows are new: nothing of the old ones is left to copy.
            setCopyEnabled(false);
        } else {
            const int current = m_currentProfile;
            m_top->profileList()->setCurrentIndex(
                current >= 0 && current < m_top->profileList()->count() ? current : -1);
        }
        m_session->selection().clear();
        showCounts(0);
    });
}

void MainWindow::reload() {
    if (m_busy->isBusy())
        return;
    // A list the dialog left behind (Cancel) follows the store now.
    if (m_listedProfiles != m_profiles->profiles())
        selectStoredProfile(fillProfileList());
    loadProfile(m_currentProfile, [this](bool) { resetSelection(); });
}

void MainWindow::loadProfile(int index, const std::function<void(bool loaded)>& then) {
    // The readers are busy with the work at hand.
    if (m_busy->isBusy())
        return then(false);
    const std::optional<Profile> found = m_profiles->profileAt(index);
    if (!found)
        return then(false);
    const Profile& profile = *found;
    if (const auto missing = ProfileSettings::unusableFolder(profile)) {
        MessageBoxes::showError(missing->message());
        return then(false);
    }
    // What a copy did concerns the profile it copied.
    const bool another = m_shownProfile != profile;
    m_shownProfile = profile;
    m_panes[Side::Left]->setRootCaption(profile.left);
    m_panes[Side::Right]->setRootCaption(profile.right);
    m_top->setFilter(profile.filter);

    m_busy->begin(BusyState::Work::Reading, profile.left);
    m_session->startLoad(ProfileSettings::settings(profile, m_top->hidden()));
    m_afterReading = [this, then, another] {
        QStringList errors;
        const bool loaded = runShowingErrors([&] { errors = m_session->finishLoad(); });
        m_busy->end();
        if (loaded && another)
            m_status->setStatus(QString());
        // Each side reports its own error, the left first.
        for (const QString& error : errors)
            MessageBoxes::showError(error);
        reportUnreadable();
        showRunToUndo();
        then(loaded);
    };
}

// The reading of a load or a folder has ended; what it was for follows.
void MainWindow::readingFinished() {
    if (const std::function<void()> after = std::exchange(m_afterReading, nullptr))
        after();
}

void MainWindow::reportUnreadable() {
    const QStringList lines = m_session->rows().takeUnreadableReport();
    if (!lines.isEmpty())
        MessageBoxes::showError(SessionTexts::unreadableMessage(lines));
}

void MainWindow::treeExpanded(Side side, const QModelIndex& index, bool expanded) {
    PairTreeView* view = m_panes[side]->tree();
    RowPair* row = SideTreeModel::pairOf(index);
    if (!expanded || row->loaded())
        return showExpansion(side, row, expanded);
    // While other work runs the readers are not free: it stays closed, and
    // the next attempt reads it.
    if (m_busy->isBusy()) {
        const QSignalBlocker block(view);
        view->collapse(index);
        return;
    }
    QByteArray path = m_session->rows().folderPath(row, Side::Left);
    if (path.isEmpty())
        path = m_session->rows().folderPath(row, Side::Right);
    m_busy->begin(BusyState::Work::Reading, QFile::decodeName(path));
    m_session->startLoadFolder(row);
    m_afterReading = [this, side, row] {
        const bool loaded = runShowingErrors([this] { m_session->finishLoadFolder(); });
        m_busy->end();
        reportUnreadable();
        PairTreeView* view = m_panes[side]->tree();
        if (!loaded) {
            // Left unloaded: the next attempt reads it again.
            const QSignalBlocker block(view);
            view->collapse(view->indexOfPair(row));
            return;
        }
        // Closed again while it was read: it stays closed.
        if (view->isExpanded(view->indexOfPair(row)))
            showExpansion(side, row, true);
    };
}

// A folder pair opened or closed in the tree of side, its rows read: the
// other tree follows.
void MainWindow::showExpansion(Side side, RowPair* row, bool expanded) {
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
        const bool folder = row->entry[side].isFolder();
        // A folder's menu works on that folder alone.
        if (folder) {
            m_session->selection().clear();
            m_session->selection().select(side, row);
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

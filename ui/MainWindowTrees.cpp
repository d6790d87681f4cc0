// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a profile into the two trees, opening folders on both sides at
// once, and the trees' context menus.
#include "options/ErrorGuard.h"
#include "options/PascalFormat.h"
#include "options/ProgramOptions.h"
#include "profiles/ProfileStore.h"
#include "session/ComparisonSession.h"
#include "session/ProfileSettings.h"
#include "ui/BusyPanel.h"
#include "ui/MainWindow.h"
#include "ui/PairTreeView.h"
#include "ui/SidePane.h"
#include "ui/SideTreeModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

void MainWindow::chooseProfile() {
    if (m_busy)
        return;
    const int pos = m_profileList->currentIndex();
    if (loadProfile(pos)) {
        m_currentProfile = pos;
        // The rows are new: nothing of the old ones is left to copy.
        setCopyEnabled(false);
    } else {
        const int current = m_currentProfile;
        m_profileList->setCurrentIndex(current >= 0 && current < m_profileList->count() ? current
                                                                                        : -1);
    }
    m_session->clearSelection();
    showCounts(0);
}

void MainWindow::reload() {
    if (m_busy)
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
    m_filter->setText(profile.filter);

    const SessionSettings settings = ProfileSettings::settings(profile, m_hidden->isChecked());
    QStringList errors;
    if (!readDisk(profile.left, [&] { errors = m_session->load(settings); }))
        return false;
    // Each side reports its own error, the left first.
    for (const QString& error : errors)
        ProgramOptions::ShowError(error);
    reportUnreadable();
    return true;
}

bool MainWindow::readDisk(const QString& what, const std::function<void()>& work) {
    // Another read is under way on the session's reader: no second one.
    if (m_pumping)
        return false;
    if (m_busy) {
        work(); // a part of a search or of another read, which shows itself
        return true;
    }
    m_busy = true;
    m_reading = what;
    m_readingClock.start();
    struct End {
        MainWindow* w;
        ~End() {
            w->m_busy = false;
            if (w->m_readingShown) {
                w->m_readingShown = false;
                w->m_busyPanel->hide();
                w->m_bottom->show();
            }
            w->closeIfAskedMeanwhile();
        }
    } end{this};
    work();
    return true;
}

void MainWindow::readingGoesOn() {
    if (!m_busy)
        return;
    // A read that ends soon shows nothing; user input waits for its end.
    if (!m_readingShown && m_readingClock.elapsed() >= m_showReadingAfter) {
        m_readingShown = true;
        m_bottom->hide();
        m_busyPanel->setText(
            PascalFormat(QCoreApplication::translate("ovnmainfrm", "Ordner wird gelesen: %s",
                                                     "rs_ordner_wird_gelesen"),
                         {m_reading}));
        m_busyPanel->start(false);
    }
    m_pumping = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_pumping = false;
}

void MainWindow::closeIfAskedMeanwhile() {
    if (m_closeWhenIdle && !m_busy) {
        m_closeWhenIdle = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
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
        readDisk(QFile::decodeName(path),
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
    if (m_busy)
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
    if (m_busy)
        return;
    PairTreeView* view = m_panes[side]->tree();
    if (RowPair* row = view->pairAt(m_popupPos + QPoint(1, 1)))
        view->setExpanded(view->indexOfPair(row), expand);
}

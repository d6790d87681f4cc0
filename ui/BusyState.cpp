// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BusyState.h"

#include "options/PascalFormat.h"
#include "ui/BusyPanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

BusyState::BusyState(QWidget* top, QWidget* bottom, BusyPanel* panel,
                     const PerSide<QWidget*>& trees, QObject* parent)
    : QObject(parent), m_top(top), m_bottom(bottom), m_panel(panel), m_trees(trees) {
    connect(m_panel, &BusyPanel::cancelClicked, this, &BusyState::cancel);
}

bool BusyState::run(Work kind, const QString& what, const std::function<void()>& work) {
    // The session's readers are busy with the work whose events these are.
    if (m_inEvents)
        return false;
    if (isBusy()) {
        work();
        return true;
    }
    struct End {
        BusyState* self;
        ~End() { self->end(); }
    };
    begin(kind, what);
    const End end{this};
    work();
    return true;
}

void BusyState::begin(Work kind, const QString& what) {
    m_work = kind;
    m_what = what;
    m_cancel = false;
    m_lastLook = -1;
    m_clock.start();
    if (kind != Work::Searching)
        return;
    // The rows are being built: nothing else is offered, the trees are not
    // painted, and the cursor says so.
    m_focus = QApplication::focusWidget();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_bottom->hide();
    m_panel->setText(QString());
    m_panel->start(true);
    m_panelShown = true;
    m_top->setEnabled(false);
    for (QWidget* tree : m_trees) {
        tree->setUpdatesEnabled(false);
        tree->setEnabled(false);
    }
}

void BusyState::end() {
    if (m_work == Work::Searching) {
        for (QWidget* tree : m_trees) {
            tree->setEnabled(true);
            tree->setUpdatesEnabled(true);
        }
        m_top->setEnabled(true);
        if (m_focus)
            m_focus->setFocus();
        QApplication::restoreOverrideCursor();
    }
    if (m_panelShown) {
        m_panelShown = false;
        m_panel->hide();
        m_bottom->show();
    }
    m_work = Work::None;
    if (m_closeAsked) {
        m_closeAsked = false;
        emit closeWhenIdle();
    }
}

void BusyState::readingGoesOn() {
    if (m_work != Work::Reading)
        return;
    // A read that ends soon shows nothing; user input waits for its end.
    if (!m_panelShown && m_clock.elapsed() >= m_showReadingAfter) {
        m_panelShown = true;
        m_bottom->hide();
        m_panel->setText(
            PascalFormat(QCoreApplication::translate("ovnmainfrm", "Ordner wird gelesen: %s",
                                                     "rs_ordner_wird_gelesen"),
                         {m_what}));
        m_panel->start(false);
    }
    handleEvents(false);
}

void BusyState::foldersRead(int count) {
    const qint64 now = m_clock.elapsed();
    if (m_lastLook >= 0 && now - m_lastLook < m_searchLooksEvery)
        return;
    m_lastLook = now;
    m_panel->setText(QCoreApplication::translate("ovnmainfrm", "%n Ordner gelesen …",
                                                 "rs_ordner_gelesen", count));
    // Everything but "abbrechen" is disabled meanwhile, and refused.
    handleEvents(true);
}

void BusyState::handleEvents(bool userInput) {
    m_inEvents = true;
    QCoreApplication::processEvents(userInput ? QEventLoop::AllEvents
                                              : QEventLoop::ExcludeUserInputEvents);
    m_inEvents = false;
}

bool BusyState::mayClose() {
    if (!isBusy())
        return true;
    // A search stops at its next folder, a read at its end.
    m_closeAsked = true;
    m_cancel = true;
    return false;
}

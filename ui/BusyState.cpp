// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BusyState.h"

#include "base/Placeholders.h"
#include "ui/BusyPanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

// What a user does with mouse and keys to the window's widgets; the window
// keeps painting, resizing and taking its close button, and a key that
// belongs to a command goes to it (which refuses while busy, or closes
// after the work).
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

BusyState::BusyState(QWidget* top, QWidget* bottom, BusyPanel* panel,
                     const PerSide<QWidget*>& trees, QObject* parent)
    : QObject(parent), m_top(top), m_bottom(bottom), m_panel(panel), m_trees(trees) {
    connect(m_panel, &BusyPanel::cancelClicked, this, &BusyState::cancel);
    m_readingTakesTime.setSingleShot(true);
    connect(&m_readingTakesTime, &QTimer::timeout, this, &BusyState::showReading);
}

BusyState::~BusyState() {
    if (m_work == Work::Reading)
        qApp->removeEventFilter(this);
}

void BusyState::setTimes(int showReadingAfterMs, int searchLooksEveryMs) {
    m_showReadingAfter = showReadingAfterMs;
    m_searchLooksEvery = searchLooksEveryMs;
}

void BusyState::begin(Work kind, const QString& what) {
    m_work = kind;
    m_what = what;
    m_cancel = false;
    m_lastLook = -1;
    m_clock.start();
    switch (kind) {
    case Work::None:
        return;
    case Work::Reading:
        // Input waits for the reading's end: the rows it would act on are
        // being replaced. A reading that ends soon shows nothing.
        qApp->installEventFilter(this);
        if (m_showReadingAfter <= 0)
            showReading();
        else
            m_readingTakesTime.start(m_showReadingAfter);
        return;
    case Work::Copying:
        // The trees stay enabled; everything that starts work is not.
        m_top->setEnabled(false);
        m_bottom->setEnabled(false);
        return;
    case Work::Searching:
        break;
    }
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

void BusyState::showReading() {
    if (m_work != Work::Reading || m_panelShown)
        return;
    m_panelShown = true;
    m_bottom->hide();
    m_panel->setText(
        fillPlaceholders(QCoreApplication::translate("ovnmainfrm", "Ordner wird gelesen: %s",
                                                     "rs_ordner_wird_gelesen"),
                         {m_what}));
    m_panel->start(false);
}

void BusyState::end() {
    switch (m_work) {
    case Work::None:
        return;
    case Work::Reading:
        m_readingTakesTime.stop();
        qApp->removeEventFilter(this);
        // What the user did meanwhile follows now, in its order.
        for (HeldInput& held : m_held)
            if (held.receiver)
                QCoreApplication::postEvent(held.receiver, held.event.release());
        m_held.clear();
        break;
    case Work::Copying:
        m_top->setEnabled(true);
        m_bottom->setEnabled(true);
        break;
    case Work::Searching:
        for (QWidget* tree : m_trees) {
            tree->setEnabled(true);
            tree->setUpdatesEnabled(true);
        }
        m_top->setEnabled(true);
        if (m_focus)
            m_focus->setFocus();
        QApplication::restoreOverrideCursor();
        break;
    }
    if (m_panelShown) {
        m_panelShown = false;
        m_panel->hide();
        m_bottom->show();
    }
    m_work = Work::None;
    emit idle();
    if (m_closeAsked) {
        m_closeAsked = false;
        emit closeWhenIdle();
    }
}

void BusyState::foldersRead(int count) {
    const qint64 now = m_clock.elapsed();
    if (m_lastLook >= 0 && now - m_lastLook < m_searchLooksEvery)
        return;
    m_lastLook = now;
    m_panel->setText(QCoreApplication::translate("ovnmainfrm", "%n Ordner gelesen …",
                                                 "rs_ordner_gelesen", count));
}

bool BusyState::eventFilter(QObject* watched, QEvent* event) {
    if (m_work == Work::Reading && isUserInput(event->type()) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == m_top->window()) {
        m_held.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool BusyState::mayClose() {
    if (!isBusy())
        return true;
    // A search stops at its next folder, a reading and a copy at their end.
    m_closeAsked = true;
    m_cancel = true;
    return false;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BusyPanel.h"

#include "ui/KeyHint.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

// Lays out a label, a moving bar and a cancel button in one row and stays hidden until start()
// shows it. setText() keeps the whole text in m_text, and showText() cuts the label's text from it
// again on each resize, so a wider window brings back what a narrow one left out. The button and
// Escape both end in cancelClicked; the panel stops no work itself, that is up to whoever is
// connected.
BusyPanel::BusyPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pan_Busy"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lab_Busy"));
    // A long path is elided, it never widens the window.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("prg_Busy"));
    m_bar->setRange(0, 0); // how much is left is not known: it keeps moving
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(200);
    m_cancel = new QPushButton(
        QCoreApplication::translate("ovnmainfrm", "abbrechen", "rs_suche_abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("bbt_Abbrechen"));
    // Like every button of the window with an image; the style draws one
    // where the desktop's theme has none.
    m_cancel->setIcon(QIcon::fromTheme(QStringLiteral("process-stop"),
                                       style()->standardIcon(QStyle::SP_BrowserStop)));
    m_cancel->setFixedSize(106, 30);
    const QKeySequence escape(Qt::Key_Escape);
    m_cancel->setToolTip(withKeyHint(
        QCoreApplication::translate("ovnmainfrm", "... der Suche", "rs_suche_abbrechen_hint"),
        escape));
    auto* escapeKey = new QAction(this);
    escapeKey->setObjectName(QStringLiteral("act_Abbrechen"));
    escapeKey->setShortcut(escape);
    // Escape works whichever widget of the window has the focus, not just inside the panel.
    escapeKey->setShortcutContext(Qt::WindowShortcut);
    addAction(escapeKey);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(12);
    row->addWidget(m_label, 1);
    row->addWidget(m_bar);
    row->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &BusyPanel::cancelClicked);
    // After start(false) the button is hidden, and isVisible() is also false while the panel
    // itself is hidden; in both cases Escape emits nothing.
    connect(escapeKey, &QAction::triggered, this, [this] {
        if (m_cancel->isVisible())
            emit cancelClicked();
    });
    hide();
}

void BusyPanel::start(bool cancellable) {
    // Set on each start, so a button hidden by an earlier start(false) comes back.
    m_cancel->setVisible(cancellable);
    show();
}

void BusyPanel::setText(const QString& text) {
    m_text = text;
    showText();
}

void BusyPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    showText();
}

void BusyPanel::showText() {
    // Cut in the middle, so both the start and the end of a path stay readable; the tooltip has it
    // whole.
    m_label->setText(m_label->fontMetrics().elidedText(m_text, Qt::ElideMiddle, m_label->width()));
    m_label->setToolTip(m_text);
}

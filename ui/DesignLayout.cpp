// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DesignLayout.h"

#include <QEvent>
#include <QWidget>

// Keeps a container's children at rectangles given in design pixels. place() records each child
// and positions it at once; the event filter repeats that for the whole list when the container is
// resized. Each pass starts from the recorded rectangle, not the current one, so repeated resizing
// adds up no drift.
DesignLayout::DesignLayout(QWidget* container, QSize designSize)
    : QObject(container), m_container(container), m_designSize(designSize) {
    container->installEventFilter(this);
}

void DesignLayout::place(QWidget* w, QRect designRect, int anchors) {
    m_items.append({w, designRect, anchors});
    apply(m_items.last());
}

bool DesignLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_container && event->type() == QEvent::Resize)
        for (const Item& item : std::as_const(m_items))
            apply(item);
    // Returning false passes the event on, so the container still handles its own resize.
    return false;
}

void DesignLayout::apply(const Item& item) const {
    QRect r = item.rect;
    const int dw = m_container->width() - m_designSize.width();
    const int dh = m_container->height() - m_designSize.height();
    if (item.anchors & Right) {
        // With the container 100 wider than designed, Left and Right together make a 200 wide
        // child 300 wide; Right alone moves it by 100.
        if (item.anchors & Left)
            r.setWidth(r.width() + dw);
        else
            r.moveLeft(r.left() + dw);
    }
    if (item.anchors & Bottom) {
        if (item.anchors & Top)
            r.setHeight(r.height() + dh);
        else
            r.moveTop(r.top() + dh);
    }
    item.widget->setGeometry(r);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// Places children at their designed pixel rectangles and keeps anchored ones
// at their designed distance from the right or bottom edge when the
// container is resized.
class DesignLayout : public QObject {
public:
    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    DesignLayout(QWidget* container, QSize designSize);

    void place(QWidget* w, QRect designRect, int anchors = Left | Top);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QWidget* widget;
        QRect rect;
        int anchors;
    };
    void apply(const Item& item) const;

    QWidget* m_container;
    QSize m_designSize;
    QList<Item> m_items;
};

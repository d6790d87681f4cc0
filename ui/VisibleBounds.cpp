// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VisibleBounds.h"

#include <algorithm>
#include <limits>

namespace {

// Enough of the top edge to grab the window.
bool grabbable(const QRect& bounds, const QRect& screen) {
    // The strip is at most 20 pixels high, and a lower window counts with its full height.
    const QRect top(bounds.left(), bounds.top(), bounds.width(), std::min(bounds.height(), 20));
    const QRect seen = top.intersected(screen);
    return seen.width() >= std::min(bounds.width(), 100) && seen.height() >= top.height();
}

// Zero for a point inside r. Squares are enough to compare distances, and 64 bits hold them.
qint64 squaredDistance(const QPoint& p, const QRect& r) {
    const qint64 dx = p.x() < r.left()    ? r.left() - p.x()
                      : p.x() > r.right() ? p.x() - r.right()
                                          : 0;
    const qint64 dy = p.y() < r.top()      ? r.top() - p.y()
                      : p.y() > r.bottom() ? p.y() - r.bottom()
                                           : 0;
    return dx * dx + dy * dy;
}

} // namespace

// Returns the bounds unchanged if one screen shows enough of the top edge or no screen is known;
// otherwise shrinks and moves them into the screen nearest their centre.
QRect visibleBounds(const QRect& bounds, const QList<QRect>& screens) {
    if (screens.isEmpty())
        return bounds;
    for (const QRect& screen : screens)
        if (grabbable(bounds, screen))
            return bounds;
    const QRect* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect& screen : screens) {
        const qint64 d = squaredDistance(bounds.center(), screen);
        // On a tie the earlier screen in the list wins.
        if (d < best) {
            best = d;
            nearest = &screen;
        }
    }
    const QSize size = bounds.size().boundedTo(nearest->size());
    // QRect's right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919 a width
    // of 800 allows x up to 1120. The size is cut to the screen first, as std::clamp needs its
    // upper limit not below the lower.
    const int x = std::clamp(bounds.left(), nearest->left(), nearest->right() - size.width() + 1);
    const int y = std::clamp(bounds.top(), nearest->top(), nearest->bottom() - size.height() + 1);
    return QRect(QPoint(x, y), size);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>

// Window bounds from an earlier run, moved onto a screen when the window's
// top edge (where it is grabbed) lies on none of them: a monitor that is
// gone, a smaller resolution. The nearest screen takes it, shrunk to fit.
QRect visibleBounds(const QRect& bounds, const QList<QRect>& screens);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/MainWindow.h"

#include <QtTest>

// Long work (a reading, a search, a copy) goes on while the window handles
// its events: waits, as a user does, until the window is idle again.
inline void settle(MainWindow& w) {
    QTRY_VERIFY_WITH_TIMEOUT(!w.isBusy(), 20000);
}

// The same for the main window a widget belongs to; nothing for another window.
inline void settle(QWidget* inWindow) {
    if (auto* w = qobject_cast<MainWindow*>(inWindow->window()))
        settle(*w);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/OvnApplication.h"

#include "base/ErrorGuard.h"

// Delivers events inside runShowingErrors; when a handler throws, result keeps its initial false.
bool OvnApplication::notify(QObject* receiver, QEvent* event) {
    bool result = false;
    runShowingErrors([&] { result = QApplication::notify(receiver, event); });
    return result;
}

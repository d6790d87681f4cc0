// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// Last line of defence: an error that escaped its handler is shown in the
// error box instead of crossing the event loop.
class OvnApplication : public QApplication {
public:
    OvnApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

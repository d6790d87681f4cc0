// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/MessageBoxes.h"
#include "base/OvnError.h"

#include <exception>

// Runs the work of an event handler; an error is shown in the error box
// (after an optional lead text and a line break) and the program goes on.
template <class Work> bool runShowingErrors(Work&& work, const QString& lead = QString()) {
    auto show = [&](const QString& msg) {
        const QString text = lead.isEmpty() ? msg : lead + QStringLiteral("\r\n") + msg;
        MessageBoxes::showError(text);
    };
    try {
        work();
        return true;
    } catch (const OvnError& e) {
        show(e.message());
    } catch (const std::exception& e) {
        show(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

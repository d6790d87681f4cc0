// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program's two message boxes, shown through the message presenter.
class MessageBoxes {
public:
    // Caption: the program's name + " — Fehler", one OK button.
    static void showError(const QString& msg);
    // Yes/No: 6 for Yes, 7 for No.
    static int showQuestion(const QString& msg);
};

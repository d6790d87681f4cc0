// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Watches the start of the window system. Without a display Qt would abort
// with a page of advice ("Reinstalling the application may fix this
// problem"); while a DisplayCheck lives, that ends the program with one line
// saying that a display is needed, and exit code 1. Qt's other messages
// meanwhile are held back and passed on when it ends.
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;
};

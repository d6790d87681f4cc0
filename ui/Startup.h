// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

// Loads the translation, checks for a running instance, creates the windows
// and runs the event loop. Always returns 0.
int runOrdovin(QApplication& app);

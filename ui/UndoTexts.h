// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/RunHeader.h"

#include <QString>

// What the window says about undoing a run: which run it is, what the undo
// will do (in its question, as the copy's question counts), and in the
// line under the trees what it did.
namespace UndoTexts {

// "Lauf 7 vom 01.03.2026 02:00: ordovin-sync nach rechts"
QString run(const RunHeader& run);
// The question, with the run and what comes back and what goes.
QString question(const RunHeader& run, int back, int oldVersions, int toTrash);
// "Lauf 7 rückgängig gemacht: 5 Einträge", with those left and a cancel.
QString outcome(qint64 run, int done, int left, bool cancelled);

} // namespace UndoTexts

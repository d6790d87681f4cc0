// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

class CopyOutcome;

// What the window says about a copy: how much it will copy and replace
// (below the question), and what it did (in the line under the trees).
// German names the one file in the singular; a catalogue has its own forms.
namespace CopyTexts {

// "12 Dateien, 3,4 MB", whether any of them replaces a file, and what
// becomes of the old versions.
QString scope(int files, qint64 bytes, int replacing, bool keepVersions);
// "12 Dateien kopiert (3,4 MB) in 2 s", "10 von 12 Dateien kopiert …",
// "Abgebrochen: 5 von 12 Dateien kopiert …"; links the target could not
// hold are told after it, and not counted as files not copied.
QString outcome(const CopyOutcome& outcome);

} // namespace CopyTexts

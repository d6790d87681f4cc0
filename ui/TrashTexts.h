// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/OperationRun.h"

#include <QString>

// What the window says about a move to the trash: below the question, that
// the entries go there; in the line under the trees, what the move did.
// German names the one entry in the singular; a catalogue has its own forms.
namespace TrashTexts {

// "Die Dateien kommen in den Papierkorb." (with folders: "Die Dateien und
// Ordner ...").
QString destination(bool withFolders);
// "Der Ordner kommt mit seinem Inhalt in den Papierkorb."
QString folderDestination();
// "12 Dateien in den Papierkorb verschoben", "10 von 12 Dateien …";
// entries ("Einträge") where folders were among them.
QString outcome(const OperationRun::Tally& tally, bool withFolders);
// "Ordner in den Papierkorb verschoben: /path".
QString folderMoved(const QString& path);

} // namespace TrashTexts

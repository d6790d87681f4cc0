// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/MessageTexts.h"

#include <QCoreApplication>

// Looks up each text at the moment of the call, so a translator installed later takes effect on
// the next call; without a matching entry the German source text is returned. Context, source text
// and the short key at the end together identify an entry, so a change to one of them here needs
// the same change in the catalogues.
QString MessageTexts::settingsFolderFailed() {
    return QCoreApplication::translate(
        "optionclass", "Fehler beim Erzeugen des Config-Verzeichnisses.", "err_create_loc");
}
QString MessageTexts::writeProtected() {
    return QCoreApplication::translate("optionclass",
                                       "Schreibgeschützt oder anderer Fehler:", "err_writeprotect");
}
// Ends with a line break, so whatever a caller appends starts on its own line; writeProtected ends
// at its colon and brings no break.
QString MessageTexts::olderOverNewer() {
    return QCoreApplication::translate(
        "optionclass",
        "Neuere Dateien mit älteren zu überschreiben\r\nist momentan nicht erlaubt:\r\n",
        "err_oldovernew");
}
QString MessageTexts::folderDeletionDenied() {
    return QCoreApplication::translate(
        "optionclass", "Das Löschen von Ordnern\r\nist momentan nicht erlaubt!", "err_denydeldir");
}
QString MessageTexts::nothingToCopy() {
    return QCoreApplication::translate("optionclass", "Keine Datei zu kopieren!", "err_none_copy");
}
QString MessageTexts::nothingToDelete() {
    return QCoreApplication::translate("optionclass", "Keine Datei zu löschen!", "err_none_delete");
}
QString MessageTexts::askDeleteLeft() {
    return QCoreApplication::translate("optionclass", "Alle selektierten Dateien links löschen?",
                                       "do_delfilinks");
}
QString MessageTexts::askDeleteRight() {
    return QCoreApplication::translate("optionclass", "Alle selektierten Dateien rechts löschen?",
                                       "do_delfilrcht");
}
QString MessageTexts::askCopyLeftToRight() {
    return QCoreApplication::translate(
        "optionclass", "Alle selektierten Dateien von\r\nlinks nach rechts kopieren?",
        "do_copleftrght");
}
QString MessageTexts::askCopyRightToLeft() {
    return QCoreApplication::translate(
        "optionclass", "Alle selektierten Dateien von\r\nrechts nach links kopieren?",
        "do_coprghtleft");
}
// Returned with "%s" still in it: the caller fills in the folder, and a translation has to keep
// the placeholder.
QString MessageTexts::askDeleteLeftFolder() {
    return QCoreApplication::translate("optionclass", "Löschen des linken Ordners\r\n%s?",
                                       "do_deldirlinks");
}
QString MessageTexts::askDeleteRightFolder() {
    return QCoreApplication::translate("optionclass", "Löschen des rechten Ordner\r\n%s?",
                                       "do_deldirrchts");
}
// MessageBoxes::showError joins this directly to the program's name, so the leading space and dash
// belong to the text and a translation must bring its own separator.
QString MessageTexts::errorCaptionSuffix() {
    return QCoreApplication::translate("optionclass", " — Fehler", "err_fehler");
}

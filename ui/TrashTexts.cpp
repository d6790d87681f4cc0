// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TrashTexts.h"

#include "base/Placeholders.h"

#include <QCoreApplication>
#include <QLocale>

namespace TrashTexts {

// Chooses the sentences about moving files and folders to the trash, first as an announcement and
// later as a result. Every sentence goes through the translator under its own identifier, and the
// wording depends on whether folders are involved and on the numbers in the tally. The functions
// keep no state and only return text, so they can be called in any order.
QString destination(bool withFolders) {
    return withFolders
               ? QCoreApplication::translate("ovnmainfrm",
                                             "Die Dateien und Ordner kommen in den "
                                             "Papierkorb.",
                                             "rs_in_papierkorb_ordner")
               : QCoreApplication::translate("ovnmainfrm", "Die Dateien kommen in den Papierkorb.",
                                             "rs_in_papierkorb");
}

QString folderDestination() {
    return QCoreApplication::translate("ovnmainfrm",
                                       "Der Ordner kommt mit seinem Inhalt in den Papierkorb.",
                                       "rs_ordner_in_papierkorb");
}

// Singular or plural follows the planned number, not the number done: 1 of 12 still reads "1 von
// 12 Dateien". The translator puts the planned number in place of %Ln, with the locale's digit
// grouping.
QString outcome(const OperationRun::Tally& tally, bool withFolders) {
    const int planned = tally.planned;
    const int done = tally.done();
    // Complete runs need only one number. An empty tally, 0 of 0, also lands here and takes the
    // plural, "0 Dateien".
    if (done == planned) {
        if (withFolders)
            return planned == 1
                       ? QCoreApplication::translate("ovnmainfrm",
                                                     "%Ln Eintrag in den Papierkorb verschoben",
                                                     "rs_papierkorb_eintrag", planned)
                       : QCoreApplication::translate("ovnmainfrm",
                                                     "%Ln Einträge in den Papierkorb verschoben",
                                                     "rs_papierkorb_eintraege", planned);
        return planned == 1
                   ? QCoreApplication::translate("ovnmainfrm",
                                                 "%Ln Datei in den Papierkorb verschoben",
                                                 "rs_papierkorb_eine", planned)
                   : QCoreApplication::translate("ovnmainfrm",
                                                 "%Ln Dateien in den Papierkorb verschoben",
                                                 "rs_papierkorb", planned);
    }
    // The partial sentence is filled in two steps. With 10 of 12 done, translate() first yields
    // "%s von 12 Dateien ...", since it replaces %Ln and leaves %s alone.
    QString format;
    if (withFolders)
        format =
            planned == 1
                ? QCoreApplication::translate("ovnmainfrm",
                                              "%s von %Ln Eintrag in den Papierkorb verschoben",
                                              "rs_papierkorb_teils_eintrag", planned)
                : QCoreApplication::translate("ovnmainfrm",
                                              "%s von %Ln Einträgen in den Papierkorb verschoben",
                                              "rs_papierkorb_teils_eintraege", planned);
    else
        format = planned == 1
                     ? QCoreApplication::translate("ovnmainfrm",
                                                   "%s von %Ln Datei in den Papierkorb verschoben",
                                                   "rs_papierkorb_teils_eine", planned)
                     : QCoreApplication::translate(
                           "ovnmainfrm", "%s von %Ln Dateien in den Papierkorb verschoben",
                           "rs_papierkorb_teils", planned);
    // The second step puts in the number done, formatted by the same default locale so that both
    // numbers look alike.
    return fillPlaceholders(format, {QLocale().toString(done)});
}

QString folderMoved(const QString& path) {
    return fillPlaceholders(QCoreApplication::translate("ovnmainfrm",
                                                        "Ordner in den Papierkorb verschoben: %s",
                                                        "rs_ordner_papierkorb"),
                            {path});
}

} // namespace TrashTexts

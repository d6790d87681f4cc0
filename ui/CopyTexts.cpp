// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CopyTexts.h"

#include "base/Placeholders.h"
#include "fileops/CopyOutcome.h"
#include "ui/ReadableAmounts.h"

#include <QCoreApplication>
#include <QLocale>

namespace CopyTexts {

// Builds up to three lines, separated by CR LF: the amount, the replacements and the fate of the
// old versions. With replacing 0 it ends after the second, and keepVersions has no effect.
QString scope(int files, qint64 bytes, int replacing, bool keepVersions) {
    const QString size = readableSize(bytes);
    // Filled in two steps: translate() puts files in for %Ln, with the digits of the locale, and
    // leaves %s, which then takes the size. The German source text has no plural forms of its own,
    // so the code picks the sentence; 0 takes the plural.
    QString text = fillPlaceholders(
        files == 1
            ? QCoreApplication::translate("ovnmainfrm", "%Ln Datei, %s", "rs_umfang_eine", files)
            : QCoreApplication::translate("ovnmainfrm", "%Ln Dateien, %s", "rs_umfang", files),
        {size});
    text += QStringLiteral("\r\n");
    if (replacing == 0)
        return text + QCoreApplication::translate("ovnmainfrm",
                                                  "Keine davon ersetzt eine vorhandene Datei.",
                                                  "rs_ersetzt_keine");
    text +=
        replacing == 1
            ? QCoreApplication::translate("ovnmainfrm", "%Ln davon ersetzt eine vorhandene Datei.",
                                          "rs_ersetzt_eine", replacing)
            : QCoreApplication::translate("ovnmainfrm", "%Ln davon ersetzen eine vorhandene Datei.",
                                          "rs_ersetzt", replacing);
    text += QStringLiteral("\r\n");
    // The form follows replacing, not files: with 12 files of which one replaces another, this
    // line speaks of one old version.
    if (keepVersions)
        return text +
               (replacing == 1
                    ? QCoreApplication::translate(
                          "ovnmainfrm", "Die alte Version kommt vorher in den Papierkorb.",
                          "rs_version_papierkorb")
                    : QCoreApplication::translate(
                          "ovnmainfrm", "Die alten Versionen kommen vorher in den Papierkorb.",
                          "rs_versionen_papierkorb"));
    return text + (replacing == 1
                       ? QCoreApplication::translate("ovnmainfrm",
                                                     "Die alte Version wird nicht aufbewahrt.",
                                                     "rs_version_verworfen")
                       : QCoreApplication::translate("ovnmainfrm",
                                                     "Die alten Versionen werden nicht aufbewahrt.",
                                                     "rs_versionen_verworfen"));
}

namespace {

// The order of the cases matters: a cancelled copy is told as cancelled whatever its counts, and
// only then does a shortfall count as a partial copy. With planned 12 and copied 10, the text is
// "Abgebrochen: 10 von 12 …" after a cancel and "10 von 12 …" without one.
QString filesOutcome(const CopyOutcome& outcome, int planned) {
    const int copied = outcome.copiedFiles();
    // In the order in which the sentences below use them: the size in the brackets, then the
    // duration.
    const QStringList amounts{readableSize(outcome.copiedBytes()),
                              readableDuration(outcome.elapsedMs())};
    // planned goes in for %Ln and chooses singular or plural; copied is put before the amounts
    // because %d is the first placeholder left. It is formatted by QLocale so that both numbers
    // are written alike.
    if (outcome.cancelled())
        return fillPlaceholders(
            planned == 1
                ? QCoreApplication::translate("ovnmainfrm",
                                              "Abgebrochen: %d von %Ln Datei kopiert (%s) in %s",
                                              "rs_abgebrochen_eine", planned)
                : QCoreApplication::translate("ovnmainfrm",
                                              "Abgebrochen: %d von %Ln Dateien kopiert (%s) in %s",
                                              "rs_abgebrochen", planned),
            QStringList{QLocale().toString(copied)} + amounts);
    if (copied < planned)
        return fillPlaceholders(
            planned == 1
                ? QCoreApplication::translate("ovnmainfrm", "%d von %Ln Datei kopiert (%s) in %s",
                                              "rs_teils_eine", planned)
                : QCoreApplication::translate("ovnmainfrm", "%d von %Ln Dateien kopiert (%s) in %s",
                                              "rs_teils", planned),
            QStringList{QLocale().toString(copied)} + amounts);
    // Nothing is missing here, so one count is enough: copied fills %Ln and chooses the form, and
    // only the two amounts remain to be filled in.
    return fillPlaceholders(
        copied == 1 ? QCoreApplication::translate("ovnmainfrm", "%Ln Datei kopiert (%s) in %s",
                                                  "rs_kopiert_eine", copied)
                    : QCoreApplication::translate("ovnmainfrm", "%Ln Dateien kopiert (%s) in %s",
                                                  "rs_kopiert", copied),
        amounts);
}

} // namespace

QString outcome(const CopyOutcome& outcome) {
    const int links = outcome.linksNotHeld();
    // Links that the target could not hold are taken off the plan first. With 12 planned, 2 such
    // links and 10 copied, 10 is compared with 10 and reads as a complete copy, with the 2 links
    // told after it; compared with 12 it would read as a partial one.
    const QString files = filesOutcome(outcome, outcome.plannedFiles() - links);
    if (links == 0)
        return files;
    return files + QStringLiteral(" — ") +
           (links == 1
                ? QCoreApplication::translate(
                      "ovnmainfrm", "%n Link nicht kopiert: das Ziel kann keine Links aufnehmen",
                      "rs_link_nicht_gehalten", links)
                : QCoreApplication::translate(
                      "ovnmainfrm", "%n Links nicht kopiert: das Ziel kann keine Links aufnehmen",
                      "rs_links_nicht_gehalten", links));
}

} // namespace CopyTexts

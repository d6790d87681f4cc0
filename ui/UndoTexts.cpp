// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UndoTexts.h"

#include "base/Placeholders.h"

#include <QCoreApplication>
#include <QLocale>

namespace UndoTexts {

namespace {

// Words the texts about undoing a run: its description, the question before the undo and the
// result after it. The description is put together from the run's header, with a phrase for its
// kind and side, and the question includes it as its second line. Run numbers are written as plain
// digits because they are names, while counts follow the locale: run 1234 stays "1234", but 1234
// entries read "1.234" in German.
QString sideName(Side side) {
    return side == Side::Left ? QCoreApplication::translate("ovnmainfrm", "links", "rs_links")
                              : QCoreApplication::translate("ovnmainfrm", "rechts", "rs_rechts");
}

QString what(const RunHeader& run) {
    switch (run.kind) {
    case RunHeader::Sync:
        return fillPlaceholders(
            QCoreApplication::translate("ovnmainfrm", "ordovin-sync nach %s", "rs_lauf_sync"),
            {sideName(run.side)});
    case RunHeader::Copy:
        return fillPlaceholders(
            QCoreApplication::translate("ovnmainfrm", "kopieren nach %s", "rs_lauf_kopieren"),
            {sideName(run.side)});
    case RunHeader::Trash:
        return fillPlaceholders(
            QCoreApplication::translate("ovnmainfrm", "Löschen %s", "rs_lauf_loeschen"),
            {sideName(run.side)});
    case RunHeader::Undo:
        // An undo is itself a run, so this phrase names two things in the order of the
        // placeholders: the number of the run it reversed, then the side.
        return fillPlaceholders(QCoreApplication::translate("ovnmainfrm",
                                                            "Rückgängigmachen von Lauf %s, %s",
                                                            "rs_lauf_rueckgaengig"),
                                {QString::number(run.undoes), sideName(run.side)});
    }
    // Reached only by a kind that no case names; the description then ends after its colon. A new
    // kind needs its own case above.
    return QString();
}

} // namespace

QString run(const RunHeader& run) {
    // The date pattern is fixed and does not follow the locale.
    return fillPlaceholders(
        QCoreApplication::translate("ovnmainfrm", "Lauf %s vom %s: %s", "rs_lauf"),
        {QString::number(run.number), run.started.toString(QStringLiteral("dd.MM.yyyy hh:mm")),
         what(run)});
}

// The parameter is called header because one named run would hide the function run() that is
// called below.
QString question(const RunHeader& header, int back, int oldVersions, int toTrash) {
    const QLocale locale;
    return QCoreApplication::translate("ovnmainfrm", "Letzten Lauf rückgängig machen?",
                                       "rs_rueckgaengig_frage") +
           QStringLiteral("\r\n") + run(header) + QStringLiteral("\r\n\r\n") +
           fillPlaceholders(
               QCoreApplication::translate(
                   "ovnmainfrm",
                   "%s Einträge zurück aus dem Papierkorb, %s alte Versionen zurück, %s "
                   "Einträge in den Papierkorb; jeder nur, wo er noch ist, wie der Lauf "
                   "ihn ließ.",
                   "rs_rueckgaengig_umfang"),
               {locale.toString(back), locale.toString(oldVersions), locale.toString(toTrash)});
}

// With run 7, 5 done, 2 left and a cancel, the text is "Lauf 7 rückgängig gemacht: 5 Einträge, 2
// gelassen, wie sie sind (abgebrochen)". Without the last two it ends after "Einträge".
QString outcome(qint64 run, int done, int left, bool cancelled) {
    QString text = fillPlaceholders(QCoreApplication::translate("ovnmainfrm",
                                                                "Lauf %s rückgängig gemacht: %s "
                                                                "Einträge",
                                                                "rs_rueckgaengig_gemacht"),
                                    {QString::number(run), QLocale().toString(done)});
    if (left > 0)
        text += fillPlaceholders(QCoreApplication::translate("ovnmainfrm",
                                                             ", %s gelassen, wie sie sind",
                                                             "rs_rueckgaengig_gelassen"),
                                 {QLocale().toString(left)});
    if (cancelled)
        text += QCoreApplication::translate("ovnmainfrm", " (abgebrochen)",
                                            "rs_rueckgaengig_abgebrochen");
    return text;
}

} // namespace UndoTexts

// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/SessionTexts.h"

#include "base/Placeholders.h"
#include "catalogue/FolderStatus.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// More lines than this would make a box taller than the screen.
constexpr int ReportedLines = 30;

} // namespace

namespace SessionTexts {

QString faultLine(QByteArray path, int error) {
    // The size test keeps the root folder: /a/b// becomes /a/b, while / stays as it is.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return QFile::decodeName(path) + QStringLiteral(" — ") + folderErrorText(error);
}

// The heading comes first and each line starts with its own line break, so an empty list gives the
// heading alone.
QString unreadableMessage(const QStringList& lines) {
    QString text = QCoreApplication::translate(
        "ovnmainfrm", "Diese Ordner konnten nicht gelesen werden:", "rs_ordner_nicht_lesbar");
    for (qsizetype i = 0; i < lines.size() && i < ReportedLines; ++i)
        text += QStringLiteral("\r\n") + lines[i];
    // Only lines beyond the limit are counted: 30 lines are shown in full without this ending, 32
    // lines give the first 30 and a remainder of 2.
    if (lines.size() > ReportedLines)
        text += QStringLiteral("\r\n") +
                fillPlaceholders(
                    QCoreApplication::translate("ovnmainfrm", "… und %d weitere", "rs_und_weitere"),
                    {QString::number(lines.size() - ReportedLines)});
    return text;
}

QString conflictReason() {
    return QCoreApplication::translate("ovnmainfrm", "gleiche Zeit, andere Größe",
                                       "rs_gleiche_zeit_andere_groesse");
}

} // namespace SessionTexts

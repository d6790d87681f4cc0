// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ProgramOptions.h"

#include "base/MessagePresenter.h"

#include <QCoreApplication>

// Supplies message texts, shows them in two boxes and cuts base folders off paths. Each text is
// looked up in the "optionclass" context when called, so a translator installed later takes effect
// at the next call; without a match the German source text comes back. The boxes go through
// messagePresenter(), with the program name in the caption. The path functions work on lengths
// alone, so the caller must pass a base that really is the beginning of the path.
QString ProgramOptions::ProgErstellt() {
    return QStringLiteral("C++20, Qt " QT_VERSION_STR);
}
QString ProgramOptions::ProgHilfeVon() {
    return QStringLiteral("CMake, GCC");
}

QString ProgramOptions::ProgDescript() {
    return QCoreApplication::translate("optionclass",
                                       "Backup-Programm, vergleicht Dateien des PCs mit\r\neinem "
                                       "Backup-Datenträger und sichert neuere.",
                                       "prog_desc");
}
QString ProgramOptions::ErrCfgLoading() {
    return QCoreApplication::translate(
        "optionclass", "Fehler beim Erzeugen des Config-Verzeichnisses.", "err_create_loc");
}
QString ProgramOptions::ErrWriteProt() {
    return QCoreApplication::translate("optionclass",
                                       "Schreibgeschützt oder anderer Fehler:", "err_writeprotect");
}
// Ends with a line break, so that text appended to it starts on a line of its own.
QString ProgramOptions::ErrOldOvNew() {
    return QCoreApplication::translate(
        "optionclass",
        "Neuere Dateien mit älteren zu überschreiben\r\nist momentan nicht erlaubt:\r\n",
        "err_oldovernew");
}
QString ProgramOptions::ErrDenyDelDir() {
    return QCoreApplication::translate(
        "optionclass", "Das Löschen von Ordnern\r\nist momentan nicht erlaubt!", "err_denydeldir");
}
QString ProgramOptions::ErrNonCopy() {
    return QCoreApplication::translate("optionclass", "Keine Datei zu kopieren!", "err_none_copy");
}
QString ProgramOptions::ErrNonDel() {
    return QCoreApplication::translate("optionclass", "Keine Datei zu löschen!", "err_none_delete");
}
QString ProgramOptions::QuestLDel() {
    return QCoreApplication::translate("optionclass", "Alle selektierten Dateien links löschen?",
                                       "do_delfilinks");
}
QString ProgramOptions::QuestRDel() {
    return QCoreApplication::translate("optionclass", "Alle selektierten Dateien rechts löschen?",
                                       "do_delfilrcht");
}
QString ProgramOptions::QuestLCopy() {
    return QCoreApplication::translate(
        "optionclass", "Alle selektierten Dateien von\r\nlinks nach rechts kopieren?",
        "do_copleftrght");
}
QString ProgramOptions::QuestRCopy() {
    return QCoreApplication::translate(
        "optionclass", "Alle selektierten Dateien von\r\nrechts nach links kopieren?",
        "do_coprghtleft");
}
// The "%s" comes back unfilled, also from the right-hand twin; a translation has to keep it for
// the folder to appear.
QString ProgramOptions::QuestLDelDir() {
    return QCoreApplication::translate("optionclass", "Löschen des linken Ordners\r\n%s?",
                                       "do_deldirlinks");
}
QString ProgramOptions::QuestRDelDir() {
    return QCoreApplication::translate("optionclass", "Löschen des rechten Ordner\r\n%s?",
                                       "do_deldirrchts");
}
// The leading space belongs to the text: ShowError joins it directly to the program name.
QString ProgramOptions::ErrFehler() {
    return QCoreApplication::translate("optionclass", " — Fehler", "err_fehler");
}

void ProgramOptions::ShowError(const QString& msg) {
    messagePresenter().showError(ProgShrtName() + ErrFehler(), msg);
}

int ProgramOptions::ShowQuestion(const QString& msg) {
    return messagePresenter().showQuestion(ProgShrtName(), msg);
}

// Base "/home/a" has 7 characters and no separator at its end, so 8 are cut and "/home/a/b.txt"
// gives "b.txt".
QString ProgramOptions::RelativePath(const QString& fullPath, const QString& basePath) {
    qsizetype n = basePath.size();
#ifdef Q_OS_WIN
    const bool endsWithSep = basePath.endsWith(u'\\') || basePath.endsWith(u'/');
#else
    // A backslash is an ordinary character in file names here, so only "/" counts as a separator.
    const bool endsWithSep = basePath.endsWith(u'/');
#endif
    // A root such as "/" already ends with its separator; skipping one more would turn "/etc" into
    // "tc".
    if (!endsWithSep)
        ++n;
    // A path equal to the base, with or without a separator after it, gives an empty result.
    return fullPath.size() <= n ? QString() : fullPath.mid(n);
}

// Counts bytes instead of UTF-16 units, so both arguments must be in the same encoding: "ä" is one
// unit there, but two bytes in UTF-8.
QByteArray ProgramOptions::RelativePath(const QByteArray& fullPath, const QByteArray& basePath) {
    qsizetype n = basePath.size();
#ifdef Q_OS_WIN
    const bool endsWithSep = basePath.endsWith('\\') || basePath.endsWith('/');
#else
    const bool endsWithSep = basePath.endsWith('/');
#endif
    if (!endsWithSep)
        ++n;
    return fullPath.size() <= n ? QByteArray() : fullPath.mid(n);
}

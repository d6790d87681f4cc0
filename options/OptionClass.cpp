/*
 * Supplies the program's message texts, passes errors and questions to whichever presenter is
 * installed, and cuts a base folder off a path. Texts are looked up at each call and not cached,
 * so a translator installed later takes effect at the next call.
 */
#include "options/OptionClass.h"

#include "options/MessagePresenter.h"

#include <QCoreApplication>

// Starts null, so it must be assigned before anything is called through it.
TOptionClass* Options = nullptr;

// The version is joined to the literal at compile time: it names the Qt headers built against, not
// the library loaded at run time.
QString TOptionClass::ProgErstellt() {
    return QStringLiteral("C++20, Qt " QT_VERSION_STR);
}
QString TOptionClass::ProgHilfeVon() {
    return QStringLiteral("CMake, GCC");
}

// The German text is both the lookup key, together with context and identifier, and the result
// when no translation is found. Editing it, even a line break, detaches existing translations.
QString TOptionClass::ProgDescript() {
    return QCoreApplication::translate("optionclass",
                                       "Backup-Programm, vergleicht Dateien des PCs mit\r\neinem "
                                       "Backup-Datenträger und sichert neuere.",
                                       "prog_desc");
}
QString TOptionClass::ErrCfgLoading() {
    return QCoreApplication::translate(
        "optionclass", "Fehler beim Erzeugen des Config-Verzeichnisses.", "err_create_loc");
}
QString TOptionClass::ErrWriteProt() {
    return QCoreApplication::translate("optionclass",
                                       "Schreibgeschützt oder anderer Fehler:", "err_writeprotect");
}
// The closing line break puts whatever the caller appends on a line of its own; a translation
// needs it too.
QString TOptionClass::ErrOldOvNew() {
    return QCoreApplication::translate(
        "optionclass",
        "Neuere Dateien mit älteren zu überschreiben\r\nist momentan nicht erlaubt:\r\n",
        "err_oldovernew");
}
QString TOptionClass::ErrDenyDelDir() {
    return QCoreApplication::translate(
        "optionclass", "Das Löschen von Ordnern\r\nist momentan nicht erlaubt!", "err_denydeldir");
}
QString TOptionClass::ErrNonCopy() {
    return QCoreApplication::translate("optionclass", "Keine Datei zu kopieren!", "err_none_copy");
}
QString TOptionClass::ErrNonDel() {
    return QCoreApplication::translate("optionclass", "Keine Datei zu löschen!", "err_none_delete");
}
QString TOptionClass::QuestLDel() {
    return QCoreApplication::translate("optionclass", "Alle selektierten Dateien links löschen?",
                                       "do_delfilinks");
}
QString TOptionClass::QuestRDel() {
    return QCoreApplication::translate("optionclass", "Alle selektierten Dateien rechts löschen?",
                                       "do_delfilrcht");
}
QString TOptionClass::QuestLCopy() {
    return QCoreApplication::translate(
        "optionclass", "Alle selektierten Dateien von\r\nlinks nach rechts kopieren?",
        "do_copleftrght");
}
QString TOptionClass::QuestRCopy() {
    return QCoreApplication::translate(
        "optionclass", "Alle selektierten Dateien von\r\nrechts nach links kopieren?",
        "do_coprghtleft");
}
// The "%s" is returned unfilled; the caller puts the folder in, and a translation must keep the
// placeholder.
QString TOptionClass::QuestLDelDir() {
    return QCoreApplication::translate("optionclass", "Löschen des linken Ordners\r\n%s?",
                                       "do_deldirlinks");
}
QString TOptionClass::QuestRDelDir() {
    return QCoreApplication::translate("optionclass", "Löschen des rechten Ordner\r\n%s?",
                                       "do_deldirrchts");
}
QString TOptionClass::ErrFehler() {
    return QCoreApplication::translate("optionclass", " — Fehler", "err_fehler");
}

void TOptionClass::ShowError(const QString& msg) const {
    messagePresenter().showError(ProgShrtName() + ErrFehler(), msg);
}

int TOptionClass::ShowQuestion(const QString& msg) const {
    return messagePresenter().showQuestion(ProgShrtName(), msg);
}

// Works by length alone, so fullPath must really begin with basePath.
QString TOptionClass::RelativePath(const QString& fullPath, const QString& basePath) {
    qsizetype n = basePath.size();
#ifdef Q_OS_WIN
    const bool endsWithSep = basePath.endsWith(u'\\') || basePath.endsWith(u'/');
#else
    const bool endsWithSep = basePath.endsWith(u'/');
#endif
    // A base without a closing separator leaves one in front of the remainder, which is skipped
    // too: for "/home/a" n goes from 7 to 8, and "/home/a/b.txt" gives "b.txt". The root "/"
    // already ends in one and stays at 1.
    if (!endsWithSep)
        ++n;
    return fullPath.size() <= n ? QString() : fullPath.mid(n);
}

// Here n counts bytes, so both arguments must use the same encoding. In UTF-8 "/ä" has 3 bytes, n
// becomes 4, and "/ä/x" gives "x".
QByteArray TOptionClass::RelativePath(const QByteArray& fullPath, const QByteArray& basePath) {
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/CopyReason.h"

#include "base/Placeholders.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstring>

// Words why a file was refused or failed, and packs that text with the path, the code and the
// errno into an OperationFailure. The plain reasons are looked up by context, German source text
// and the short key after it; a change to one of these loses the translation, and the German text
// is shown. failure() picks a reason by its code, systemFailure() takes the C library's text for
// an errno, and folderFailure() chooses between the two. Nothing is stored, so each text follows
// the translators installed at the time of the call.
QString CopyReason::targetAppeared() {
    return QCoreApplication::translate("shellcopy", "Ziel ist inzwischen vorhanden",
                                       "target_appeared");
}

QString CopyReason::targetNewer() {
    return QCoreApplication::translate("shellcopy", "Ziel ist neuer als die Quelle",
                                       "target_newer");
}

QString CopyReason::targetReadOnly() {
    return QCoreApplication::translate("shellcopy", "Ziel ist schreibgeschützt",
                                       "target_read_only");
}

QString CopyReason::sourceChanged() {
    return QCoreApplication::translate("shellcopy", "während des Kopierens geändert",
                                       "source_changed");
}

QString CopyReason::notRegularFile() {
    return QCoreApplication::translate("shellcopy", "keine gewöhnliche Datei", "not_regular");
}

QString CopyReason::targetChangedSinceSearch() {
    return QCoreApplication::translate("shellcopy", "Ziel wurde nach dem Suchen geändert",
                                       "target_changed");
}

QString CopyReason::linkInTarget() {
    return QCoreApplication::translate(
        "shellcopy", "im Ziel steht ein Link, wo ein Ordner sein muss", "link_in_target");
}

QString CopyReason::outsideTarget() {
    return QCoreApplication::translate("shellcopy", "Ziel liegt nicht im Zielordner",
                                       "outside_target");
}

QString CopyReason::targetRootGone() {
    return QCoreApplication::translate(
        "shellcopy",
        "der Zielordner ist nicht mehr der durchsuchte (Medium entfernt oder ersetzt?)",
        "target_root_gone");
}

QString CopyReason::linkInSource() {
    return QCoreApplication::translate(
        "shellcopy", "in der Quelle steht ein Link, wo ein Ordner sein muss", "link_in_source");
}

QString CopyReason::linkNotHeld() {
    return QCoreApplication::translate("shellcopy", "das Ziel kann keine Links aufnehmen",
                                       "link_not_held");
}

QString CopyReason::noTrashForOldVersion() {
    return QCoreApplication::translate("shellcopy", "kein Papierkorb für die alte Version",
                                       "no_trash_for_old_version");
}

// The reason goes in after the lookup, so the translators see one fixed text with %s, and a
// translation has to keep that %s.
QString CopyReason::oldVersionNotKept(const QString& why) {
    return fillPlaceholders(QCoreApplication::translate("shellcopy",
                                                        "alte Version nicht aufbewahrt: %s",
                                                        "old_version_not_kept"),
                            {why});
}

// The target is a path in raw bytes and is decoded as a file name for display only.
// sharedTargets() puts the source into the failure's path, so this text is where the user learns
// which target was meant.
QString CopyReason::sharedTarget(const QByteArray& target) {
    return fillPlaceholders(QCoreApplication::translate("shellcopy",
                                                        "mehrere Quellen für dasselbe Ziel %s",
                                                        "shared_target"),
                            {QFile::decodeName(target)});
}

// strerror() answers in the encoding of the locale and may reuse its buffer, hence the conversion
// into a QString of its own at once.
QString CopyReason::systemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// The switch has no default, so that a compiler which checks enum switches can point out a code
// added later and not handled here.
OperationFailure CopyReason::failure(FailureCode code, const QByteArray& path) {
    QString text;
    switch (code) {
    case FailureCode::TargetAppeared:
        text = targetAppeared();
        break;
    case FailureCode::TargetNewer:
        text = targetNewer();
        break;
    case FailureCode::TargetReadOnly:
        text = targetReadOnly();
        break;
    case FailureCode::TargetChanged:
        text = targetChangedSinceSearch();
        break;
    case FailureCode::SourceChanged:
        text = sourceChanged();
        break;
    case FailureCode::NotRegularFile:
        text = notRegularFile();
        break;
    case FailureCode::LinkInTarget:
        text = linkInTarget();
        break;
    case FailureCode::OutsideTarget:
        text = outsideTarget();
        break;
    case FailureCode::TargetRootGone:
        text = targetRootGone();
        break;
    case FailureCode::LinkInSource:
        text = linkInSource();
        break;
    case FailureCode::LinkNotHeld:
        text = linkNotHeld();
        break;
    case FailureCode::NoTrashForOldVersion:
        text = noTrashForOldVersion();
        break;
    // The four undo reasons from here on have no method of their own and are looked up in the
    // context shellundo, not shellcopy.
    case FailureCode::ChangedSinceRun:
        text = QCoreApplication::translate("shellundo", "seit dem Lauf verändert",
                                           "changed_since_run");
        break;
    case FailureCode::PlaceTaken:
        text = QCoreApplication::translate("shellundo", "an seinem Platz steht jetzt etwas anderes",
                                           "place_taken");
        break;
    case FailureCode::KeptVersionGone:
        text = QCoreApplication::translate(
            "shellundo", "nicht mehr im Papierkorb oder Versionsordner, wohin der Lauf es tat",
            "kept_version_gone");
        break;
    case FailureCode::NoKeptVersion:
        text = QCoreApplication::translate(
            "shellundo", "der Lauf hat die alte Version nicht aufbewahrt", "no_kept_version");
        break;
    // The text stays empty for these, since a code and a path are not enough to word them:
    // WriteError and Unreadable need an errno (see systemFailure), SharedTarget needs the target
    // and OldVersionNotKept the cause.
    case FailureCode::WriteError:
    case FailureCode::Unreadable:
    case FailureCode::OldVersionNotKept:
    case FailureCode::SharedTarget:
    case FailureCode::NoTrash:
        break;
    }
    // The 0 is the errno: the program refused by its own rule, and no system call failed.
    return {path, text, code, 0};
}

// Keeps err beside its text, as the text varies with the locale and the number does not.
OperationFailure CopyReason::systemFailure(FailureCode code, const QByteArray& path, int err) {
    return {path, systemError(err), code, err};
}

OperationFailure CopyReason::folderFailure(const QByteArray& path, int err) {
    // Opening a folder without following links gives ELOOP or ENOTDIR when a link or a file stands
    // there. That becomes LinkInTarget with errno 0, whereas EACCES, for example, stays a
    // WriteError with the system's text and its number.
    if (err == ELOOP || err == ENOTDIR)
        return failure(FailureCode::LinkInTarget, path);
    return systemFailure(FailureCode::WriteError, path, err);
}

// The path is empty because the flush covers the whole file system and not one file.
// CopyStream::finish() appends this failure without calling the outcome, so the list of failures
// can be longer than the number of files that were refused.
OperationFailure CopyReason::notOnDisk(int err) {
    return {QByteArray(),
            QCoreApplication::translate(
                "shellcopy", "Das Kopierte ließ sich nicht auf den Datenträger schreiben",
                "not_on_disk") +
                QStringLiteral(": ") + systemError(err),
            FailureCode::WriteError, err};
}

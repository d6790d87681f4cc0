// SPDX-License-Identifier: GPL-3.0-or-later
#include "shellops/CopyReason.h"

#include "options/PascalFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <cstring>

// Words the reasons for files not copied, looked up in the translation context "shellcopy" except
// for system errors. The German text is both lookup key and fallback, so rewording it detaches
// existing translations.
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

// The path is filled in after the lookup, so a translation has to keep the %s.
QString CopyReason::sharedTarget(const QByteArray& target) {
    return PascalFormat(QCoreApplication::translate(
                            "shellcopy", "mehrere Quellen für dasselbe Ziel %s", "shared_target"),
                        {QFile::decodeName(target)});
}

// strerror may reuse its buffer on a later call; the QString keeps its own copy, decoded from the
// locale's encoding.
QString CopyReason::systemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

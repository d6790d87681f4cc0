// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ProgramInfo.h"

#include <QCoreApplication>

// Gives the build facts as fixed text, while the description is looked up at every call and stays
// German when no installed translator has it.
QString ProgramInfo::builtWith() {
    return QStringLiteral("C++20, Qt " QT_VERSION_STR);
}
QString ProgramInfo::builtUsing() {
    return QStringLiteral("CMake, GCC");
}

QString ProgramInfo::description() {
    return QCoreApplication::translate("optionclass",
                                       "Backup-Programm, vergleicht Dateien des PCs mit\r\neinem "
                                       "Backup-Datenträger und sichert neuere.",
                                       "prog_desc");
}

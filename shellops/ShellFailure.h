// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One file that could not be copied or moved to the trash: the path concerned
// (the source when it could not be read, otherwise the target) and why.
struct ShellFailure {
    QByteArray path;
    QString reason;
};

using ShellFailures = QList<ShellFailure>;

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Fills the "%s" and "%d" placeholders of a resource text in order, as the
// texts are written with them ("%d Profile", "Der %s Pfad existiert nicht:").
QString fillPlaceholders(const QString& format, const QStringList& args);

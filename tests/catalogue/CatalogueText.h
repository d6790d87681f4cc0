// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"

#include <QStringList>

// One entry as a short text, to compare whole catalogues in one QCOMPARE:
// kind (D folder, F file, H hidden), name ("~" when empty), colour (g r b y,
// c for a conflict)
// and icon, and "*" when checked. Example: "F:x b4*".
inline QString entryText(const CatalogueEntry& it) {
    const char kind = it.kind == EntryKind::Folder ? 'D' : it.kind == EntryKind::File ? 'F' : 'H';
    const char colour = "grbyc"[qBound(0, int(it.color), 4)];
    const QString name = it.name.isEmpty() ? QStringLiteral("~") : QString::fromUtf8(it.name);
    return QStringLiteral("%1:%2 %3%4%5")
        .arg(QChar::fromLatin1(kind))
        .arg(name)
        .arg(QChar::fromLatin1(colour))
        .arg(it.icon)
        .arg(it.differs ? QStringLiteral("*") : QString());
}

inline QStringList catalogueText(const Catalogue& c) {
    QStringList out;
    for (const CatalogueEntry& it : c)
        out << entryText(it);
    return out;
}

inline QStringList names(const Catalogue& c) {
    QStringList out;
    for (const CatalogueEntry& it : c)
        out << QString::fromUtf8(it.name);
    return out;
}

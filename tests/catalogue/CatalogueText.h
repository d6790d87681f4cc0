#pragma once

#include "catalogue/DirDatColl.h"

#include <QStringList>

// One entry as a short text, to compare whole catalogues in one QCOMPARE:
// kind (D folder, F file, H hidden), name ("~" when empty), colour (g r b y)
// and icon, and "*" when checked. Example: "F:x b4*".
inline QString entryText(const TddItem& it) {
    const char kind = it.ddItemTyp == TVerzeichnis ? 'D' : it.ddItemTyp == TDatei ? 'F' : 'H';
    const char colour = "grby"[qBound(0, int(it.ddFarbcode), 3)];
    const QString name =
        it.ddDatName.isEmpty() ? QStringLiteral("~") : QString::fromUtf8(it.ddDatName);
    return QStringLiteral("%1:%2 %3%4%5")
        .arg(QChar::fromLatin1(kind))
        .arg(name)
        .arg(QChar::fromLatin1(colour))
        .arg(it.ddImageIdx)
        .arg(it.ddChecked ? QStringLiteral("*") : QString());
}

inline QStringList catalogueText(const TddCollection& c) {
    QStringList out;
    for (const TddItem& it : c)
        out << entryText(it);
    return out;
}

inline QStringList names(const TddCollection& c) {
    QStringList out;
    for (const TddItem& it : c)
        out << QString::fromUtf8(it.ddDatName);
    return out;
}

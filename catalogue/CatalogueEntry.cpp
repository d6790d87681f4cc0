// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/CatalogueEntry.h"

#include "catalogue/LocalTimeConverter.h"
#include "catalogue/SizeFormatter.h"

// Makes an entry's display texts from its raw fields, testing the name first in both functions.
QString entryTimeText(const QByteArray& name, qint64 mtime) {
    if (name.isEmpty())
        return {};
    return localTimeText(mtime);
}

QString entrySizeText(EntryKind kind, const QByteArray& name, qint64 bytes) {
    // Must precede the kind test: a folder's placeholder also has kind Folder and would otherwise
    // show "0".
    if (name.isEmpty())
        return {};
    if (kind == EntryKind::Folder)
        return QStringLiteral("0");
    return formatSize(bytes);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueEntry.h"

#include <QColor>

// The text colour of a file row, also shown in the window's key to the colours.
inline QColor rowColor(EntryColor color) {
    switch (color) {
    case EntryColor::Newer:
        return {0, 128, 0};
    case EntryColor::Older:
        return {255, 0, 0};
    case EntryColor::Orphan:
        return {0, 0, 255};
    case EntryColor::Conflict:
        return {204, 102, 0};
    case EntryColor::Placeholder:
        break;
    }
    return {128, 128, 128};
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Side.h"

#include <QString>
#include <QtGlobal>

struct RowPair;

// What a tree row is, as it shows it to everyone: a kind (a folder, or the
// category of a file, each file category an icon of a shape of its own in
// the row's colour) and marks drawn over that icon. Each kind and each mark
// has its words for the tooltip and a screen reader. Kinds and marks are
// tables (RowLook.cpp, Icons.cpp): a further one is one more row in each.
enum class RowKind : quint8 {
    FolderClosed,
    FolderOpen,
    Newer,
    Older,
    OnlyHere,
    Conflict,
    Placeholder,
    Count
};

enum class RowMark : quint8 {
    DiffersBelow, // a folder with rows below it that differ, as far as it is read
    Link,         // a link, shown as one (never what it points to)
    Count
};

struct RowLook {
    RowKind kind = RowKind::FolderClosed;
    quint8 marks = 0; // a bit per RowMark

    bool has(RowMark mark) const { return marks & (1u << int(mark)); }
    void add(RowMark mark) { marks |= quint8(1u << int(mark)); }
    bool isFolder() const { return kind == RowKind::FolderClosed || kind == RowKind::FolderOpen; }
    // The same look opened (a folder) or closed.
    RowLook opened(bool open) const;

    // The row's own look on side, a folder closed.
    static RowLook of(const RowPair* pair, Side side);
};

// "neuer", "älter", "nur hier", "gleiche Zeit, andere Größe", "fehlt hier";
// empty for a folder.
QString rowKindText(RowKind kind);
// "enthält Unterschiede", "Link".
QString rowMarkText(RowMark mark);
// What a row is, in words: its kind and its marks, ", " between them; empty
// for a folder without marks.
QString rowLookText(const RowLook& look);

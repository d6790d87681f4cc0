// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RowLook.h"

#include "session/RowPair.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Equal files get no rows, so below a folder every file row, every folder
// missing on one side and every folder that could not be read is a
// difference; a folder on both sides counts by what lies below it. What is
// not read yet is not known.
bool differsBelow(const RowPair* folder) {
    // Folder rows come first in children and file rows start at firstFileRow. With three children
    // and a value of 3 there are no file rows, and the loop below meets folders only.
    if (size_t(folder->firstFileRow) < folder->children.size())
        return true;
    // The cheap tests come before the descent, and the first difference found ends the search.
    for (const RowPairPtr& child : folder->children)
        if (child->unreadable || child->entry[Side::Left].name.isEmpty() ||
            child->entry[Side::Right].name.isEmpty() || differsBelow(child.get()))
            return true;
    // An empty folder ends here too, as does one whose children are not read yet.
    return false;
}

// There is no default label, so a compiler can warn when a new colour is not handled here.
RowKind fileKind(EntryColor color) {
    switch (color) {
    case EntryColor::Newer:
        return RowKind::Newer;
    case EntryColor::Older:
        return RowKind::Older;
    case EntryColor::Orphan:
        return RowKind::OnlyHere;
    case EntryColor::Conflict:
        return RowKind::Conflict;
    case EntryColor::Placeholder:
        break;
    }
    return RowKind::Placeholder;
}

} // namespace

// Works on a copy and keeps the marks; the look of a file comes back unchanged.
RowLook RowLook::opened(bool open) const {
    RowLook look = *this;
    if (isFolder())
        look.kind = open ? RowKind::FolderOpen : RowKind::FolderClosed;
    return look;
}

// A folder keeps the default kind, FolderClosed. Its mark is worked out from the pair and is thus
// the same on both sides, while a file's kind and link mark come from the entry of the given side.
// Nothing is cached: each call for a folder searches the rows below it again.
RowLook RowLook::of(const RowPair* pair, Side side) {
    const RowData& entry = pair->entry[side];
    RowLook look;
    if (!entry.isFolder()) {
        look.kind = fileKind(entry.color);
        if (entry.link)
            look.add(RowMark::Link);
        return look;
    }
    if (differsBelow(pair))
        look.add(RowMark::DiffersBelow);
    return look;
}

// Folder kinds yield an empty text, which rowLookText() leaves out so that no stray comma appears.
QString rowKindText(RowKind kind) {
    switch (kind) {
    case RowKind::Newer:
        return QCoreApplication::translate("ovnmainfrm", "neuer", "rs_art_neuer");
    case RowKind::Older:
        return QCoreApplication::translate("ovnmainfrm", "älter", "rs_art_aelter");
    case RowKind::OnlyHere:
        return QCoreApplication::translate("ovnmainfrm", "nur hier", "rs_art_nur_hier");
    case RowKind::Conflict:
        return QCoreApplication::translate("ovnmainfrm", "gleiche Zeit, andere Größe",
                                           "rs_art_konflikt");
    case RowKind::Placeholder:
        return QCoreApplication::translate("ovnmainfrm", "fehlt hier", "rs_art_fehlt_hier");
    case RowKind::FolderClosed:
    case RowKind::FolderOpen:
    case RowKind::Count:
        break;
    }
    return {};
}

QString rowMarkText(RowMark mark) {
    switch (mark) {
    case RowMark::DiffersBelow:
        return QCoreApplication::translate("ovnmainfrm", "enthält Unterschiede",
                                           "rs_mark_unterschiede");
    case RowMark::Link:
        return QCoreApplication::translate("ovnmainfrm", "Link", "rs_mark_link");
    case RowMark::Count:
        break;
    }
    return {};
}

QString rowLookText(const RowLook& look) {
    QStringList words;
    if (const QString kind = rowKindText(look.kind); !kind.isEmpty())
        words << kind;
    // Marks follow in the order of the enum, with Count as the bound, so Count has to stay last. A
    // newer file that is a link gives "neuer, Link".
    for (int m = 0; m < int(RowMark::Count); ++m)
        if (look.has(RowMark(m)))
            words << rowMarkText(RowMark(m));
    return words.join(QStringLiteral(", "));
}

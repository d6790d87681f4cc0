// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/JournalText.h"

#include <QList>

namespace {

// Turns a run's header and changes into the lines of its journal and reads such lines back. header
// writes the block that comes before the changes and readHeaderLine takes it apart line by line,
// while change, notMade and end write the lines that read tells apart by their first word. Fields
// are split at single spaces, so free text and paths go through word and unword. The writers end
// their lines with a newline, which the readers expect to be gone, and change and read need the
// same root for a path to come back unchanged.
struct KindWord {
    EntryChange::Kind kind;
    const char* word;
};
// Used in both directions, by change to find the word and by read to find the kind. The words
// stand in journals already written, so changing one makes those lines unreadable.
constexpr KindWord kChanges[] = {
    {EntryChange::Made, "made"},
    {EntryChange::Replaced, "replaced"},
    {EntryChange::Trashed, "trashed"},
    {EntryChange::Restored, "restored"},
    {EntryChange::FolderMade, "folder-made"},
    {EntryChange::FolderRemoved, "folder-removed"},
    {EntryChange::FolderTime, "folder-time"},
};

const char* whereWord(KeptPlace::Where where) {
    switch (where) {
    case KeptPlace::Trash:
        return "trash";
    case KeptPlace::Versions:
        return "versions";
    case KeptPlace::Nowhere:
        break;
    }
    return "none";
}

// With root "/a", "/a/b.txt" becomes "b.txt". The slash at the end of the prefix keeps "/ab/c"
// from passing as an entry below "/a"; a path outside the root stays whole.
QByteArray relativeTo(const QByteArray& path, const QByteArray& root) {
    if (path == root)
        return QByteArrayLiteral(".");
    const QByteArray prefix = root.endsWith('/') ? root : root + '/';
    return path.startsWith(prefix) ? path.mid(prefix.size()) : path;
}

// The way back from relativeTo: with root "/a", "b.txt" gives "/a/b.txt". A leading slash marks a
// path that was outside the root, so it is returned as it is.
QByteArray absoluteBelow(const QByteArray& relative, const QByteArray& root) {
    if (relative == ".")
        return root;
    if (relative.startsWith('/'))
        return relative;
    return (root.endsWith('/') ? root : root + '/') + relative;
}

} // namespace

QByteArray RunHeader::normalRoot(QByteArray root) {
    // The size check keeps the last slash of "/", while "/a//" becomes "/a". An empty root stays
    // empty.
    while (root.size() > 1 && root.endsWith('/'))
        root.chop(1);
    return root;
}

const char* RunHeader::kindName(Kind kind) {
    switch (kind) {
    case Sync:
        return "sync";
    case Copy:
        return "copy";
    case Trash:
        return "trash";
    case Undo:
        return "undo";
    }
    return "sync";
}

std::optional<RunHeader::Kind> RunHeader::kindOf(const QByteArray& name) {
    // Compares with what kindName writes, so the words stand in one place. A new kind has to be
    // added to this list too, or its journals are written but their kind line is refused.
    for (const Kind k : {Sync, Copy, Trash, Undo})
        if (name == kindName(k))
            return k;
    return std::nullopt;
}

QByteArray JournalText::word(const QByteArray& bytes) {
    // A lone "-" stands for empty, so a real hyphen has to be encoded: "a-b c/d" becomes
    // "a%2Db%20c/d". Slashes stay readable, and spaces and newlines, which would break the line
    // apart, are encoded.
    return bytes.isEmpty() ? QByteArrayLiteral("-") : bytes.toPercentEncoding("/", "-");
}

QByteArray JournalText::unword(const QByteArray& word) {
    // The test comes before the decoding, so "%2D" gives a real "-" and not an empty value.
    return word == "-" ? QByteArray() : QByteArray::fromPercentEncoding(word);
}

QByteArray JournalText::header(const RunHeader& h) {
    QByteArray out = QByteArray(Magic) + '\n';
    out += "run " + QByteArray::number(h.number) + '\n';
    // With its offset from UTC: a journal read in another time zone.
    out += "started " +
           h.started.toOffsetFromUtc(h.started.offsetFromUtc())
               .toString(Qt::ISODateWithMs)
               .toLatin1() +
           '\n';
    out += "program " + word(h.program.toUtf8()) + '\n';
    out += QByteArray("kind ") + RunHeader::kindName(h.kind) + '\n';
    out += "profile " + word(h.profile.toUtf8()) + '\n';
    out += "left " + word(h.left) + '\n';
    out += "right " + word(h.right) + '\n';
    out += QByteArray("side ") + (h.side == Side::Left ? "left" : "right") + '\n';
    out += "root " +
           (h.root ? QByteArray::number(h.root->dev) + ' ' + QByteArray::number(h.root->ino)
                   : QByteArrayLiteral("-")) +
           '\n';
    if (h.undoes > 0)
        out += "undoes " + QByteArray::number(h.undoes) + '\n';
    // Closes the header. readHeaderLine returns false for this line as for the magic line, so the
    // code that reads a journal has to handle both itself.
    out += "changes\n";
    return out;
}

bool JournalText::readHeaderLine(const QByteArray& line, RunHeader* h) {
    const qsizetype space = line.indexOf(' ');
    const QByteArray key = line.left(space);
    // Cut at the first space only, so the value of root keeps the space between its two numbers.
    const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
    if (key == "run") {
        // A number that does not parse becomes 0, and a date an invalid QDateTime; neither makes
        // the line fail.
        h->number = value.toLongLong();
    } else if (key == "started") {
        h->started = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
    } else if (key == "program") {
        h->program = QString::fromUtf8(unword(value));
    } else if (key == "kind") {
        const auto kind = RunHeader::kindOf(value);
        if (!kind)
            return false;
        h->kind = *kind;
    } else if (key == "profile") {
        h->profile = QString::fromUtf8(unword(value));
    } else if (key == "left") {
        h->left = unword(value);
    } else if (key == "right") {
        h->right = unword(value);
    } else if (key == "side") {
        if (value != "left" && value != "right")
            return false;
        h->side = value == "left" ? Side::Left : Side::Right;
    } else if (key == "root") {
        const QList<QByteArray> f = value.split(' ');
        // The "-" that header writes for no root gives a single field and clears the root.
        if (f.size() == 2)
            h->root = FolderIdentity{f[0].toULongLong(), f[1].toULongLong()};
        else
            h->root.reset();
    } else if (key == "undoes") {
        h->undoes = value.toLongLong();
    } else {
        return false;
    }
    return true;
}

QByteArray JournalText::change(qint64 number, const EntryChange& c, const QByteArray& root) {
    const char* kind = "made";
    for (const KindWord& k : kChanges)
        if (k.kind == c.kind)
            kind = k.word;
    QByteArray out = QByteArray(kind) + ' ' + QByteArray::number(number) + ' ' +
                     word(relativeTo(c.path, root)) + ' ' + c.state.text();
    // These three kinds have a kept place and add four fields to the first four; read tells the
    // two forms apart by that count, so fields must be added or moved in both functions together.
    if (c.kind == EntryChange::Replaced || c.kind == EntryChange::Trashed ||
        c.kind == EntryChange::Restored)
        out += QByteArray(" ") + whereWord(c.kept.where) + ' ' + word(c.kept.folder) + ' ' +
               word(c.kept.name) + ' ' + c.keptState.text();
    return out + '\n';
}

QByteArray JournalText::notMade(qint64 number) {
    return "not " + QByteArray::number(number) + '\n';
}

QByteArray JournalText::end(const QDateTime& when, const QByteArray& outcome) {
    // The outcome is written without word(), so it has to be a single word: read takes just the
    // third field.
    return "end " + when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate).toLatin1() +
           ' ' + outcome + '\n';
}

std::optional<JournalText::Line> JournalText::read(const QByteArray& text, const QByteArray& root) {
    // split gives at least one field even for an empty line, so f[0] is there; an empty line then
    // matches no kind and gives nullopt.
    const QList<QByteArray> f = text.split(' ');
    Line line;
    if (f[0] == "not" && f.size() == 2) {
        line.kind = Line::NotMade;
        bool ok = false;
        line.number = f[1].toLongLong(&ok);
        return ok ? std::optional<Line>(line) : std::nullopt;
    }
    if (f[0] == "end" && f.size() >= 2) {
        line.kind = Line::End;
        line.ended = QDateTime::fromString(QString::fromLatin1(f[1]), Qt::ISODate);
        line.outcome = f.value(2);
        return line;
    }
    const KindWord* kind = nullptr;
    for (const KindWord& k : kChanges)
        if (f[0] == k.word)
            kind = &k;
    // A line cut short in writing ends here when fields are missing: "trashed 3 old" has three of
    // the four.
    if (!kind || f.size() < 4)
        return std::nullopt;
    line.kind = Line::Change;
    bool ok = false;
    line.number = f[1].toLongLong(&ok);
    const std::optional<EntryState> state = EntryState::fromText(f[3]);
    if (!ok || !state)
        return std::nullopt;
    line.change.kind = kind->kind;
    line.change.path = absoluteBelow(unword(f[2]), root);
    line.change.state = *state;
    if (f.size() >= 8) {
        const QByteArray& where = f[4];
        // "none" and words not known here both become Nowhere.
        line.change.kept.where = where == "trash"      ? KeptPlace::Trash
                                 : where == "versions" ? KeptPlace::Versions
                                                       : KeptPlace::Nowhere;
        line.change.kept.folder = unword(f[5]);
        line.change.kept.name = unword(f[6]);
        const std::optional<EntryState> kept = EntryState::fromText(f[7]);
        if (!kept)
            return std::nullopt;
        line.change.keptState = *kept;
    }
    return line;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/ChangeLog.h"
#include "journal/RunHeader.h"

#include <QByteArray>
#include <optional>

// The text of a run's journal, one line per record, each field a word:
// paths percent-encoded as a trash's records have them, paths in the tree
// relative to its root ("." for the root itself).
//
//   ordovin-journal 1
//   run 7
//   started 2026-03-01T02:00:05.123+01:00
//   program ordovin-sync
//   kind sync                      sync, copy, trash or undo
//   profile Fotos
//   left /home/anna/Fotos
//   right /media/anna/Sicherung/Fotos
//   side right                     the side it changes
//   root 2049 131073               that root's device and inode
//   undoes 5                       an undo only: the run it undoes
//   changes
//   made 1 2024/a.jpg f,1200,1700000000.000000000,2049,140,644
//   replaced 2 b.txt <state> trash /media/anna/.Trash-1000 b.txt <state of the old one>
//   trashed 3 old <state> trash /media/anna/.Trash-1000 old.2 -
//   not 3                          the change numbered 3 was not made
//   end 2026-03-01T02:00:09+01:00 done
//
// A state is EntryState::text(); a change is written right before it is
// made, so a killed run's journal ends without an end line and may name a
// change that never came.
namespace JournalText {

constexpr char Magic[] = "ordovin-journal 1";

QByteArray header(const RunHeader& header);
// One header line read into header: false for one it does not know.
bool readHeaderLine(const QByteArray& line, RunHeader* header);

QByteArray change(qint64 number, const EntryChange& change, const QByteArray& root);
QByteArray notMade(qint64 number);
QByteArray end(const QDateTime& when, const QByteArray& outcome);

// A change line read back, its path made absolute below root.
struct Line {
    enum Kind : quint8 { Change, NotMade, End, Other };
    Kind kind = Other;
    qint64 number = 0;
    EntryChange change;
    QDateTime ended;
    QByteArray outcome;
};
std::optional<Line> read(const QByteArray& line, const QByteArray& root);

QByteArray word(const QByteArray& bytes);
QByteArray unword(const QByteArray& word);

} // namespace JournalText

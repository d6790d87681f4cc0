// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The strings of many entries in a few heap blocks (names, paths, texts).
// The parts are ordinary implicitly shared strings, each followed by a zero,
// and a change to any copies it first (or, once it is the block's last user,
// writes where the dead ones were); but a large scan makes, and emptying the
// catalogue frees, a few blocks per thousand entries instead of a few per
// entry, which was most of what building an entry cost.

// length units of block from offset on, as a string sharing block's storage.
QByteArray sliceOfBlock(QByteArray& block, qsizetype offset, qsizetype length);
QString sliceOfBlock(QString& block, qsizetype offset, qsizetype length);

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Two strings of one entry in one heap block. The parts are ordinary
// implicitly shared strings, each ending in a zero, and a change to either
// copies it first; but a large scan makes, and emptying the catalogue frees,
// half as many blocks, which is most of what building an entry costs.

// The last length bytes of whole as a string that shares whole's block (the
// name at the end of a full path).
QByteArray TailSharingBlock(QByteArray& whole, qsizetype length);

// first and second copied into one block, as "first\0second\0".
void TextsInOneBlock(QStringView first, QStringView second, QString& firstOut, QString& secondOut);

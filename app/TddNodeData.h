#pragma once

#include "catalogue/DirDatItem.h"

#include <QByteArray>
#include <QString>

// What one tree row carries: a copy of its catalogue entry, taken at the
// scan, so painting only reads texts formatted once. The partner row is the
// same row pair seen from the other side. Paths are not held but built from
// the row's place in the tree (RowPairTree::allPath): a path per row was a
// third of the memory of a large tree.
struct TddNodeData {
    TddItemTyp ndItemTyp = TVerzeichnis;
    qint32 ndImageIdx = 0;
    QByteArray ndDatName;
    qint64 ndZeitUtc = 0; // last write, seconds since 1970, UTC: compared on one clock
    QString ndDatForm;
    qint64 ndGroesse = 0;
    QString ndSizeForm;
    bool ndChecked = false;
    bool ndLoaded = false;
    TddFarbcode ndFarbcode = TGruen;

    bool isFolder() const { return ndItemTyp == TVerzeichnis; }
    // A real file: counted by the selection counters.
    bool isCounted() const { return ndItemTyp == TDatei && ndFarbcode != TGrau; }
};

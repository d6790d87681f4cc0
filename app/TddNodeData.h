#pragma once

#include "catalogue/DirDatItem.h"

#include <QByteArray>
#include <QString>

// What one tree row carries: a copy of its catalogue entry, taken at the
// scan, so painting only reads texts formatted once. The partner row is the
// same row pair seen from the other side.
struct TddNodeData {
    TddItemTyp ndItemTyp = TVerzeichnis;
    qint32 ndImageIdx = 0;
    QByteArray ndDatName;
    double ndDatum = 0;
    QString ndDatForm;
    qint64 ndGroesse = 0;
    QString ndSizeForm;
    QByteArray ndAllPath;
    QByteArray ndRelPath;
    bool ndChecked = false;
    bool ndLoaded = false;
    TddFarbcode ndFarbcode = TGruen;

    bool isFolder() const { return ndItemTyp == TVerzeichnis; }
    // A real file: counted by the selection counters.
    bool isCounted() const { return ndItemTyp == TDatei && ndFarbcode != TGrau; }
    // The folder's own full path with a trailing separator; empty for a
    // placeholder, which has nothing to scan.
    QByteArray folderPath() const;
};

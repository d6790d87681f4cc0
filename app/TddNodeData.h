#pragma once

#include "catalogue/DirDatItem.h"

#include <QByteArray>
#include <QString>

// What one tree row carries: a copy of its catalogue entry, taken at the
// scan, so painting only reads texts formatted once. The partner row is the
// same row pair seen from the other side. A file's full path is not held but
// built from its folder and name: a path per file row was a third of the
// memory of a large tree.
struct TddNodeData {
    TddItemTyp ndItemTyp = TVerzeichnis;
    qint32 ndImageIdx = 0;
    QByteArray ndDatName;
    double ndDatum = 0;
    QString ndDatForm;
    qint64 ndGroesse = 0;
    QString ndSizeForm;
    QByteArray ndDirPath; // the directory the entry was listed in, shared by its folder's rows
    QByteArray ndRelPath;
    bool ndChecked = false;
    bool ndLoaded = false;
    TddFarbcode ndFarbcode = TGruen;

    bool isFolder() const { return ndItemTyp == TVerzeichnis; }
    // A real file: counted by the selection counters.
    bool isCounted() const { return ndItemTyp == TDatei && ndFarbcode != TGrau; }
    // As the catalogue's full path: a file's path; for a folder the directory
    // that contains it. Empty for a placeholder.
    QByteArray ndAllPath() const;
    // The folder's own full path with a trailing separator; empty for a
    // placeholder, which has nothing to scan.
    QByteArray folderPath() const;
};

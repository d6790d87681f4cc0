#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Kind of a catalogue entry.
enum TddItemTyp : qint32 {
    TVerzeichnis = 0, // folder
    TDatei = 1,       // file
    THidden = 2,      // file equal to its counterpart: gets no tree row
};

// Comparison colour of a file; 0 until the comparison sets it.
enum TddFarbcode : qint32 {
    TGruen = 0, // newer than its counterpart
    TRot = 1,   // older than its counterpart
    TBlau = 2,  // present on this side only
    TGrau = 3,  // placeholder for an entry missing on this side
};

// Row icons the catalogue hands to the trees.
enum TddImageIdx : qint32 {
    ImgFolder = 0,
    ImgFile = 2, // as scanned, and newer than its counterpart
    ImgOlder = 3,
    ImgOrphan = 4,
    ImgPlaceholder = 5,
};

// One entry of one directory level. Names and paths are the bytes the file
// system gave (UTF-8 as a rule, but not checked), so that every file stays
// reachable; turn them into text only for display and for the filter.
struct TddItem {
    TddItemTyp ddItemTyp = TVerzeichnis;
    qint32 ddImageIdx = 0;
    QByteArray ddDatName; // bare name; empty for a placeholder
    // Last write, seconds since 1970, UTC, as listed: compared on one clock,
    // so a change of daylight-saving time between two files shifts nothing.
    qint64 ddZeitUtc = 0;
    QString ddDatForm;    // local time, "dd.mm.yyyy hh:mm"
    qint64 ddGroesse = 0; // bytes; 0 for a folder
    QString ddSizeForm;   // with thousands separators; "0" for a folder
    QByteArray ddAllPath; // file: full path; folder: the scanned directory
    QByteArray ddRelPath; // the scanned directory below the root of its side
    bool ddChecked = false;
    TddFarbcode ddFarbcode = TGruen;
};

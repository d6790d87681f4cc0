// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"
#include "catalogue/Side.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// What a run's journal says of the run before its changes: which run of
// which pair, when, by which program, what kind of run, and the one tree it
// changes (the side, its root as the run found it).
struct RunHeader {
    enum Kind : quint8 {
        Sync,  // ordovin-sync: the copies, and what a mirror moves to the trash
        Copy,  // the window's "kopieren"
        Trash, // the window's "Löschen" or "Ordner löschen"
        Undo,  // an undo of run undoes
    };
    qint64 number = 0; // in its pair's folder, set when the journal is made
    QDateTime started;
    QString program;
    Kind kind = Sync;
    QString profile; // empty for two folders given on the command line
    QByteArray left; // the pair's roots, without a trailing separator
    QByteArray right;
    Side side = Side::Right; // the side it changes
    std::optional<FolderIdentity> root;
    qint64 undoes = 0;

    const QByteArray& changedRoot() const { return side == Side::Left ? left : right; }
    // A root as the journals keep it: no trailing separator but for "/".
    static QByteArray normalRoot(QByteArray root);
    static const char* kindName(Kind kind);
    static std::optional<Kind> kindOf(const QByteArray& name);
};

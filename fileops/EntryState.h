// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

// What an entry is on the disk, enough to know it again later: its kind,
// where it lives (device and inode; 0 where not known), its size, its
// modification time to the nanosecond, its permission bits, and for a link
// the text it holds. A rename keeps all of it, an edit moves the time or
// the size, a replacement the inode.
struct EntryState {
    enum Kind : quint8 { None, File, Folder, Link, Other };
    Kind kind = None;
    quint64 dev = 0;
    quint64 ino = 0;
    qint64 size = 0;
    qint64 mtimeSec = 0;
    qint32 mtimeNsec = 0;
    quint32 mode = 0; // the permission bits
    QByteArray linkText;

    bool exists() const { return kind != None; }
    // The same entry as the one this was taken of, unchanged in itself: of
    // its kind, identity (where both know it), time, and size or link text.
    bool sameAs(const EntryState& now) const;

    // One word of the journal ("-" for none), and back.
    QByteArray text() const;
    static std::optional<EntryState> fromText(const QByteArray& text);

#ifndef Q_OS_WIN
    static EntryState of(const struct stat& st);
    // The entry name of the folder dirFd itself (a link as a link, with its
    // text); kind None with errno set when there is none or it cannot be
    // looked at.
    static EntryState at(int dirFd, const QByteArray& name);
#endif
};

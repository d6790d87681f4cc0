// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#ifndef Q_OS_WIN

// Where the journals of the runs live: one folder per pair of roots in
// "Ordovin/runs" of the user's state folder (StateFolder::path),
// never in a tree a run changes. Every folder there is the user's alone
// (0700) and reached without following a link; every journal is 0600. A
// state folder in another user's home (root run with that user's HOME, as
// sudo -E leaves it) is not used: the effective user's own home is.
namespace JournalFolder {

// The folder of all pairs; empty when the system names no home.
QByteArray path();
// The name of the pair's folder: the same for the window and the sync,
// whatever the profile is called.
QByteArray pairName(const QByteArray& left, const QByteArray& right);
// Opens the pair's folder, made (with the folders above it) where missing
// when make is set: a descriptor, or -1 with why set.
int openPair(const QByteArray& pair, bool make, QString* why);
// The names of all pairs' folders.
QList<QByteArray> pairs();

// The journal of run number in its pair's folder.
QByteArray fileName(qint64 number);
// The run numbers of the journals in the open folder pairFd, lowest first.
QList<qint64> numbers(int pairFd);
// Opens a journal for reading: a regular file of the user's, not a link.
// -1 with errno set.
int openJournal(int pairFd, qint64 number);

} // namespace JournalFolder

#endif

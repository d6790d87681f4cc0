// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"
#include "fs/FileSystem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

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
// when make is set.
Result<std::unique_ptr<FolderHandle>> openPair(const QByteArray& pair, bool make,
                                               FileSystem& fs = FileSystem::local());
// The names of all pairs' folders.
QList<QByteArray> pairs();

// The journal of run number in its pair's folder.
QByteArray fileName(qint64 number);
// The run numbers of the journals in the open pair folder, lowest first.
QList<qint64> numbers(const FolderHandle& pair);
// Opens a journal for reading: a regular file of the user's, not a link.
Result<std::unique_ptr<FileHandle>> openJournal(FolderHandle& pair, qint64 number);

} // namespace JournalFolder

#endif

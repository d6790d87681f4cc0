// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/ConflictMemory.h"

#include <QCryptographicHash>

#ifdef Q_OS_WIN
#include <QDateTime>
#include <QFileInfo>
#else
#include "fs/FileSystem.h"
#endif

namespace {

// Knows a conflict again by a hash over path, size and last-write time of the source and then the
// target. knownAgain looks this mark up among those given at construction and adds it to the set
// of this run.
bool addFile(QCryptographicHash& hash, const QByteArray& path) {
#ifdef Q_OS_WIN
    const QFileInfo info(QFile::decodeName(path));
    if (!info.exists())
        return false;
    // This time is already in milliseconds, so the third value stays 0.
    const qint64 values[] = {info.size(), info.lastModified().toMSecsSinceEpoch(), 0};
#else
    const Result<EntryStatus> st = FileSystem::local().statusOf(path);
    if (!st)
        return false;
    const qint64 values[] = {st->size, st->modified.seconds, qint64(st->modified.nanoseconds)};
#endif
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(values), sizeof values));
    return true;
}

} // namespace

bool ConflictMemory::knownAgain(const QByteArray& source, const QByteArray& target) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray& path : {source, target}) {
        hash.addData(path);
        hash.addData(QByteArrayView("", 1));
        // Leaves before m_met is touched: a conflict with an unreadable file gets no mark in this
        // run.
        if (!addFile(hash, path))
            return false;
    }
    // Half of the 32 digest bytes are kept, which gives a mark of 32 hex digits.
    const QByteArray mark = hash.result().left(16).toHex();
    m_met.insert(mark);
    return m_reported.contains(mark);
}

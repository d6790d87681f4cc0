// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/Spool.h"

#include <QDataStream>
#include <QDir>

// Keeps records in order across two stores: a temporary file first, then memory from the first
// failure on. append opens the file on first use through openFile, which does not try again once
// it has failed. forEach reads the file, then the memory.
bool Spool::openFile() {
    if (m_file)
        return true;
    if (m_fileFailed)
        return false;
    auto file =
        std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/ordovin-sync-XXXXXX"));
    if (!file->open()) {
        m_fileFailed = true;
        return false;
    }
    m_file = std::move(file);
    return true;
}

void Spool::append(const QByteArray& record) {
    ++m_count;
    if (!m_fileFailed && openFile()) {
        QDataStream out(m_file.get());
        out << record;
        if (out.status() == QDataStream::Ok)
            return;
        // A full disk: what the file holds is read back, the rest is kept here.
        m_fileFailed = true;
    }
    m_memory.append(record);
}

void Spool::forEach(const std::function<bool(const QByteArray&)>& each) {
    if (m_file) {
        m_file->flush();
        m_file->seek(0);
        QDataStream in(m_file.get());
        QByteArray record;
        while (!in.atEnd()) {
            in >> record;
            // A record cut short by a failed write ends the file's part; append kept it whole in
            // memory.
            if (in.status() != QDataStream::Ok)
                break;
            if (!each(record))
                return;
        }
        m_file->seek(m_file->size());
    }
    for (const QByteArray& record : std::as_const(m_memory))
        if (!each(record))
            return;
}

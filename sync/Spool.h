// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fs/FileSystem.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <functional>
#include <memory>

// Records a run keeps for its end (what a mirror trashes after the copies,
// the lists of a JSON document after its files), held in a temporary file
// rather than in memory: a run over millions of files may collect hundreds
// of thousands. Where no temporary file can be had, or once writing it
// failed (a full disk), the records stay in memory: none is lost. A file
// that cannot be read back is a failure the run must tell (failure()).
class Spool {
public:
    // Its file goes on fs's temporary folder (ScratchFile).
    explicit Spool(FileSystem& fs = FileSystem::local());
    ~Spool();
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    void append(const QByteArray& record);
    qint64 count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // Hands every record to each, in the order appended; each may stop the
    // reading by returning false. False when the file could not be read
    // back: the records from the first one not read on were not handed.
    bool forEach(const std::function<bool(const QByteArray&)>& each);
    // Writes what waits in memory to the file, so that failure() tells
    // whether the file took it.
    void flush();

    // What went wrong with the file, in a sentence: writing it (nothing was
    // lost) or reading it back; empty while nothing did.
    QString failure() const { return m_failure; }
    bool readFailed() const { return m_readFailed; }

private:
    bool openFile();
    // Writes what waits in the buffer; on failure it goes to memory.
    void writeBuffer();
    void failed(bool reading, const QString& reason);

    FileSystem& m_fs;
    std::unique_ptr<FileHandle> m_file;
    bool m_fileFailed = false; // no more writes to the file
    QByteArray m_buffer;       // framed records not written yet
    QByteArrayList m_buffered; // the same records, should the write fail
    qint64 m_fileRecords = 0;  // written whole
    qint64 m_fileBytes = 0;
    QByteArrayList m_memory; // after the file's records
    qint64 m_count = 0;
    QString m_failure;
    bool m_readFailed = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QTemporaryFile>
#include <functional>
#include <memory>

// Records a run keeps for its end (what a mirror trashes after the copies,
// the lists of a JSON document after its files), held in a temporary file
// rather than in memory: a run over millions of files may collect hundreds
// of thousands. Where no temporary file can be had they stay in memory.
class Spool {
public:
    Spool() = default;
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    void append(const QByteArray& record);
    qint64 count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // Hands every record to each, in the order appended; each may stop the
    // reading by returning false.
    void forEach(const std::function<bool(const QByteArray&)>& each);

private:
    bool openFile();

    std::unique_ptr<QTemporaryFile> m_file;
    bool m_fileFailed = false;
    QByteArrayList m_memory; // where no file could be had
    qint64 m_count = 0;
};

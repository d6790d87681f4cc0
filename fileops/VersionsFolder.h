// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <mutex>

#ifndef Q_OS_WIN

// The folder of one run that keeps the versions its copies replace: made
// new by the run for its owner alone (never one that is there already, which
// another user may have made to read them, nor through a link), once, when
// the first version is kept. A second run in the same second gets its own,
// with "_2", "_3" ... after the name.
class VersionsFolder {
public:
    // path: the folder wanted; what lies above it is made where missing.
    explicit VersionsFolder(QByteArray path) : m_path(std::move(path)) {}
    ~VersionsFolder();
    VersionsFolder(const VersionsFolder&) = delete;
    VersionsFolder& operator=(const VersionsFolder&) = delete;

    // The folder, made at the first call: a descriptor it keeps, or -1 with
    // errno set. Several threads may ask at once.
    int open();
    // Where it was made; empty before.
    QByteArray path() const;

private:
    QByteArray m_path;
    QByteArray m_made;
    int m_fd = -1;
    int m_error = 0;
    mutable std::mutex m_lock;
};

#endif

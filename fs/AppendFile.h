// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"
#include "fs/EntryStatus.h"

#include <QByteArray>

// A file of the program's own that only grows, such as a log several runs
// write into at the same time: every write lands at its end, whoever else
// writes.
class AppendFile {
public:
    AppendFile() = default;
    AppendFile(AppendFile&& other) noexcept;
    AppendFile& operator=(AppendFile&& other) noexcept;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile();

    // Opens path, made readable by its owner alone where missing. Its last
    // name is not followed: a link is opened as itself (ELOOP where the
    // system cannot, else its status tells), and a FIFO or a device is never
    // waited for (ENXIO for a FIFO without a reader).
    static Result<AppendFile> open(const QByteArray& path);

    bool isOpen() const { return m_fd >= 0; }
    // What was opened: the caller decides whether it is a file to write to.
    Result<EntryStatus> status() const;
    // All of data at the end, in as few writes as the system allows.
    Result<void> append(const char* data, qint64 length);

private:
    explicit AppendFile(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

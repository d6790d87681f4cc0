// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <functional>
#include <sys/stat.h>
#include <vector>

#ifndef Q_OS_WIN

// The bytes of one open file copied into another: by the kernel where it
// can, else read and written, and only the parts that hold data, so that
// holes stay holes. The copy ends at the size the source had when it was
// opened: a log that grows faster than it is copied would otherwise keep it
// going without end; a source that changes meanwhile is caught afterwards.
class FileContent {
public:
    // Called now and then with the bytes of the current file copied so far.
    using Tick = std::function<void(qint64 bytesOfFile)>;

    explicit FileContent(Tick tick = {});

    // Copies the content of in (as st describes it) into the empty out.
    // Returns 0 or an errno value; readFailed tells when reading failed.
    int copy(int in, int out, const struct stat& st, bool* readFailed);

private:
    int copyRange(int in, int out, off_t from, off_t to, qint64& done, bool* readFailed);
    int copyByBuffer(int in, int out, off_t from, off_t to, qint64& done, bool* readFailed);

    Tick m_tick;
    std::vector<char> m_buffer;
};

#endif

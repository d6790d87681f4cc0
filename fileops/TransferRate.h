// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <deque>

// The speed of a running copy over its last few seconds, and the time it
// will still take at that speed: a copy that slows down (a slow medium, a
// full cache) says so soon, one that is steady shows a steady figure. The
// amount is bytes, or files for a copy of small files.
class TransferRate {
public:
    // How far the copy has come (bytes) at a time since its start (ms).
    void add(qint64 ms, qint64 bytesDone);
    // Bytes per second; 0 while too little time has passed to tell.
    double bytesPerSecond() const;
    // The time for bytesLeft at that speed; -1 while it cannot be told.
    qint64 msLeft(qint64 bytesLeft) const;

    // The span the speed is taken over, and the least that tells one.
    static constexpr qint64 SpanMs = 5000;
    static constexpr qint64 LeastSpanMs = 500;

private:
    struct Sample {
        qint64 ms;
        qint64 bytes;
    };
    std::deque<Sample> m_samples;
};

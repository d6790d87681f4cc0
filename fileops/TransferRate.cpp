// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/TransferRate.h"

#include <cmath>

// Times must not run backwards between calls. With a sample each second, the one at 6000 drops 0
// and leaves 1000 in front.
void TransferRate::add(qint64 ms, qint64 bytesDone) {
    m_samples.push_back({ms, bytesDone});
    // Keep the last sample older than the span: the speed spans it whole.
    while (m_samples.size() > 2 && m_samples[1].ms <= ms - SpanMs)
        m_samples.pop_front();
}

double TransferRate::bytesPerSecond() const {
    if (m_samples.size() < 2)
        return 0;
    const Sample& first = m_samples.front();
    const Sample& last = m_samples.back();
    const qint64 span = last.ms - first.ms;
    if (span < LeastSpanMs)
        return 0;
    // An amount that went back counts as no progress, so msLeft answers -1.
    return double(qMax<qint64>(0, last.bytes - first.bytes)) * 1000 / double(span);
}

qint64 TransferRate::msLeft(qint64 bytesLeft) const {
    const double rate = bytesPerSecond();
    if (rate <= 0)
        return -1;
    // Rounded up, so a small rest is not told as 0: 1 byte at 3000 per second gives 1 ms.
    return qint64(std::ceil(double(qMax<qint64>(0, bytesLeft)) * 1000 / rate));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <limits>
#include <vector>

// Turns file times (seconds since 1970, UTC) into the text of their local
// time, "dd.mm.yyyy hh:mm". Built for one scan: it caches the text per minute, and the UTC offset
// per day across the scans of a thread, since asking the C library per
// file costs more than the listing. It may be made on one thread and used
// on another, but by one thread at a time.
class LocalTimeConverter {
public:
    LocalTimeConverter();
    void convert(qint64 utcSeconds, QString& text);
    // The same; the text stays valid until the next call.
    QStringView convert(qint64 utcSeconds);

    // UTC day -> offset or ClockChange, one slot per day modulo the size:
    // a folder's files cluster on few days, and a lookup costs no hashing.
    struct DayOffset {
        qint64 day = std::numeric_limits<qint64>::min();
        qint64 offset = 0;
    };

private:
    qint64 offsetFor(qint64 utcSeconds);
    std::vector<DayOffset>& dayOffsets();

    static constexpr qint64 ClockChange = std::numeric_limits<qint64>::min();
    QByteArray m_tz;
    std::vector<DayOffset>* m_dayOffsets = nullptr; // of the using thread, its scans share it
    qint64 m_offsetDay = std::numeric_limits<qint64>::min();
    qint64 m_dayOffset = 0;
    qint64 m_textMinute = std::numeric_limits<qint64>::min();
    static constexpr qsizetype TextLength = 16;
    char16_t m_buffer[TextLength];
    QString m_text; // of m_buffer, made when asked for
};

// The text of one time now and then (a row being painted), by a converter
// kept per thread and made again when TZ changes.
QString localTimeText(qint64 utcSeconds);

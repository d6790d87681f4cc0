// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/LocalTimeConverter.h"

#include <QByteArray>
#include <algorithm>
#include <ctime>
#include <optional>

namespace {

qint64 floorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// UTC offset in seconds of local time at t.
qint64 utcOffsetAt(qint64 t) {
    const time_t tt = time_t(t);
    struct tm lt;
#ifdef Q_OS_WIN
    if (localtime_s(&lt, &tt) != 0)
        return 0;
    return qint64(_mkgmtime(&lt)) - t;
#else
    if (!localtime_r(&tt, &lt))
        return 0;
    return qint64(lt.tm_gmtoff);
#endif
}

// Civil date of a day count since 1970-01-01 (H. Hinnant's algorithm).
void civilFromDays(qint64 z, qint64& y, unsigned& m, unsigned& d) {
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = qint64(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

void put2(char16_t* p, unsigned v) {
    p[0] = char16_t(u'0' + v / 10);
    p[1] = char16_t(u'0' + v % 10);
}

constexpr qint64 SecsPerDay = 86400;

} // namespace

namespace {

// The day offsets outlive one scan: a search reads thousands of small
// folders, and each would otherwise ask the C library for the same days
// again. They are kept per thread and dropped when TZ changes.
struct DayOffsetCache {
    std::vector<LocalTimeConverter::DayOffset> table;
    QByteArray tz;
    bool filled = false;
};

thread_local DayOffsetCache dayOffsetCache;

} // namespace

LocalTimeConverter::LocalTimeConverter() : m_tz(qgetenv("TZ")) {
#ifndef Q_OS_WIN
    tzset(); // pick up a changed TZ once per scan, not per file
#endif
}

std::vector<LocalTimeConverter::DayOffset>& LocalTimeConverter::dayOffsets() {
    // Bound at first use, on the thread that converts.
    if (!m_dayOffsets) {
        if (!dayOffsetCache.filled || dayOffsetCache.tz != m_tz) {
            dayOffsetCache.table.assign(4096, DayOffset());
            dayOffsetCache.tz = m_tz;
            dayOffsetCache.filled = true;
        }
        m_dayOffsets = &dayOffsetCache.table;
    }
    return *m_dayOffsets;
}

qint64 LocalTimeConverter::offsetFor(qint64 t) {
    // One offset per UTC day when it holds from its first to its last second;
    // a day with a clock change asks per file.
    const qint64 day = floorDiv(t, SecsPerDay);
    if (day == m_offsetDay)
        return m_dayOffset;
    std::vector<DayOffset>& table = dayOffsets();
    DayOffset& slot = table[size_t(day) % table.size()];
    if (slot.day != day) {
        const qint64 first = utcOffsetAt(day * SecsPerDay);
        const bool steady = first == utcOffsetAt(day * SecsPerDay + SecsPerDay - 1);
        slot = {day, steady ? first : ClockChange};
    }
    if (slot.offset == ClockChange)
        return utcOffsetAt(t);
    m_offsetDay = day;
    m_dayOffset = slot.offset;
    return m_dayOffset;
}

QStringView LocalTimeConverter::convert(qint64 utcSeconds) {
    const qint64 local = utcSeconds + offsetFor(utcSeconds);

    const qint64 minute = floorDiv(local, 60);
    if (minute != m_textMinute) {
        const qint64 days = floorDiv(local, SecsPerDay);
        const unsigned secOfDay = unsigned(local - days * SecsPerDay);
        qint64 y;
        unsigned mo, d;
        civilFromDays(days, y, mo, d);
        // dd.mm.yyyy hh:mm
        char16_t* buf = m_buffer;
        put2(buf, d);
        buf[2] = u'.';
        put2(buf + 3, mo);
        buf[5] = u'.';
        const unsigned yy = unsigned(std::clamp<qint64>(y, 0, 9999));
        put2(buf + 6, yy / 100);
        put2(buf + 8, yy % 100);
        buf[10] = u' ';
        put2(buf + 11, secOfDay / 3600);
        buf[13] = u':';
        put2(buf + 14, secOfDay / 60 % 60);
        m_textMinute = minute;
        m_text.clear();
    }
    return QStringView(m_buffer, TextLength);
}

void LocalTimeConverter::convert(qint64 utcSeconds, QString& text) {
    const QStringView view = convert(utcSeconds);
    if (m_text.isEmpty())
        m_text = view.toString(); // shared by the files of one minute
    text = m_text;
}

QString localTimeText(qint64 utcSeconds) {
    thread_local std::optional<LocalTimeConverter> converter;
    thread_local QByteArray tz;
    QByteArray now = qgetenv("TZ");
    if (!converter || now != tz) {
        tz = std::move(now);
        converter.emplace();
    }
    return converter->convert(utcSeconds).toString();
}

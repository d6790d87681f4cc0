// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ReadableAmounts.h"

#include "base/Placeholders.h"

#include <QCoreApplication>
#include <QLocale>

// Turns byte counts and milliseconds into short texts, choosing the unit by thresholds that take
// rounding into account. The two functions share no state.
QString readableSize(qint64 bytes) {
    if (bytes < 1000) {
        // A negative count reads as 0; anything below 1000 fits an int.
        const int n = int(qMax<qint64>(0, bytes));
        return n == 1 ? QCoreApplication::translate("ovnmainfrm", "%n Byte", "rs_byte", n)
                      : QCoreApplication::translate("ovnmainfrm", "%n Bytes", "rs_bytes", n);
    }
    static const char* const units[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    double value = double(bytes);
    int unit = -1;
    // 999,95 kB would read "1000,0 kB": the next unit says it better.
    while (value >= 999.95 && unit < 5) {
        value /= 1000;
        ++unit;
    }
    // At least 1000 bytes arrive here, so the loop ran and unit is 0 or more: 1500 gives 1.5 and
    // "kB".
    return QLocale().toString(value, 'f', 1) + u' ' + QLatin1String(units[unit]);
}

QString readableDuration(qint64 ms) {
    const QLocale locale;
    // The tenth in the same locale as every other number of the line.
    if (ms < 100)
        return fillPlaceholders(
            QCoreApplication::translate("ovnmainfrm", "unter %s s", "rs_unter_zehntel"),
            {locale.toString(0.1, 'f', 1)});
    if (ms < 9950)
        return locale.toString(double(ms) / 1000, 'f', 1) + QStringLiteral(" s");
    // Rounding comes before the split, so 59600 ms become 60 s and read "1 min 0 s", not "60 s".
    const qint64 s = (ms + 500) / 1000;
    if (s < 60)
        return locale.toString(s) + QStringLiteral(" s");
    if (s < 3600)
        return locale.toString(s / 60) + QStringLiteral(" min ") + locale.toString(s % 60) +
               QStringLiteral(" s");
    // Leftover seconds are dropped: 3725 s give "1 h 2 min".
    return locale.toString(s / 3600) + QStringLiteral(" h ") + locale.toString(s % 3600 / 60) +
           QStringLiteral(" min");
}

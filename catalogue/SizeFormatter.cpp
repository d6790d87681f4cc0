// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SizeFormatter.h"

#include <QLocale>

QString formatSize(qint64 bytes) {
    return SizeFormatter().format(bytes);
}

SizeFormatter::SizeFormatter() {
    const QLocale locale;
    // Left empty when the locale omits separators, so text() runs the digits together.
    if (!(locale.numberOptions() & QLocale::OmitGroupSeparator))
        m_separator = locale.groupSeparator();
}

QStringView SizeFormatter::text(qint64 bytes) {
    // Digits from the right, a separator before every further group of three.
    char16_t* buf = m_buffer;
    // Filled from the end. The longest text takes 44 units: 19 digits, six separators of at most 4
    // units and a sign.
    qsizetype pos = 128;
    const bool negative = bytes < 0;
    // Negated as unsigned, since the smallest qint64 has no positive counterpart.
    quint64 v = negative ? 0 - quint64(bytes) : quint64(bytes);
    const qsizetype sepLen = qMin<qsizetype>(m_separator.size(), 4);
    int digits = 0;
    // Runs once even for 0, which gives "0". For 1234567 separators go in after three and six
    // digits, before the 4 and the 1.
    do {
        if (digits > 0 && digits % 3 == 0) {
            pos -= sepLen;
            for (qsizetype k = 0; k < sepLen; ++k)
                buf[pos + k] = m_separator.at(k).unicode();
        }
        buf[--pos] = char16_t(u'0' + v % 10);
        v /= 10;
        ++digits;
    } while (v != 0);
    if (negative)
        buf[--pos] = u'-';
    return QStringView(buf + pos, 128 - pos);
}

QString SizeFormatter::format(qint64 bytes) {
    if (bytes == m_lastValue)
        return m_lastText;
    m_lastValue = bytes;
    m_lastText = text(bytes).toString();
    return m_lastText;
}

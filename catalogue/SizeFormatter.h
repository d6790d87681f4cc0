// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// A byte count as text with the default locale's thousands separator between
// groups of three digits: 1234567 gives "1.234.567" under German settings and
// "1,234,567" under English ones; 0 gives "0".
QString formatSize(qint64 bytes);

// The same for many numbers in a row: reads the locale once and reuses the
// text of a repeated value.
class SizeFormatter {
public:
    SizeFormatter();
    QString format(qint64 bytes);
    // The same; the text stays valid until the next call.
    QStringView text(qint64 bytes);

private:
    QString m_separator;
    char16_t m_buffer[128];
    qint64 m_lastValue = -1;
    QString m_lastText;
};

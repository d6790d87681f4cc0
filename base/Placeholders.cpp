// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Placeholders.h"

// Builds the result in one pass over format, so a "%s" inside an inserted argument stays as it is
// and is not filled again.
QString fillPlaceholders(const QString& format, const QStringList& args) {
    QString out;
    out.reserve(format.size() + 32);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'%' && i + 1 < format.size()) {
            const QChar k = format[i + 1];
            if (k == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            // Without an argument left, the placeholder is copied as written; surplus arguments
            // are dropped.
            if ((k == u's' || k == u'd') && next < args.size()) {
                out += args[next++];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

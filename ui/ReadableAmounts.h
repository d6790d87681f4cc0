// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// Amounts as a person reads them at a glance, every number in the default
// locale: "950 Bytes", "3,4 MB" (powers of 1000), "unter 0,1 s", "2,3 s",
// "12 s", "1 min 5 s", "2 h 3 min".
QString readableSize(qint64 bytes);
QString readableDuration(qint64 ms);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The files selected on one side and their bytes ("Ausgewählt: %d Dateien,
// %s Bytes").
struct SelectionCount {
    int files = 0;
    qint64 bytes = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/Profile.h"

#include <QtTest>

// Readable records in failed comparisons (found by argument-dependent lookup).
inline char* toString(const Profile& p) {
    return QTest::toString((QStringList{p.name, p.left, p.right, p.filter} + p.exclusions)
                               .join(QStringLiteral(" | ")));
}

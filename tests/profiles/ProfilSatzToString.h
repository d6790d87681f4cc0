#pragma once

#include "profiles/ProfilClass.h"

#include <QtTest>

// Readable records in failed comparisons (found by argument-dependent lookup).
inline char* toString(const TProfilSatz& p) {
    return QTest::toString(QStringList{p.profName, p.profLinks, p.profRechts, p.profFilter}.join(
        QStringLiteral(" | ")));
}

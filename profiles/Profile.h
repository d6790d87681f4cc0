// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One profile: which two folders are compared, which file names take part,
// and which files and folders are left out on both sides.
struct Profile {
    QString name;
    QString left;
    QString right;
    QString filter;
    QStringList exclusions = {}; // shell-style patterns (ExclusionPatterns), in their order

    bool operator==(const Profile&) const = default;
};

using ProfileList = QList<Profile>;

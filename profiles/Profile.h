// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// One profile: which two folders are compared and which file names take part.
struct Profile {
    QString name;
    QString left;
    QString right;
    QString filter;

    bool operator==(const Profile&) const = default;
};

using ProfileList = QList<Profile>;

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/Profile.h"

#include <QAbstractListModel>

// The names of a list of profiles, in its order, for a choice box: the
// store's own list for the profile dialog, the main window's copy of it for
// its list. The owner of the list calls beginChange and endChange around
// every change of it.
class ProfileNameModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ProfileNameModel(const ProfileList& profiles, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_profiles(profiles) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void beginChange() { beginResetModel(); }
    void endChange() { endResetModel(); }

private:
    const ProfileList& m_profiles;
};

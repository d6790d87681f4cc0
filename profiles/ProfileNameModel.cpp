// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/ProfileNameModel.h"

int ProfileNameModel::rowCount(const QModelIndex& parent) const {
    // Rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_profiles.size());
}

QVariant ProfileNameModel::data(const QModelIndex& index, int role) const {
    // A valid index has no negative row, so only the upper end is left to check.
    if (!index.isValid() || index.row() >= m_profiles.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_profiles.at(index.row()).name;
    return {};
}

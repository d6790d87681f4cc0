// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <vector>

class FolderHandle;
struct ScanSettings;

// What one folder holds that is not the user's data: at a medium's top (a
// mount point) its housekeeping, ".Trash/", ".Trash-<uid>/" and
// "lost+found/"; anywhere, the run's own files (ScanSettings::ownEntries).
// A scan leaves them out, so they are never compared, copied or moved to
// the trash.
class NonDataEntries {
public:
    // For the open folder (null: none) on device dev, at relative below its
    // side's root ("" for the root, else ending in "/").
    NonDataEntries(const FolderHandle* folder, quint64 dev, const QByteArray& relative,
                   const ScanSettings& settings);

    bool isEmpty() const { return m_own.empty() && !m_mediumTop; }
    bool excludes(const QByteArray& name, bool folder) const;

    // name is one of a medium's housekeeping folders at its top.
    static bool isHousekeeping(const QByteArray& name);

private:
    std::vector<QByteArray> m_own;
    bool m_mediumTop = false;
};

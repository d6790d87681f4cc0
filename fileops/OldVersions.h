// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/ChangeLog.h"
#include "fileops/CopyPlan.h"
#include "fileops/OperationFailure.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <sys/types.h>

#ifndef Q_OS_WIN

class VersionsFolder;
class XdgTrash;

// Keeps the version of a file that a copy is about to replace, so that
// nothing replaced is lost: in the trash of its medium, with the record a
// file manager restores it from, or below a folder of the run's own. The
// old file keeps its place until the copy takes it: it gets a second name
// there (or, where the file system has no hard links, a flushed copy, named
// once complete).
class OldVersions {
public:
    // folder: the run's folder of versions, shared by the copies of a run
    // (for VersionRules::Folder).
    OldVersions(VersionRules rules, VersionsFolder* folder);
    ~OldVersions();
    OldVersions(const OldVersions&) = delete;
    OldVersions& operator=(const OldVersions&) = delete;

    // Keeps the file name of the folder dirFd, whose absolute path is folder
    // and whose path below the target root is relative. Returns an empty
    // text, or why the file must not be replaced, with its code and the
    // system's error behind it (0 when there is none). kept, when given,
    // is set to where the version went.
    QString keep(int dirFd, const QByteArray& folder, const QByteArray& relative,
                 const QByteArray& name, FailureCode* code, int* error, KeptPlace* kept = nullptr);

private:
    QString keepInTrash(int dirFd, const QByteArray& folder, const QByteArray& relative,
                        const QByteArray& name, int* error, KeptPlace* kept);
    QString keepInFolder(int dirFd, const QByteArray& relative, const QByteArray& name, int* error,
                         KeptPlace* kept);

    VersionRules m_rules;
    std::map<dev_t, std::unique_ptr<XdgTrash>> m_trashes;
    VersionsFolder* m_folder;
};

#endif

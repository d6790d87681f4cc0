// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/FolderIdentity.h"
#include "fileops/CopyPlan.h"
#include "fileops/TrashPlan.h"
#include "session/RowData.h"

#include <QByteArray>
#include <optional>

// The items of a copy and of a move to the trash, made of what the
// comparison saw: the same for the window's plans and the unattended walk.
namespace PlanItems {

// Where a file without counterpart goes below a folder pair: the
// counterpart folder's real path (targetFolder, with a trailing separator)
// where it has one, else the folder's own name (name, as on the source
// side) below where its parent goes (parentTarget). A counterpart may
// differ in ASCII case (such names pair only where a folder ignores case),
// so its real name is used: copying Docs/new.txt must land in docs/, not
// beside it.
QByteArray targetFolder(const QByteArray& parentTarget, const QByteArray& targetFolder,
                        const QByteArray& name);
// Where entry's copy goes: onto its counterpart's real name in its folder
// (targetFolder), else under its own name where its folder goes (ownTarget).
// A file without counterpart keeps its own name, so it never lands on a
// twin's file, nor on a file of another name where case is kept apart.
QByteArray copyTarget(const RowData& entry, const RowData& partner, const QByteArray& targetFolder,
                      const QByteArray& ownTarget);
// A file's copy from source to target, with what the comparison saw
// opposite: the copy checks it on the disk.
CopyItem copyItem(QByteArray source, QByteArray target, const RowData& entry,
                  const RowData& partner);
// An entry (path absolute, without a trailing separator) to move to the
// trash as the search saw it; a folder with its identity where it was read.
TrashItem trashItem(QByteArray path, const RowData& entry,
                    const std::optional<FolderIdentity>& id = std::nullopt);

} // namespace PlanItems

// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/PlanItems.h"

#include <utility>

namespace PlanItems {

// Works out, from the rows of the comparison and without looking at the disk, where a file goes
// and what a copy or a move to the trash carries; a partner with isCounted() decides both the
// target's name and what the copy expects there.
QByteArray targetFolder(const QByteArray& parentTarget, const QByteArray& targetFolder,
                        const QByteArray& name) {
    return targetFolder.isEmpty() ? parentTarget + name + '/' : targetFolder;
}

QByteArray copyTarget(const RowData& entry, const RowData& partner, const QByteArray& targetFolder,
                      const QByteArray& ownTarget) {
    // A partner "A.txt" in "docs/" sends entry "a.txt" to "docs/A.txt".
    return partner.isCounted() ? targetFolder + partner.name : ownTarget + entry.name;
}

CopyItem copyItem(QByteArray source, QByteArray target, const RowData& entry,
                  const RowData& partner) {
    CopyItem item{std::move(source), std::move(target), CopyItem::TargetAbsent, entry.bytes};
    if (partner.isCounted()) {
        item.expect = CopyItem::TargetPresent;
        item.seen = TargetSeen{partner.bytes, partner.mtime, partner.fingerprint};
    }
    return item;
}

TrashItem trashItem(QByteArray path, const RowData& entry,
                    const std::optional<FolderIdentity>& id) {
    TrashItem item;
    item.path = std::move(path);
    item.folder = entry.isFolder();
    item.mtime = entry.mtime;
    item.fingerprint = entry.fingerprint;
    // Only a file's item carries bytes, only a folder's an identity.
    if (item.folder)
        item.id = id;
    else
        item.bytes = entry.bytes;
    return item;
}

} // namespace PlanItems

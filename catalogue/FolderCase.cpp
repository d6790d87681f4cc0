// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FolderCase.h"

#ifdef Q_OS_LINUX
#include "catalogue/NameKey.h"
#include "fs/FolderHandle.h"

#include <cerrno>
#include <sys/sysmacros.h>

namespace {

// statfs's f_type values (linux/magic.h, some of them newer than the
// headers of an older system).
constexpr qint64 MsdosMagic = 0x4d44; // vfat, msdos
constexpr qint64 ExfatMagic = 0x2011BAB0;
constexpr qint64 NtfsMagic = 0x5346544e;  // ntfs
constexpr qint64 Ntfs3Magic = 0x7366746e; // ntfs3
constexpr qint64 SmbMagic = 0x517B;
constexpr qint64 CifsMagic = 0xFF534D42;
constexpr qint64 Smb2Magic = 0xFE534D42;
constexpr qint64 Ext4Magic = 0xEF53; // ext2, ext3 and ext4
constexpr qint64 F2fsMagic = 0xF2F52010;
constexpr qint64 TmpfsMagic = 0x01021994;

// Candidates asked at most: an entry may vanish while it is asked.
constexpr int Tries = 3;

bool hasCasefoldFolders(qint64 type) {
    return type == Ext4Magic || type == F2fsMagic || type == TmpfsMagic;
}

// Kinds of file system that ignore case as a rule: only where a folder has
// no name to ask with.
bool ignoresCaseByKind(qint64 type) {
    switch (type) {
    case MsdosMagic:
    case ExfatMagic:
    case NtfsMagic:
    case Ntfs3Magic:
    case SmbMagic:
    case CifsMagic:
    case Smb2Magic:
        return true;
    default:
        return false;
    }
}

bool hasAsciiLetter(const QByteArray& name) {
    for (const char c : name)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
    return false;
}

QByteArray caseChanged(QByteArray name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return name;
}

bool sameNameKey(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k)
        if (namekey::foldByte(uchar(a[k])) != namekey::foldByte(uchar(b[k])))
            return false;
    return true;
}

// The entry at i shares its name key with a neighbour: another name that
// differs from it only in case (the catalogue order puts them side by side).
bool hasTwin(std::span<const CatalogueEntry> entries, size_t i) {
    const auto twins = [&](size_t j) {
        return entries[j].kind == entries[i].kind && entries[j].name != entries[i].name &&
               sameNameKey(entries[j].name, entries[i].name);
    };
    return (i > 0 && twins(i - 1)) || (i + 1 < entries.size() && twins(i + 1));
}

// 1 ignores case, 0 keeps it apart, -1 when the folder gave no answer.
int askFolder(const FolderHandle& folder, std::span<const CatalogueEntry> entries, bool whole) {
    int tries = 0;
    for (size_t i = 0; i < entries.size() && tries < Tries; ++i) {
        const CatalogueEntry& e = entries[i];
        if (!hasAsciiLetter(e.name))
            continue;
        // Both spellings listed: two entries.
        if (hasTwin(entries, i))
            return 0;
        ++tries;
        const QByteArray other = caseChanged(e.name);
        const Result<EntryStatus> changed = folder.statusAt(other);
        const bool found = changed.ok();
        if (!found && changed.error().code != ENOENT)
            continue;
        // Asked after the other spelling: an entry gone meanwhile tells nothing.
        const Result<EntryStatus> asListed = folder.statusAt(e.name);
        if (!asListed)
            continue;
        if (!found)
            return 0;
        if (EntryIdentity::of(*changed) == EntryIdentity::of(*asListed))
            return 1;
        // A spelling that is not in the folder was found all the same.
        if (whole)
            return 1;
    }
    return -1;
}

} // namespace

bool folderIgnoresCase(const FolderHandle* folder, quint64 dev, const RootFileSystem& root,
                       std::span<const CatalogueEntry> entries, bool whole, qint64& type,
                       qint8& deviceAnswer) {
    type = 0;
    deviceAnswer = -1;
    const bool rootsDevice = root.type != 0 && dev == root.dev;
    if (rootsDevice)
        type = root.type;
    else if (folder)
        type = folder->fileSystemType().valueOr(0);
    if (!folder)
        return ignoresCaseByKind(type);
    if (hasCasefoldFolders(type)) {
        // Per folder: the flag is set on an empty folder and inherited below.
        if (const qint8 flag = folder->caseFlag(); flag >= 0)
            return flag == 1;
    } else if (rootsDevice && root.ignoresCase >= 0) {
        deviceAnswer = root.ignoresCase;
        return root.ignoresCase == 1;
    }
    const int answer = askFolder(*folder, entries, whole);
    if (answer < 0)
        return ignoresCaseByKind(type);
    // A disk of its own keeps one rule; a share or FUSE on one (an
    // anonymous device) may answer each folder as its server's disk does.
    if (major(dev_t(dev)) != 0 && !hasCasefoldFolders(type))
        deviceAnswer = qint8(answer);
    return answer == 1;
}

#else

bool folderIgnoresCase(const FolderHandle*, quint64, const RootFileSystem&,
                       std::span<const CatalogueEntry>, bool, qint64& type, qint8& deviceAnswer) {
    type = 0;
    deviceAnswer = -1;
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

#endif

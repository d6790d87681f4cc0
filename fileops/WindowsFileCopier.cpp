// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/WindowsFileCopier.h"

#include "catalogue/Comparison.h"
#include "catalogue/FileFingerprint.h"
#include "catalogue/FolderStatus.h"
#include "fileops/CopyReason.h"
#include "fileops/WindowsRecycleBin.h"
#include "fs/LongPath.h"
#include "fs/TemporaryName.h"
#include "fs/WindowsCalls.h"

#include <QDir>
#include <optional>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

const wchar_t* wide(const QString& path) {
    return reinterpret_cast<const wchar_t*>(path.utf16());
}

// What the disk holds at a path, as one call tells it.
struct DiskState {
    bool present = false;
    DWORD attributes = 0;
    qint64 size = 0;
    FILETIME written{};
    FILETIME created{};
    DWORD error = 0; // why nothing could be told; 0 also when absent

    bool folder() const { return attributes & FILE_ATTRIBUTE_DIRECTORY; }
    bool link() const { return attributes & FILE_ATTRIBUTE_REPARSE_POINT; }
    bool readOnly() const { return attributes & FILE_ATTRIBUTE_READONLY; }
    // Seconds since 1970; FILETIME counts 100 ns steps since 1601.
    qint64 mtime() const { return writtenTicks() / 10'000'000 - 11'644'473'600LL; }
    // The same with its fraction of a second, as the comparison takes it.
    FileTime time() const { return {mtime(), qint32(writtenTicks() % 10'000'000 * 100)}; }
    qint64 writtenTicks() const {
        return (qint64(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    }
    quint32 fingerprint() const {
        return FileFingerprint((quint64(written.dwHighDateTime) << 32) | written.dwLowDateTime,
                               (quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime);
    }
    bool sameAs(const DiskState& o) const {
        return size == o.size && CompareFileTime(&written, &o.written) == 0;
    }
};

DiskState stateOf(const QString& longPath) {
    DiskState s;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(wide(longPath), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            s.error = error;
        return s;
    }
    s.present = true;
    s.attributes = data.dwFileAttributes;
    s.size = (qint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    s.written = data.ftLastWriteTime;
    s.created = data.ftCreationTime;
    return s;
}

// A junction or symbolic link, not a reparse point that only keeps the
// file elsewhere (in the cloud, deduplicated).
bool namesAnotherPlace(const QString& longPath) {
    WIN32_FIND_DATAW data;
    const HANDLE find =
        FindFirstFileExW(wide(longPath), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return true;
    FindClose(find);
    return IsReparseTagNameSurrogate(data.dwReserved0);
}

OperationFailure systemFailure(FailureCode code, const QByteArray& path, DWORD error) {
    return {path, folderErrorText(WindowsCalls::errnoOf(error)), code, int(error)};
}

QString folderOf(const QString& longPath) {
    return longPath.left(longPath.lastIndexOf(u'\\'));
}

// A name for the old version beside the target that names no file yet:
// "x.txt.alt", "x.txt.alt-2", ... (ReplaceFile would replace one).
QString oldVersionBeside(const QString& targetPath) {
    for (int n = 1;; ++n) {
        const QString candidate =
            targetPath + QStringLiteral(".alt") + (n > 1 ? u'-' + QString::number(n) : QString());
        if (!stateOf(candidate).present)
            return candidate;
    }
}

} // namespace

WindowsFileCopier::WindowsFileCopier(QByteArray targetRoot, const CopyRules& rules)
    : m_root(QDir::toNativeSeparators(QString::fromUtf8(targetRoot)).toUtf8()), m_rules(rules) {
    while (m_root.endsWith('\\') && m_root.size() > 3)
        m_root.chop(1);
}

bool WindowsFileCopier::rootPresent() const {
    const DiskState root = stateOf(LongPath(m_root));
    return root.present && root.folder();
}

bool WindowsFileCopier::copy(const CopyItem& item, OperationFailure* failure) const {
    auto refuse = [&](FailureCode code, const QByteArray& path) {
        *failure = CopyReason::failure(code, path);
        return false;
    };
    auto fail = [&](FailureCode code, const QByteArray& path, DWORD error) {
        *failure = systemFailure(code, path, error);
        return false;
    };
    const QByteArray target = QDir::toNativeSeparators(QString::fromUtf8(item.target)).toUtf8();
    const QByteArray below = m_root.endsWith('\\') ? m_root : m_root + '\\';
    if (!target.startsWith(below) || target.size() == below.size())
        return refuse(FailureCode::OutsideTarget, item.target);
    const QString source = LongPath(item.source);
    const DiskState from = stateOf(source);
    if (!from.present)
        return fail(FailureCode::Unreadable, item.source,
                    from.error ? from.error : DWORD(ERROR_FILE_NOT_FOUND));
    // CopyFileEx would follow a link to what it names.
    if (from.folder() || (from.link() && namesAnotherPlace(source)))
        return refuse(FailureCode::NotRegularFile, item.source);

    // The folders on the way, made where missing; none of them a link.
    const QList<QByteArray> parts = target.mid(below.size()).split('\\');
    QByteArray folder = m_root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        folder += '\\' + parts[i];
        const DiskState f = stateOf(LongPath(folder));
        if (f.error)
            return fail(FailureCode::WriteError, item.target, f.error);
        if (f.present && (f.link() || !f.folder()))
            return refuse(FailureCode::LinkInTarget, item.target);
        if (!f.present && !CreateDirectoryW(wide(LongPath(folder)), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return fail(FailureCode::WriteError, item.target, GetLastError());
    }

    // What the target holds now decides, not what the search saw.
    const QString targetPath = LongPath(target);
    auto allows = [&](const DiskState& t) -> std::optional<FailureCode> {
        if (!t.present)
            return item.seen && item.expect == CopyItem::TargetPresent
                       ? std::optional(FailureCode::TargetChanged)
                       : std::nullopt;
        if (t.folder() || item.expect == CopyItem::TargetAbsent)
            return FailureCode::TargetAppeared;
        // Any change since the search: an edit within the tolerances of the
        // comparison is an edit all the same.
        if (const auto& seen = item.seen;
            seen && (t.size != seen->bytes || t.mtime() != seen->mtime ||
                     (seen->fingerprint != 0 && t.fingerprint() != seen->fingerprint)))
            return FailureCode::TargetChanged;
        if (!m_rules.allowNewerFiles && compareFiles(t.time(), t.size, from.time(), from.size,
                                                     m_rules.times) == FileRelation::Newer)
            return FailureCode::TargetNewer;
        // Protected by the user; a copy of a read-only file is read-only too.
        if (!m_rules.allowReadOnlyTargets && t.readOnly() && !from.readOnly())
            return FailureCode::TargetReadOnly;
        return std::nullopt;
    };
    const DiskState before = stateOf(targetPath);
    if (before.error)
        return fail(FailureCode::WriteError, item.target, before.error);
    if (const auto why = allows(before))
        return refuse(*why, item.target);

    // The copy, beside the target under a name of Ordovin's own.
    const QByteArray name = parts.last();
    const QString temp =
        folderOf(targetPath) + u'\\' + QString::fromUtf8(TemporaryName::make(name));
    if (!CopyFileExW(wide(source), wide(temp), nullptr, nullptr, nullptr,
                     COPY_FILE_FAIL_IF_EXISTS)) {
        const DWORD error = GetLastError();
        DeleteFileW(wide(temp));
        return stateOf(source).present ? fail(FailureCode::WriteError, item.target, error)
                                       : fail(FailureCode::Unreadable, item.source, error);
    }
    struct Temporary {
        const QString& path;
        bool placed = false;
        ~Temporary() {
            if (!placed) {
                SetFileAttributesW(wide(path), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(wide(path));
            }
        }
    } temporary{temp};
    SetFileAttributesW(wide(temp), FILE_ATTRIBUTE_NORMAL);
    // On the disk before it takes the target's place, with the source's time.
    const HANDLE h = CreateFileW(wide(temp), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return fail(FailureCode::WriteError, item.target, GetLastError());
    const bool flushed = SetFileTime(h, nullptr, nullptr, &from.written) && FlushFileBuffers(h);
    const DWORD flushError = flushed ? 0 : GetLastError();
    CloseHandle(h);
    if (!flushed)
        return fail(FailureCode::WriteError, item.target, flushError);
    // A source written to while it was copied would leave a torn copy.
    if (!stateOf(source).sameAs(from))
        return refuse(FailureCode::SourceChanged, item.source);

    // The last look before the copy takes the target's place.
    const DiskState now = stateOf(targetPath);
    if (now.error)
        return fail(FailureCode::WriteError, item.target, now.error);
    if (const auto why = allows(now))
        return refuse(*why, item.target);
    if (!now.present) {
        // A file that appears meanwhile is kept.
        if (!MoveFileExW(wide(temp), wide(targetPath), MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = GetLastError();
            return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
                       ? refuse(FailureCode::TargetAppeared, item.target)
                       : fail(FailureCode::WriteError, item.target, error);
        }
    } else {
        // Nothing replaced is lost: the old version keeps its content under
        // another name while the copy takes the target's place at once, and
        // goes on to the recycle bin or the folder of versions.
        const VersionRules& versions = m_rules.versions;
        QString kept;
        if (versions.keep == VersionRules::Trash) {
            if (!WindowsRecycleBin::availableFor(targetPath))
                return refuse(FailureCode::NoTrashForOldVersion, item.target);
            kept = oldVersionBeside(targetPath);
        } else if (versions.keep == VersionRules::Folder) {
            QByteArray place =
                QDir::toNativeSeparators(QString::fromUtf8(versions.folder)).toUtf8();
            QDir().mkpath(QString::fromUtf8(place));
            for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
                place += '\\' + parts[i];
                CreateDirectoryW(wide(LongPath(place)), nullptr);
            }
            kept = LongPath(place + '\\' + name);
        }
        if (now.readOnly())
            SetFileAttributesW(wide(targetPath), now.attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
        const bool replaced =
            kept.isEmpty()
                ? MoveFileExW(wide(temp), wide(targetPath),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                : ReplaceFileW(wide(targetPath), wide(temp), wide(kept),
                               REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                               nullptr, nullptr);
        if (!replaced) {
            const DWORD error = GetLastError();
            if (now.readOnly())
                SetFileAttributesW(wide(targetPath), now.attributes);
            if (versions.keep == VersionRules::Folder)
                *failure = {
                    item.target,
                    CopyReason::oldVersionNotKept(folderErrorText(WindowsCalls::errnoOf(error))),
                    FailureCode::OldVersionNotKept, int(error)};
            else
                *failure = systemFailure(FailureCode::WriteError, item.target, error);
            return false;
        }
        // Where the recycle bin refuses after all, the old version stays
        // beside the copy, under its name ending in ".alt".
        if (versions.keep == VersionRules::Trash)
            WindowsRecycleBin::take(kept);
    }
    temporary.placed = true;
    // ReplaceFile merges in the old file's attributes; the copy keeps its own.
    SetFileAttributesW(wide(targetPath), from.attributes & ~DWORD(FILE_ATTRIBUTE_DIRECTORY));
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FileFingerprint.h"
#include "catalogue/FolderPath.h"
#include "fileops/CopyReason.h"
#include "fileops/FileOperations.h"
#include "fileops/WindowsRecycleBin.h"
#include "fs/LongPath.h"
#include "fs/TemporaryName.h"

#include <QCoreApplication>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The same checked way as on Linux, with what Windows' listing tells: no
// folder identities, but a fingerprint of the last-write and creation times,
// which a folder put in another's place does not share.
namespace {

quint64 ticksOf(const FILETIME& ft) {
    return (quint64(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// An entry as the disk holds it now.
struct Entry {
    DWORD attributes = 0;
    qint64 bytes = 0;
    qint64 mtime = 0;
    quint32 fingerprint = 0;

    bool folder() const { return attributes & FILE_ATTRIBUTE_DIRECTORY; }
    // A link or junction goes as it is, never looked into.
    bool link() const { return attributes & FILE_ATTRIBUTE_REPARSE_POINT; }
};

bool lookAt(const QByteArray& path, Entry* entry) {
    const QString longPath = LongPath(path);
    WIN32_FILE_ATTRIBUTE_DATA now;
    if (!GetFileAttributesExW(reinterpret_cast<const wchar_t*>(longPath.utf16()),
                              GetFileExInfoStandard, &now))
        return false;
    entry->attributes = now.dwFileAttributes;
    entry->bytes = (qint64(now.nFileSizeHigh) << 32) | now.nFileSizeLow;
    entry->mtime = qint64(ticksOf(now.ftLastWriteTime) / 10'000'000) - 11'644'473'600LL;
    entry->fingerprint = FileFingerprint(ticksOf(now.ftLastWriteTime), ticksOf(now.ftCreationTime));
    return true;
}

// Still what the search saw: the kind, the time (an entry made or removed
// in a folder moves it), a file's size, and the fingerprint where known.
bool asSeen(const TrashItem& item, const Entry& now) {
    if (now.folder() != item.folder || now.mtime != item.mtime)
        return false;
    if (!item.folder && now.bytes != item.bytes)
        return false;
    return item.fingerprint == 0 || now.fingerprint == item.fingerprint;
}

// The names in folder (never "." and "..", nor temporaries of killed
// copies); false when it cannot be listed whole.
bool listNames(const QByteArray& folder, std::vector<QByteArray>& names) {
    const QString pattern = LongPath(withSeparator(folder) + '*');
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileExW(reinterpret_cast<const wchar_t*>(pattern.utf16()),
                                         FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        const QByteArray name = QString::fromWCharArray(data.cFileName).toUtf8();
        if (name == "." || name == ".." ||
            TemporaryName::matches(name.constData(), size_t(name.size())))
            continue;
        names.push_back(name);
    } while (FindNextFileW(find, &data));
    const bool whole = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(find);
    return whole;
}

const TrashItem* seenAs(const TrashItem& folder, const QByteArray& name) {
    for (const TrashItem& in : folder.inside)
        if (in.path == name)
            return &in;
    return nullptr;
}

// Moves the items of one plan, each looked at again right before: a folder
// whose content the search saw goes whole only while all of it is as seen,
// else what is unchanged goes, and the rest stays and is reported.
class CheckedMove {
public:
    explicit CheckedMove(OperationFailures& failures)
        : m_failures(failures), m_noTrash(QCoreApplication::translate(
                                    "shelltrash", "kein Papierkorb für diesen Ort", "no_trash")) {}

    void move(const QByteArray& path, const TrashItem& item) {
        Entry now;
        if (!lookAt(path, &now)) {
            changed(path);
            return;
        }
        if (!item.folder || !item.contentSeen || now.link()) {
            if (asSeen(item, now))
                moveIn(path);
            else
                changed(path);
            return;
        }
        if (!now.folder()) {
            changed(path);
            return;
        }
        if (asSeen(item, now) && unchangedIn(path, item)) {
            moveIn(path);
            return;
        }
        // Something in it changed: the rest goes, piece by piece.
        std::vector<QByteArray> names;
        listNames(path, names);
        for (const QByteArray& n : names) {
            const QByteArray inner = withSeparator(path) + n;
            if (const TrashItem* in = seenAs(item, n))
                move(inner, *in);
            else
                changed(inner);
        }
        changed(path);
    }

private:
    // Everything in folder is as the search saw it in item, and nothing
    // else is there.
    bool unchangedIn(const QByteArray& folder, const TrashItem& item) {
        std::vector<QByteArray> names;
        if (!listNames(folder, names) || names.size() != item.inside.size())
            return false;
        for (const QByteArray& n : names) {
            const TrashItem* in = seenAs(item, n);
            const QByteArray inner = withSeparator(folder) + n;
            Entry now;
            if (!in || !lookAt(inner, &now) || !asSeen(*in, now))
                return false;
            if (in->folder && in->contentSeen && !now.link() && !unchangedIn(inner, *in))
                return false;
        }
        return true;
    }

    // Where the drive has no recycle bin, the shell would delete for good:
    // nothing is deleted.
    void moveIn(const QByteArray& path) {
        const QString longPath = LongPath(path);
        if (!WindowsRecycleBin::availableFor(longPath) || !WindowsRecycleBin::take(longPath))
            m_failures.append({path, m_noTrash, FailureCode::NoTrash, 0});
    }

    void changed(const QByteArray& path) {
        m_failures.append(CopyReason::failure(FailureCode::TargetChanged, path));
    }

    OperationFailures& m_failures;
    const QString m_noTrash;
};

} // namespace

bool moveItemsToTrash(const TrashPlan& plan, OperationProgress& progress) {
    const QList<TrashItem>& items = plan.items;
    const int count = int(items.size());
    if (count == 0)
        return true;
    progress.begin(count, 0);
    OperationFailures failures;
    const QByteArray below = withSeparator(plan.root);
    CheckedMove move(failures);
    int done = 0;
    for (; done < count; ++done) {
        const TrashItem& item = items[done];
        if (!progress.step(done, 0, item.path))
            break;
        Entry root;
        if (!lookAt(plan.root, &root) || !root.folder()) {
            // A drive gone during the run: nothing more is taken from it.
            for (qsizetype i = done; i < count; ++i)
                failures.append(CopyReason::failure(FailureCode::TargetRootGone, items[i].path));
            done = count;
            break;
        }
        if (!item.path.startsWith(below) || item.path.size() == below.size()) {
            failures.append(CopyReason::failure(FailureCode::OutsideTarget, item.path));
            continue;
        }
        move.move(item.path, item);
    }
    const bool cancelled = done < count;
    progress.finished(failures, cancelled);
    return failures.isEmpty() && !cancelled;
}

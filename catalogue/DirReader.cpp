// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/DirReader.h"

#ifdef Q_OS_WIN
#include "catalogue/FileFingerprint.h"
#include "catalogue/TemporaryName.h"
#include "fs/LongPath.h"

#include <QString>
#include <windows.h>
#else
#include "catalogue/FileFingerprint.h"
#include "catalogue/RequestPool.h"
#include "catalogue/TemporaryName.h"
#include "fs/OpenDirectory.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

void DirReader::fail(int error) const {
    int none = 0;
    m_error.compare_exchange_strong(none, error, std::memory_order_relaxed);
}

#ifdef Q_OS_WIN

namespace {

// FILETIME counts 100 ns steps since 1601.
qint64 fileTimeToUnix(const FILETIME& ft) {
    const qint64 ticks = (qint64(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return ticks / 10'000'000 - 11'644'473'600LL;
}

quint64 ticksOf(const FILETIME& ft) {
    return (quint64(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

qint32 fileTimeNanoseconds(const FILETIME& ft) {
    return qint32(ticksOf(ft) % 10'000'000 * 100);
}

} // namespace

struct DirReader::FindData {
    HANDLE handle = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data;
    bool pending = false; // data holds an entry not yet taken
};

DirReader::DirReader(const QByteArray& dir) : m_find(new FindData) {
    QString pattern = LongPath(dir);
    if (!pattern.endsWith(u'\\'))
        pattern += u'\\';
    pattern += u'*';
    m_find->handle =
        FindFirstFileExW(reinterpret_cast<const wchar_t*>(pattern.utf16()), FindExInfoBasic,
                         &m_find->data, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    m_find->pending = m_find->handle != INVALID_HANDLE_VALUE;
    if (!m_find->pending)
        fail(int(GetLastError()));
}

DirReader::~DirReader() {
    if (m_find->handle != INVALID_HANDLE_VALUE)
        FindClose(m_find->handle);
    delete m_find;
}

bool DirReader::isOpen() const {
    return m_find->handle != INVALID_HANDLE_VALUE;
}

size_t DirReader::entriesHint() const {
    return 0;
}

bool DirReader::identity(FolderIdentity&) const {
    return false;
}

int DirReader::descriptor() const {
    return -1;
}

bool DirReader::read(ListedBatch& batch, size_t maxEntries, bool allowHidden) {
    while (batch.entries.size() < maxEntries) {
        if (!m_find->pending && !FindNextFileW(m_find->handle, &m_find->data)) {
            const DWORD error = GetLastError();
            if (error != ERROR_NO_MORE_FILES)
                fail(int(error));
            return false;
        }
        m_find->pending = false;
        const WIN32_FIND_DATAW& fd = m_find->data;
        const QByteArray name = QString::fromWCharArray(fd.cFileName).toUtf8();
        if (name == "." || name == "..")
            continue;
        // FindFirstFile has no volume labels any more; the attribute stays out.
        if (fd.dwFileAttributes & 0x08)
            continue;
        if (TemporaryName::matches(name.constData(), size_t(name.size()))) {
            m_sawTemporaries = true;
            continue;
        }
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !allowHidden) {
            m_skippedHidden = true;
            continue;
        }
        const bool isDir = fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        batch.add(name.constData(), size_t(name.size()), isDir,
                  (qint64(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow,
                  fileTimeToUnix(fd.ftLastWriteTime), fileTimeNanoseconds(fd.ftLastWriteTime));
        // A folder's read-only attribute says nothing about its files.
        batch.entries.back().readOnly = !isDir && (fd.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
        // A folder's too: one put in another's place was made at another time.
        batch.entries.back().fingerprint =
            FileFingerprint(ticksOf(fd.ftLastWriteTime), ticksOf(fd.ftCreationTime));
    }
    return true;
}

void DirReader::resolve(ListedBatch&, RequestPool*, const std::atomic<bool>*) const {}

std::vector<QByteArray> DirReader::vanished() const {
    return {};
}

#else

// readdir keeps the name bytes exactly; QDirIterator drops names that are
// not valid UTF-8. fstatat on the open directory avoids building paths.
DirReader::DirReader(const QByteArray& dir) {
    DIR* d = nullptr;
    if (dir.size() < PATH_MAX) {
        // fdopendir costs two more calls per folder.
        d = opendir(dir.constData());
    } else if (const int fd = OpenDirectory(dir); fd >= 0 && !(d = fdopendir(fd))) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    take(d);
}

DirReader::DirReader(int fd, int openError) {
    if (fd < 0) {
        fail(openError);
        return;
    }
    DIR* d = fdopendir(fd);
    if (!d) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    take(d);
}

void DirReader::take(void* dir) {
    DIR* d = static_cast<DIR*>(dir);
    struct stat st;
    if (!d || ::fstat(dirfd(d), &st) != 0) {
        fail(errno);
        if (d)
            closedir(d);
        return;
    }
    m_dir = d;
    m_fd = dirfd(d);
    m_id = {quint64(st.st_dev), quint64(st.st_ino)};
    m_size = qint64(st.st_size);
}

DirReader::~DirReader() {
    if (m_dir)
        closedir(static_cast<DIR*>(m_dir));
}

bool DirReader::isOpen() const {
    return m_dir != nullptr;
}

size_t DirReader::entriesHint() const {
    // An ext4 directory takes some 30 to 40 bytes per entry; a guess too
    // high costs nothing, as untouched reserved memory is never paged in.
    if (m_size <= 0)
        return 0;
    return std::min<size_t>(size_t(m_size) / 24, size_t(1) << 24);
}

bool DirReader::identity(FolderIdentity& id) const {
    if (!m_dir)
        return false;
    id = m_id;
    return true;
}

int DirReader::descriptor() const {
    return m_dir ? m_fd : -1;
}

bool DirReader::read(ListedBatch& batch, size_t maxEntries, bool allowHidden) {
    DIR* d = static_cast<DIR*>(m_dir);
    while (batch.entries.size() < maxEntries) {
        errno = 0;
        const dirent* de = readdir(d);
        if (!de) {
            if (errno != 0)
                fail(errno);
            return false;
        }
        const char* name = de->d_name;
        // Temporaries are hidden names: seen also where hidden files are left out.
        if (TemporaryName::matches(name)) {
            m_sawTemporaries = true;
            continue;
        }
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0) || !allowHidden)) {
            if (name[1] != 0 && (name[1] != '.' || name[2] != 0))
                m_skippedHidden = true;
            continue;
        }
        batch.add(name, std::strlen(name));
    }
    return true;
}

namespace {

constexpr int Vanished = -1;
constexpr int NotAsked = -2; // a stop came first

// Fills in e's data; 0 when done, Vanished when it is gone since the listing,
// else the error that keeps it from being read.
int statEntry(int dirFd, const char* name, ListedBatch::Entry& e) {
    struct stat st;
    // The entry itself: a link is backed up as a link, so what it points to
    // is never looked at (nor is a folder it points to entered).
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        // Gone since the listing, or the folder may be listed but not
        // entered (no search right): then it cannot be read.
        return errno == ENOENT ? Vanished : errno;
    e.isDir = S_ISDIR(st.st_mode);
    e.isLink = S_ISLNK(st.st_mode);
    e.isSpecial = !e.isDir && !e.isLink && !S_ISREG(st.st_mode);
    e.size = e.isDir ? 0 : qint64(st.st_size);
    e.mtime = qint64(st.st_mtim.tv_sec);
    e.mtimeNs = qint32(st.st_mtim.tv_nsec);
    e.fingerprint = FileFingerprint(st);
    e.readOnly = (st.st_mode & 0222) == 0;
    return 0;
}

} // namespace

void DirReader::noteVanished(const char* name) const {
    const std::lock_guard lock(m_vanishedLock);
    m_vanished.emplace_back(name);
}

std::vector<QByteArray> DirReader::vanished() const {
    const std::lock_guard lock(m_vanishedLock);
    return m_vanished;
}

void DirReader::resolve(ListedBatch& batch, RequestPool* pool,
                        const std::atomic<bool>* stop) const {
    size_t kept = 0;
    if (!pool || batch.entries.size() < 2) {
        for (ListedBatch::Entry e : batch.entries) {
            if (const int error = statEntry(m_fd, batch.name(e), e); error != 0) {
                if (error > 0)
                    fail(error);
                else
                    noteVanished(batch.name(e));
                continue;
            }
            batch.entries[kept++] = e;
        }
        batch.entries.resize(kept);
        return;
    }
    std::vector<int> errors(batch.entries.size());
    pool->forEach(batch.entries.size(), [&](size_t i) {
        // A request already out is answered after a round trip; the rest
        // are not sent once nobody wants them.
        if (stop && stop->load(std::memory_order_relaxed)) {
            errors[i] = NotAsked;
            return;
        }
        ListedBatch::Entry& e = batch.entries[i];
        errors[i] = statEntry(m_fd, batch.name(e), e);
    });
    // In listing order, so the error kept is the one a single request at a
    // time would have met first.
    for (size_t i = 0; i < batch.entries.size(); ++i) {
        if (errors[i] != 0) {
            if (errors[i] > 0)
                fail(errors[i]);
            else if (errors[i] == Vanished)
                noteVanished(batch.name(batch.entries[i]));
            continue;
        }
        batch.entries[kept++] = batch.entries[i];
    }
    batch.entries.resize(kept);
}

#endif

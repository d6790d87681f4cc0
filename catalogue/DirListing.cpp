/*
 * Reads one directory in batches, in two steps: read collects entries up to a limit, and resolve
 * completes them with kind, size and time. On Windows the search already delivers all of that, so
 * resolve does nothing; elsewhere read adds bare names and resolve asks for the data of each. The
 * reader owns the open directory until its destructor, and isOpen has to be checked before read,
 * which uses the handle untested.
 */
#include "catalogue/DirListing.h"

#ifdef Q_OS_WIN
#include <QString>
#include <windows.h>
#else
#include "shellops/CopyTemporary.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

#ifdef Q_OS_WIN

namespace {

// FILETIME counts 100 ns steps since 1601.
qint64 fileTimeToUnix(const FILETIME& ft) {
    // Joins the two 32-bit halves, then turns steps into seconds and moves the epoch to 1970:
    // 116'444'736'000'000'000 steps give 11'644'473'600 seconds and so 0.
    const qint64 ticks = (qint64(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return ticks / 10'000'000 - 11'644'473'600LL;
}

} // namespace

struct TDirReader::FindData {
    HANDLE handle = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data;
    bool pending = false; // data holds an entry not yet taken
};

// Opening the search already fetches the first entry; pending keeps it for read, which would
// otherwise skip it by asking for the next one.
TDirReader::TDirReader(const QByteArray& dir) : m_find(new FindData) {
    QString pattern = QString::fromUtf8(dir);
    if (!pattern.endsWith(u'\\') && !pattern.endsWith(u'/'))
        pattern += u'\\';
    pattern += u'*';
    m_find->handle =
        FindFirstFileExW(reinterpret_cast<const wchar_t*>(pattern.utf16()), FindExInfoBasic,
                         &m_find->data, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    m_find->pending = m_find->handle != INVALID_HANDLE_VALUE;
}

TDirReader::~TDirReader() {
    if (m_find->handle != INVALID_HANDLE_VALUE)
        FindClose(m_find->handle);
    delete m_find;
}

bool TDirReader::isOpen() const {
    return m_find->handle != INVALID_HANDLE_VALUE;
}

// 0 stands for no estimate.
size_t TDirReader::entriesHint() const {
    return 0;
}

// The limit counts what the batch already holds. True means the batch is full and more may follow;
// false means the listing has ended, yet the batch may still hold entries: five entries read into
// fresh batches of two give true, true, then false with one.
bool TDirReader::read(TListedBatch& batch, size_t maxEntries, bool allowHidden) {
    while (batch.entries.size() < maxEntries) {
        if (!m_find->pending && !FindNextFileW(m_find->handle, &m_find->data))
            return false;
        m_find->pending = false;
        const WIN32_FIND_DATAW& fd = m_find->data;
        const QByteArray name = QString::fromWCharArray(fd.cFileName).toUtf8();
        if (name == "." || name == "..")
            continue;
        // FindFirstFile has no volume labels any more; the attribute stays out.
        if (fd.dwFileAttributes & 0x08)
            continue;
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !allowHidden)
            continue;
        batch.add(
            name.constData(), size_t(name.size()), fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY,
            (qint64(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow, fileTimeToUnix(fd.ftLastWriteTime));
    }
    return true;
}

void TDirReader::resolve(TListedBatch&) const {}

#else

// readdir keeps the name bytes exactly; QDirIterator drops names that are
// not valid UTF-8. fstatat on the open directory avoids building paths.
TDirReader::TDirReader(const QByteArray& dir) : m_dir(opendir(dir.constData())) {
    // The descriptor belongs to the DIR stream, and closedir closes it too; it must not be closed
    // separately.
    if (m_dir)
        m_fd = dirfd(static_cast<DIR*>(m_dir));
}

TDirReader::~TDirReader() {
    if (m_dir)
        closedir(static_cast<DIR*>(m_dir));
}

bool TDirReader::isOpen() const {
    return m_dir != nullptr;
}

size_t TDirReader::entriesHint() const {
    // An ext4 directory takes some 30 to 40 bytes per entry; a guess too
    // high costs nothing, as untouched reserved memory is never paged in.
    struct stat st;
    if (m_fd < 0 || fstat(m_fd, &st) != 0 || st.st_size <= 0)
        return 0;
    // Dividing by 24, less than an entry takes, errs on the high side: 4096 bytes give 170. The
    // cap is 16'777'216 entries.
    return std::min<size_t>(size_t(st.st_size) / 24, size_t(1) << 24);
}

bool TDirReader::read(TListedBatch& batch, size_t maxEntries, bool allowHidden) {
    DIR* d = static_cast<DIR*>(m_dir);
    while (batch.entries.size() < maxEntries) {
        const dirent* de = readdir(d);
        if (!de)
            return false;
        const char* name = de->d_name;
        // "." and ".." go in any case, other dot names only when hidden ones are not allowed.
        // name[2] is read only after a second dot, so never past the terminator.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0) || !allowHidden))
            continue;
        // Left out even when hidden entries are allowed.
        if (CopyTemporary::isTemporaryName(name))
            continue;
        batch.add(name, std::strlen(name));
    }
    return true;
}

// Needs the directory still open, as names are looked up relative to m_fd. Survivors move forward
// over dropped entries in listing order; kept never passes the entry being read, so nothing unread
// is overwritten.
void TDirReader::resolve(TListedBatch& batch) const {
    size_t kept = 0;
    for (TListedBatch::Entry e : batch.entries) {
        const char* name = batch.name(e);
        struct stat st;
        // Follows links first; the second call describes the link itself when its target cannot be
        // reached.
        if (fstatat(m_fd, name, &st, 0) != 0 && fstatat(m_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since the listing
        e.isDir = S_ISDIR(st.st_mode);
        e.size = e.isDir ? 0 : qint64(st.st_size);
        e.mtime = qint64(st.st_mtim.tv_sec);
        batch.entries[kept++] = e;
    }
    batch.entries.resize(kept);
}

#endif

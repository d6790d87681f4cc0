#include "catalogue/DirListing.h"

#ifdef Q_OS_WIN
#include <QString>
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

#ifdef Q_OS_WIN

namespace {

// FILETIME counts 100 ns steps since 1601.
qint64 fileTimeToUnix(const FILETIME& ft) {
    const qint64 ticks = (qint64(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return ticks / 10'000'000 - 11'644'473'600LL;
}

} // namespace

bool ListDirectory(const QByteArray& dir, const std::function<bool(const TRawEntry&)>& onEntry) {
    QString pattern = QString::fromUtf8(dir);
    if (!pattern.endsWith(u'\\') && !pattern.endsWith(u'/'))
        pattern += u'\\';
    pattern += u'*';
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileExW(reinterpret_cast<const wchar_t*>(pattern.utf16()), FindExInfoBasic,
                                &fd, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    struct Closer {
        HANDLE h;
        ~Closer() { FindClose(h); }
    } closer{h};
    do {
        const QByteArray name = QString::fromWCharArray(fd.cFileName).toUtf8();
        if (name == "." || name == "..")
            continue;
        // FindFirstFile has no volume labels any more; the attribute stays out.
        if (fd.dwFileAttributes & 0x08)
            continue;
        TRawEntry e;
        e.name = name.constData();
        e.nameLength = name.size();
        e.isDir = fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        e.hidden = fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN;
        e.size = (qint64(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
        e.mtime = fileTimeToUnix(fd.ftLastWriteTime);
        if (!onEntry(e))
            break;
    } while (FindNextFileW(h, &fd));
    return true;
}

#else

bool ListDirectory(const QByteArray& dir, const std::function<bool(const TRawEntry&)>& onEntry) {
    // readdir keeps the name bytes exactly; QDirIterator drops names that are
    // not valid UTF-8. fstatat on the open directory avoids building paths.
    DIR* d = opendir(dir.constData());
    if (!d)
        return false;
    struct Closer {
        DIR* d;
        ~Closer() { closedir(d); }
    } closer{d};
    const int fd = dirfd(d);
    while (const dirent* de = readdir(d)) {
        const char* name = de->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        struct stat st;
        if (fstatat(fd, name, &st, 0) != 0 && fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since the listing
        TRawEntry e;
        e.name = name;
        e.nameLength = qsizetype(std::strlen(name));
        e.isDir = S_ISDIR(st.st_mode);
        e.hidden = name[0] == '.';
        e.size = e.isDir ? 0 : qint64(st.st_size);
        e.mtime = qint64(st.st_mtim.tv_sec);
        if (!onEntry(e))
            break;
    }
    return true;
}

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <ctime>
#include <filesystem>

#ifdef Q_OS_WIN
#include <QDateTime>
#include <QDir>
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// A temporary folder tree built with the raw system calls, so that names may
// be any bytes and times are set to the second.
class DirFixture {
public:
    DirFixture() : m_dir(QDir::tempPath() + "/ordovin-cat-XXXXXX") {}
    // QTemporaryDir cannot remove names that are not valid UTF-8.
    ~DirFixture() {
        std::error_code ignored;
        std::filesystem::remove_all(std::string(root().constData()), ignored);
    }

    QByteArray root() const { return QFile::encodeName(m_dir.path()); }
    QByteArray path(const QByteArray& rel) const {
        return rel.isEmpty() ? root() : root() + '/' + rel;
    }

    // Local wall-clock time as seconds since 1970.
    static time_t local(int y, int mo, int d, int h, int mi, int s) {
        struct tm t = {};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        t.tm_isdst = -1;
        return mktime(&t);
    }

#ifdef Q_OS_WIN
    void file(const QByteArray& rel, time_t mtime = DefaultTime, qint64 size = 0,
              long nsec = 0) const {
        QFile f(QFile::decodeName(path(rel)));
        QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), path(rel).constData());
        QVERIFY(f.resize(size));
        f.close();
        setTime(rel, mtime, nsec);
    }

    // A file at an absolute path holding bytes, last written at mtime.
    static void write(const QByteArray& path, const QByteArray& bytes, time_t mtime) {
        QFile f(QFile::decodeName(path));
        QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), path.constData());
        f.write(bytes);
        f.flush(); // or the write at closing moves the time again
        QVERIFY(
            f.setFileTime(QDateTime::fromSecsSinceEpoch(mtime), QFileDevice::FileModificationTime));
        f.close();
    }

    void dir(const QByteArray& rel, time_t mtime = DefaultTime) const {
        QVERIFY2(QDir().mkpath(QFile::decodeName(path(rel))), path(rel).constData());
        setTime(rel, mtime);
    }

    // Folders too: QFile opens no folder there. nsec: the nanoseconds
    // within the second, in the 100 ns steps the system keeps.
    void setTime(const QByteArray& rel, time_t mtime, long nsec = 0) const {
        setTimeOf(path(rel), mtime, nsec);
    }
    // The same at an absolute path.
    static void setTimeOf(const QByteArray& path, time_t mtime, long nsec = 0) {
        const QString p = QDir::toNativeSeparators(QFile::decodeName(path));
        const HANDLE h =
            CreateFileW(reinterpret_cast<const wchar_t*>(p.utf16()), FILE_WRITE_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        QVERIFY2(h != INVALID_HANDLE_VALUE, path.constData());
        // 100 ns steps since 1601.
        const quint64 ticks =
            (quint64(mtime) + 11'644'473'600ULL) * 10'000'000ULL + quint64(nsec / 100);
        FILETIME ft{DWORD(ticks), DWORD(ticks >> 32)};
        const bool set = SetFileTime(h, nullptr, &ft, &ft);
        CloseHandle(h);
        QVERIFY(set);
    }

    // Names differing in case are one name there, as a rule.
    bool ignoresCase() const {
        return true;
    }

#else
    void file(const QByteArray& rel, time_t mtime = DefaultTime, off_t size = 0,
              long nsec = 0) const {
        const QByteArray p = path(rel);
        const int fd = ::open(p.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        QVERIFY2(fd >= 0, p.constData());
        QCOMPARE(::ftruncate(fd, size), 0);
        ::close(fd);
        setTime(rel, mtime, nsec);
    }

    // A file at an absolute path holding bytes, last written at mtime.
    static void write(const QByteArray& path, const QByteArray& bytes, time_t mtime) {
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
        QVERIFY2(fd >= 0, path.constData());
        const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        ::close(fd);
        QVERIFY2(written, path.constData());
        setTimeOf(path, mtime);
    }

    void dir(const QByteArray& rel, time_t mtime = DefaultTime) const {
        const QByteArray p = path(rel);
        QVERIFY2(::mkdir(p.constData(), 0755) == 0 || errno == EEXIST, p.constData());
        setTime(rel, mtime);
    }

    // nsec: the nanoseconds within the second.
    void setTime(const QByteArray& rel, time_t mtime, long nsec = 0) const {
        setTimeOf(path(rel), mtime, nsec);
    }
    // The same at an absolute path; of a link itself, not what it leads to.
    static void setTimeOf(const QByteArray& path, time_t mtime, long nsec = 0) {
        const timespec times[2] = {{mtime, nsec}, {mtime, nsec}};
        QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    }

    // Whether the fixture's file system takes names differing in case for
    // one (it keeps them apart as a rule: ext4, tmpfs).
    bool ignoresCase() const {
        const QByteArray probe = path(".case-probe");
        const int fd = ::open(probe.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
        struct stat st;
        const bool same = ::stat(path(".CASE-PROBE").constData(), &st) == 0;
        ::unlink(probe.constData());
        return same;
    }

#endif

    // A file holding bytes.
    void content(const QByteArray& rel, const QByteArray& bytes, time_t mtime) const {
        write(path(rel), bytes, mtime);
        setTime(rel, mtime);
    }

    // An even second, so that the 2-second rounding keeps it.
    static constexpr time_t DefaultTime = 1'600'000'000;

private:
    QTemporaryDir m_dir;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <cstddef>
#include <ctime>
#include <functional>
#include <sys/stat.h>

// The file a copy is written to before it takes its target's place. Where
// the file system allows, it has no name at all until then (O_TMPFILE), so
// a copy that dies leaves nothing behind. Elsewhere it is a hidden file
// beside the target whose name carries Ordovin's mark (TemporaryName); only
// such a file is ever removed as a leftover, never a user's file of a
// similar name. The copy holds an exclusive flock on it until it takes the
// target's place or is dropped: one that nobody holds was left by a copy
// that was killed.
class CopyTemporary {
public:
    CopyTemporary() = default;
    CopyTemporary(CopyTemporary&& other) noexcept { *this = std::move(other); }
    CopyTemporary& operator=(CopyTemporary&& other) noexcept;
    CopyTemporary(const CopyTemporary&) = delete;
    CopyTemporary& operator=(const CopyTemporary&) = delete;
    // Closes what is still open; a name it still has stays (see discard).
    ~CopyTemporary();

    // True for a name of that form (a name in a folder, not a path).
    static bool isTemporaryName(const char* name, size_t length);
    static bool isTemporaryName(const char* name);

    // Makes a new one in the folder dirFd for a target named targetName (a
    // bare name), readable and writable by its owner alone. beforeNaming is
    // called before a named one is made. False with errno set when it cannot.
    bool create(int dirFd, const QByteArray& targetName,
                const std::function<void()>& beforeNaming = {});

    int fd() const { return m_fd; }
    // The times it is to carry, already set on it. A named one is looked at
    // once more by its new name after it took its target's place: a FUSE FAT
    // gives a renamed file the time of the rename.
    void setTimes(const struct timespec (&times)[2]);
    const struct timespec& mtime() const { return m_times[1]; }
    // After a place: 0, or why the times could not be put on the file that
    // took its place.
    int timesError() const { return m_timesError; }
    // Its name in its folder; empty while it has none.
    const QByteArray& name() const { return m_name; }

    // Makes it the file target of the folder dirFd, where no file of that
    // name may be: 0 (then see timesError), EEXIST when one is, or another
    // errno value. Closes it.
    int placeNew(int dirFd, const QByteArray& target);
    // Puts it in the place of the file target of dirFd: 0 (then see
    // timesError) or an errno value. Closes it.
    int placeOver(int dirFd, const QByteArray& target);
    // Drops it: removes its name, if it has one in dirFd and that name still
    // is this file, and closes it.
    void discard(int dirFd);

    // Renames from to to in the folder dirFd where no entry to is, also on
    // file systems without a rename that never replaces: 0, EEXIST when one
    // is, or another errno value.
    static int renameNoReplace(int dirFd, const char* from, const char* to);

    // Removes every marked temporary in the folder dirFd that no running
    // copy holds, in this process or another, except empty ones made within
    // the last minute, whose copy may not have taken its lock yet (unless
    // evenFresh: a killed copy's journal names the folder). Nothing else is
    // touched; failures are ignored.
    static void removeAbandoned(int dirFd, bool evenFresh = false);

private:
    // Gives the nameless file a marked name in dirFd: 0 or an errno value.
    int linkMarked(int dirFd, const QByteArray& target);
    void close();

    // Closes a named one: 0 or an errno value.
    int closeNamed();
    int retime(int dirFd, const QByteArray& target);

    int m_fd = -1;
    QByteArray m_name;
    struct timespec m_times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    int m_timesError = 0;
};

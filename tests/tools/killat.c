// SPDX-License-Identifier: GPL-3.0-or-later
// killat: preloaded into a program, kills it with SIGKILL right before the nth of a set of calls,
// counted over all of its threads together. strace's inject=...:when=n counts every thread by
// itself, so with work spread over threads the nth call it kills at moves with the timing; here
// the nth is the nth the whole program makes, and a run of n = 1, 2, ... kills at every one.
//
//   cc -O2 -shared -fPIC -o killat.so killat.c
//   KILLAT_CALLS=mkdir,mkdirat KILLAT_WHEN=3 LD_PRELOAD=./killat.so PROGRAM...
//
// Calls it knows: mkdir mkdirat rename renameat renameat2 linkat write. They are made by
// syscall(2) itself, so that no other library's wrapper is needed.
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

enum { MKDIR, MKDIRAT, RENAME, RENAMEAT, RENAMEAT2, LINKAT, WRITE, KNOWN };
static const char* const names[KNOWN] = {"mkdir",     "mkdirat", "rename", "renameat",
                                         "renameat2", "linkat",  "write"};

static int chosen[KNOWN];
static long when;
static atomic_long seen;

// Read once, before the program's threads start.
__attribute__((constructor)) static void setup(void) {
    const char* list = getenv("KILLAT_CALLS");
    const char* at = getenv("KILLAT_WHEN");
    when = at ? atol(at) : 0;
    while (list && *list) {
        const size_t length = strcspn(list, ",");
        for (int i = 0; i < KNOWN; ++i)
            if (strlen(names[i]) == length && strncmp(names[i], list, length) == 0)
                chosen[i] = 1;
        list += length + (list[length] == ',');
    }
}

static void count(int call) {
    if (!chosen[call] || when <= 0)
        return;
    if (atomic_fetch_add(&seen, 1) + 1 == when) {
        kill(getpid(), SIGKILL);
        for (;;)
            pause();
    }
}

int mkdir(const char* path, mode_t mode) {
    count(MKDIR);
    return (int)syscall(SYS_mkdirat, AT_FDCWD, path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
    count(MKDIRAT);
    return (int)syscall(SYS_mkdirat, dirfd, path, mode);
}

int rename(const char* from, const char* to) {
    count(RENAME);
    return (int)syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0);
}

int renameat(int fromfd, const char* from, int tofd, const char* to) {
    count(RENAMEAT);
    return (int)syscall(SYS_renameat2, fromfd, from, tofd, to, 0);
}

int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned int flags) {
    count(RENAMEAT2);
    return (int)syscall(SYS_renameat2, fromfd, from, tofd, to, flags);
}

int linkat(int fromfd, const char* from, int tofd, const char* to, int flags) {
    count(LINKAT);
    return (int)syscall(SYS_linkat, fromfd, from, tofd, to, flags);
}

ssize_t write(int fd, const void* bytes, size_t size) {
    count(WRITE);
    return syscall(SYS_write, fd, bytes, size);
}

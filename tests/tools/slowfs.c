// SPDX-License-Identifier: GPL-3.0-or-later
// slowfs: a pass-through file system that answers every request after a fixed delay, the way a
// file server across a network does. Requests are served by many threads at once, so a program
// that keeps several requests in flight waits for the delay once per batch, one that asks one at
// a time waits for it on every request.
// The kernel keeps no names or attributes (timeouts 0), as a network share mounted without
// caching does, so every lookup and every stat is a request and each run pays the delay anew.
//
//   cc -O2 -o slowfs slowfs.c $(pkg-config --cflags --libs fuse3)    (Debian: libfuse3-dev fuse3)
//   slowfs ROOT MOUNTPOINT DELAY_MICROSECONDS      mounts in the background
//   fusermount3 -u MOUNTPOINT                      unmounts
#define FUSE_USE_VERSION 31
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

// Forwards each file operation that libfuse delivers to the same path below one root folder,
// mostly after a sleep, and hands failures back as negated errno values. main opens the root, sets
// the delay and enters the libfuse loop, whose threads then call the handlers in the ops table.
// These two variables are written before that loop starts and only read afterwards, so the
// handlers share them without a lock. An open handle travels in fi->fh: opendir stores a DIR
// pointer there, open and create a file descriptor, and the matching release call frees it.
static int root_fd = -1;
static long delay_us = 0;

// Sleeps in the calling thread only, so requests on other threads run their delays side by side. A
// delay of 1500000 splits into 1 second and 500000 * 1000 = 500000000 nanoseconds, which keeps
// tv_nsec below its limit of one second.
static void wait_delay(void) {
    if (delay_us <= 0) return;
    struct timespec ts = {delay_us / 1000000, (delay_us % 1000000) * 1000};
    // nanosleep writes the unslept time back into ts, so a signal resumes the remainder instead of
    // starting the delay over.
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {}
}

// FUSE paths start with "/"; below the root folder they are relative.
static const char* rel(const char* path) { return path[1] ? path + 1 : "."; }

static void* sf_init(struct fuse_conn_info* conn, struct fuse_config* cfg) {
    (void)conn;
    // Passes on the inode numbers filled in by getattr and readdir in place of ones made up by
    // libfuse, so hard links to one file still show the same number.
    cfg->use_ino = 1;
    cfg->entry_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    return NULL;
}

static int sf_getattr(const char* path, struct stat* st, struct fuse_file_info* fi) {
    wait_delay();
    // fi is null when the request comes without an open handle. The path branch then describes a
    // symlink itself, not its target.
    int r = fi ? fstat((int)fi->fh, st) : fstatat(root_fd, rel(path), st, AT_SYMLINK_NOFOLLOW);
    return r == -1 ? -errno : 0;
}

static int sf_readlink(const char* path, char* buf, size_t size) {
    wait_delay();
    // readlinkat adds no terminator, so one byte of the buffer is held back for it; a longer
    // target is cut to size - 1 bytes.
    ssize_t n = readlinkat(root_fd, rel(path), buf, size - 1);
    if (n == -1) return -errno;
    buf[n] = 0;
    return 0;
}

static int sf_opendir(const char* path, struct fuse_file_info* fi) {
    wait_delay();
    int fd = openat(root_fd, rel(path), O_RDONLY | O_DIRECTORY);
    if (fd == -1) return -errno;
    DIR* d = fdopendir(fd);
    // close may overwrite errno, so the fdopendir error is saved first.
    if (!d) { int e = errno; close(fd); return -e; }
    fi->fh = (uint64_t)(uintptr_t)d;
    return 0;
}

static int sf_readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t off,
                      struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
    (void)path; (void)off; (void)flags;
    wait_delay();
    DIR* d = (DIR*)(uintptr_t)fi->fh;
    // The handle may be listed more than once, so each call starts again from the first entry.
    rewinddir(d);
    struct dirent* e;
    while ((e = readdir(d))) {
        struct stat st = {0};
        st.st_ino = e->d_ino;
        // Only the type bits are known here: DT_DIR, 4, shifts to 0040000. Permissions come from a
        // later getattr.
        st.st_mode = (mode_t)(DTTOIF(e->d_type));
        // Offset 0 tells libfuse to collect the whole listing in one call, so the delay is paid
        // per listing, not per entry. A nonzero result means it can take no more.
        if (fill(buf, e->d_name, &st, 0, 0)) break;
    }
    return 0;
}

static int sf_releasedir(const char* path, struct fuse_file_info* fi) {
    (void)path;
    // Also closes the descriptor that fdopendir took over in opendir.
    closedir((DIR*)(uintptr_t)fi->fh);
    return 0;
}

static int sf_open(const char* path, struct fuse_file_info* fi) {
    wait_delay();
    int fd = openat(root_fd, rel(path), fi->flags & ~O_NOFOLLOW);
    if (fd == -1) return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int sf_create(const char* path, mode_t mode, struct fuse_file_info* fi) {
    wait_delay();
    int fd = openat(root_fd, rel(path), fi->flags, mode);
    if (fd == -1) return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int sf_read(const char* path, char* buf, size_t size, off_t off, struct fuse_file_info* fi) {
    (void)path;
    wait_delay();
    // The explicit offset leaves the shared file position alone, so parallel reads on one handle
    // don't disturb each other. A short count or 0 marks the end of the file.
    ssize_t n = pread((int)fi->fh, buf, size, off);
    return n == -1 ? -errno : (int)n;
}

static int sf_write(const char* path, const char* buf, size_t size, off_t off,
                    struct fuse_file_info* fi) {
    (void)path;
    wait_delay();
    ssize_t n = pwrite((int)fi->fh, buf, size, off);
    return n == -1 ? -errno : (int)n;
}

static int sf_release(const char* path, struct fuse_file_info* fi) {
    (void)path;
    close((int)fi->fh);
    return 0;
}

static int sf_fsync(const char* path, int datasync, struct fuse_file_info* fi) {
    (void)path;
    wait_delay();
    int r = datasync ? fdatasync((int)fi->fh) : fsync((int)fi->fh);
    return r == -1 ? -errno : 0;
}

static int sf_mkdir(const char* path, mode_t mode) {
    wait_delay();
    return mkdirat(root_fd, rel(path), mode) == -1 ? -errno : 0;
}

static int sf_unlink(const char* path) {
    wait_delay();
    return unlinkat(root_fd, rel(path), 0) == -1 ? -errno : 0;
}

static int sf_rmdir(const char* path) {
    wait_delay();
    return unlinkat(root_fd, rel(path), AT_REMOVEDIR) == -1 ? -errno : 0;
}

static int sf_symlink(const char* target, const char* path) {
    wait_delay();
    // The target is stored as given, without rel, since it is the link's text and not a path in
    // this mount.
    return symlinkat(target, root_fd, rel(path)) == -1 ? -errno : 0;
}

static int sf_rename(const char* from, const char* to, unsigned int flags) {
    wait_delay();
    return renameat2(root_fd, rel(from), root_fd, rel(to), flags) == -1 ? -errno : 0;
}

static int sf_link(const char* from, const char* to) {
    wait_delay();
    return linkat(root_fd, rel(from), root_fd, rel(to), 0) == -1 ? -errno : 0;
}

static int sf_chmod(const char* path, mode_t mode, struct fuse_file_info* fi) {
    wait_delay();
    int r = fi ? fchmod((int)fi->fh, mode) : fchmodat(root_fd, rel(path), mode, 0);
    return r == -1 ? -errno : 0;
}

static int sf_chown(const char* path, uid_t uid, gid_t gid, struct fuse_file_info* fi) {
    wait_delay();
    int r = fi ? fchown((int)fi->fh, uid, gid)
               : fchownat(root_fd, rel(path), uid, gid, AT_SYMLINK_NOFOLLOW);
    return r == -1 ? -errno : 0;
}

static int sf_truncate(const char* path, off_t size, struct fuse_file_info* fi) {
    wait_delay();
    int r;
    if (fi) r = ftruncate((int)fi->fh, size);
    else {
        // Truncating by path needs a writable descriptor just for this call.
        int fd = openat(root_fd, rel(path), O_WRONLY);
        if (fd == -1) return -errno;
        r = ftruncate(fd, size);
        close(fd);
    }
    return r == -1 ? -errno : 0;
}

static int sf_utimens(const char* path, const struct timespec tv[2], struct fuse_file_info* fi) {
    wait_delay();
    int r = fi ? futimens((int)fi->fh, tv) : utimensat(root_fd, rel(path), tv, AT_SYMLINK_NOFOLLOW);
    return r == -1 ? -errno : 0;
}

static int sf_statfs(const char* path, struct statvfs* st) {
    (void)path;
    // The answer describes the file system holding the root, whatever the path.
    return fstatvfs(root_fd, st) == -1 ? -errno : 0;
}

static int sf_access(const char* path, int mask) {
    wait_delay();
    return faccessat(root_fd, rel(path), mask, AT_EACCESS) == -1 ? -errno : 0;
}

static const struct fuse_operations ops = {
    .init = sf_init, .getattr = sf_getattr, .readlink = sf_readlink, .opendir = sf_opendir,
    .readdir = sf_readdir, .releasedir = sf_releasedir, .open = sf_open, .create = sf_create,
    .read = sf_read, .write = sf_write, .release = sf_release, .fsync = sf_fsync,
    .mkdir = sf_mkdir, .unlink = sf_unlink, .rmdir = sf_rmdir, .symlink = sf_symlink,
    .rename = sf_rename, .link = sf_link, .chmod = sf_chmod, .chown = sf_chown,
    .truncate = sf_truncate, .utimens = sf_utimens, .statfs = sf_statfs, .access = sf_access,
};

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: %s ROOT MOUNTPOINT DELAY_MICROSECONDS [fuse options]\n", argv[0]);
        return 2;
    }
    // Opened before fuse_main, which moves to "/" when it goes into the background; a relative
    // ROOT would no longer resolve there.
    root_fd = open(argv[1], O_RDONLY | O_DIRECTORY);
    if (root_fd == -1) { perror(argv[1]); return 2; }
    delay_us = strtol(argv[3], NULL, 10);
    // fuse_main sees: program, mountpoint, options for many threads and shared access, extra options.
    char* fargv[32];
    int n = 0;
    fargv[n++] = argv[0];
    fargv[n++] = argv[2];
    fargv[n++] = "-o";
    fargv[n++] = "default_permissions,allow_other,max_threads=128,fsname=slowfs";
    // Four slots are already filled, so up to 27 extra options fit and the last slot stays free
    // for the closing NULL.
    for (int i = 4; i < argc && n < 31; ++i) fargv[n++] = argv[i];
    fargv[n] = NULL;
    return fuse_main(n, fargv, &ops, NULL);
}

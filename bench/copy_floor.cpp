// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for "kopieren": the least a careful copy of many small files can
// take. It writes the same files with the same calls as the copy (create a
// temporary beside the target, write, set the times, flush, rename it into
// place), THREADS files at a time, and checks nothing. The target folders
// are made first. --flush once writes every file, flushes the file system
// once and then renames them all: the fewest calls that still have every
// file on the disk before it takes its name (on a local disk; through FUSE a
// flush of the file system reaches no disk). --spread takes the files of
// the folders in turn, so that the threads work in different folders: on a
// share the kernel makes and renames names in one folder one at a time.
//
//   copy-floor [--threads N] [--flush syncfs|fsync|once] [--spread] SOURCE TARGET
//
// Prints {"s": seconds, "files": N, "bytes": N}. Exits 1 on any failure.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct File {
    std::string rel; // below SOURCE and TARGET
    struct stat st;
};

// Every file below source, and every folder (parents first).
void list(const std::string& source, const std::string& rel, std::vector<File>& files,
          std::vector<std::string>& folders) {
    DIR* d = opendir((source + '/' + rel).c_str());
    if (!d)
        return;
    while (const dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        const std::string child = rel.empty() ? e->d_name : rel + '/' + e->d_name;
        File f{child, {}};
        if (fstatat(dirfd(d), e->d_name, &f.st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(f.st.st_mode)) {
            folders.push_back(child);
            list(source, child, files, folders);
        } else if (S_ISREG(f.st.st_mode)) {
            files.push_back(f);
        }
    }
    closedir(d);
}

enum class Flush { SyncFs, FsyncEach, Once };

std::string temporaryOf(const std::string& to) {
    const size_t slash = to.rfind('/');
    return to.substr(0, slash + 1) + '.' + to.substr(slash + 1) + ".floor";
}

// Written and flushed as flush says; renamed unless the flush is once.
bool copyOne(const std::string& source, const std::string& target, const File& f, Flush flush,
             std::vector<char>& buffer) {
    const std::string to = target + '/' + f.rel;
    const std::string temp = temporaryOf(to);
    const int in = open((source + '/' + f.rel).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    // One call where the kernel copies within the file system.
    off_t done = 0;
    for (ssize_t n; ok && done < f.st.st_size; done += n)
        if ((n = copy_file_range(in, nullptr, out, nullptr, size_t(f.st.st_size - done), 0)) <= 0)
            break;
    for (ssize_t n; ok && done < f.st.st_size && (n = read(in, buffer.data(), buffer.size())) != 0;
         done += n) {
        if (n < 0 || write(out, buffer.data(), size_t(n)) != n)
            ok = false;
    }
    close(in);
    const struct timespec times[2] = {f.st.st_atim, f.st.st_mtim};
    ok = ok && futimens(out, times) == 0;
    if (flush != Flush::Once) {
        ok = ok && (flush == Flush::FsyncEach ? fsync(out) : syncfs(out)) == 0;
        ok = ok && renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
    }
    if (out >= 0)
        close(out);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    int threads = 16;
    Flush flush = Flush::SyncFs;
    bool spread = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            threads = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--flush") == 0 && i + 1 < argc) {
            const char* how = argv[++i];
            flush = std::strcmp(how, "fsync") == 0  ? Flush::FsyncEach
                    : std::strcmp(how, "once") == 0 ? Flush::Once
                                                    : Flush::SyncFs;
        } else if (std::strcmp(argv[i], "--spread") == 0)
            spread = true;
        else
            paths.emplace_back(argv[i]);
    }
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: copy-floor [--threads N] [--flush syncfs|fsync|once] "
                             "[--spread] SOURCE TARGET\n");
        return 2;
    }
    const std::string& source = paths[0];
    const std::string& target = paths[1];
    std::vector<File> files;
    std::vector<std::string> folders;
    list(source, {}, files, folders);

    const auto t0 = std::chrono::steady_clock::now();
    bool ok = true;
    for (const std::string& f : folders)
        ok = (mkdir((target + '/' + f).c_str(), 0755) == 0 || errno == EEXIST) && ok;
    // --spread: the files in turn from each folder, so that the threads
    // work in different folders.
    if (spread) {
        std::vector<File> byFolder;
        std::vector<std::vector<File>> folderFiles;
        std::vector<std::string> names;
        for (const File& f : files) {
            const std::string folder = f.rel.substr(0, f.rel.rfind('/') + 1);
            size_t k = std::find(names.begin(), names.end(), folder) - names.begin();
            if (k == names.size()) {
                names.push_back(folder);
                folderFiles.emplace_back();
            }
            folderFiles[k].push_back(f);
        }
        for (size_t i = 0; byFolder.size() < files.size(); ++i)
            for (const std::vector<File>& in : folderFiles)
                if (i < in.size())
                    byFolder.push_back(in[i]);
        files.swap(byFolder);
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            std::vector<char> buffer(1 << 17);
            for (size_t i; (i = next++) < files.size();)
                if (!copyOne(source, target, files[i], flush, buffer))
                    failed = true;
        });
    for (std::thread& t : pool)
        t.join();
    if (flush == Flush::Once) {
        const int fd = open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = fd >= 0 && syncfs(fd) == 0 && ok;
        if (fd >= 0)
            close(fd);
        next = 0;
        pool.clear();
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (size_t i; (i = next++) < files.size();) {
                    const std::string to = target + '/' + files[i].rel;
                    if (renameat2(AT_FDCWD, temporaryOf(to).c_str(), AT_FDCWD, to.c_str(),
                                  RENAME_NOREPLACE) != 0)
                        failed = true;
                }
            });
        for (std::thread& t : pool)
            t.join();
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    long long bytes = 0;
    for (const File& f : files)
        bytes += f.st.st_size;
    std::printf("{\"s\": %.4f, \"files\": %zu, \"bytes\": %lld}\n", s, files.size(), bytes);
    return ok && !failed ? 0 : 1;
}

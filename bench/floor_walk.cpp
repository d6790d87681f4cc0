// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for a search: what listing and stat-ing every entry of the given
// trees costs at least, with nothing kept. One thread walks the trees one
// after the other; with --parallel each tree has a thread of its own, which
// is the least a search on two cores could take.
//
//   floor-walk [--depth1] [--parallel] DIR...
//
// Prints {"s": seconds, "cpu_s": CPU seconds of the process, "folders": N,
// "entries": N, "bytes": N}.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

struct Totals {
    long long folders = 0, entries = 0, bytes = 0;
};

void walk(const std::string& root, bool recurse, Totals& t) {
    std::vector<std::string> pending{root};
    while (!pending.empty()) {
        const std::string dir = std::move(pending.back());
        pending.pop_back();
        DIR* d = opendir(dir.c_str());
        if (!d)
            continue;
        ++t.folders;
        const int fd = dirfd(d);
        while (const dirent* de = readdir(d)) {
            const char* name = de->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            struct stat st;
            if (fstatat(fd, name, &st, 0) != 0)
                continue;
            ++t.entries;
            if (S_ISDIR(st.st_mode)) {
                if (recurse)
                    pending.push_back(dir + '/' + name);
            } else {
                t.bytes += st.st_size;
            }
        }
        closedir(d);
    }
}

double cpuSeconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    const auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    bool recurse = true, parallel = false;
    std::vector<std::string> roots;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--depth1") == 0)
            recurse = false;
        else if (std::strcmp(argv[i], "--parallel") == 0)
            parallel = true;
        else
            roots.emplace_back(argv[i]);
    }
    if (roots.empty()) {
        std::fprintf(stderr, "usage: floor-walk [--depth1] [--parallel] DIR...\n");
        return 2;
    }
    std::vector<Totals> totals(roots.size());
    const double cpu0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    if (parallel) {
        std::vector<std::thread> threads;
        for (size_t i = 0; i < roots.size(); ++i)
            threads.emplace_back([&, i] { walk(roots[i], recurse, totals[i]); });
        for (std::thread& t : threads)
            t.join();
    } else {
        for (size_t i = 0; i < roots.size(); ++i)
            walk(roots[i], recurse, totals[i]);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = cpuSeconds() - cpu0;
    Totals t;
    for (const Totals& one : totals) {
        t.folders += one.folders;
        t.entries += one.entries;
        t.bytes += one.bytes;
    }
    std::printf("{\"s\": %.4f, \"cpu_s\": %.4f, \"folders\": %lld, \"entries\": %lld, "
                "\"bytes\": %lld}\n",
                s, cpu, t.folders, t.entries, t.bytes);
    return 0;
}

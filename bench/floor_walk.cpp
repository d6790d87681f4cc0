// The floor for a search: what listing and stat-ing every entry of the given
// trees costs at least, on one thread, with nothing kept.
//
//   floor-walk [--depth1] DIR...
//
// Prints {"s": seconds, "folders": N, "entries": N, "bytes": N}.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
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

} // namespace

int main(int argc, char** argv) {
    bool recurse = true;
    std::vector<std::string> roots;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--depth1") == 0)
            recurse = false;
        else
            roots.emplace_back(argv[i]);
    }
    if (roots.empty()) {
        std::fprintf(stderr, "usage: floor-walk [--depth1] DIR...\n");
        return 2;
    }
    Totals t;
    const auto t0 = std::chrono::steady_clock::now();
    for (const std::string& r : roots)
        walk(r, recurse, t);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("{\"s\": %.4f, \"folders\": %lld, \"entries\": %lld, \"bytes\": %lld}\n", s,
                t.folders, t.entries, t.bytes);
    return 0;
}

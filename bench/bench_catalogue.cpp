// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for the catalogue: ScanDir against a bare readdir + fstatat loop
// over the same folder, and compareCatalogues on two large catalogues.
//
//   bench_catalogue [files=100000] [repetitions=7] [folder] [scan|compare|both]
//
// Without a folder it fills a temporary one with the given number of files.
// "both" reads the folder twice at once, as a load reads its two sides.

#include "catalogue/Catalogue.h"
#include "catalogue/FileNameFilter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr qint64 Base = 1'700'000'000; // an even second, seconds since 1970

double millisecondsOf(const std::function<void()>& run) {
    const auto t0 = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double cpuMilliseconds(clockid_t clock) {
    timespec ts;
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Wall time and CPU time of one run: on a busy machine the wall time says
// little, the CPU time of the calling thread says what the run would take
// with a core to itself (a helper thread's time counts in the process only).
struct Timing {
    double wall, thread, process;
};

Timing timingOf(const std::function<void()>& run) {
    const double t0 = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    const double p0 = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    const double wall = millisecondsOf(run);
    return {wall, cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - t0,
            cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - p0};
}

// What the file system costs at least: list and stat every entry.
qint64 bareLoop(const QByteArray& dir) {
    qint64 sum = 0;
    DIR* d = opendir(dir.constData());
    if (!d)
        return -1;
    const int fd = dirfd(d);
    while (dirent* de = readdir(d)) {
        struct stat st;
        if (fstatat(fd, de->d_name, &st, 0) == 0)
            sum += st.st_size + st.st_mtim.tv_sec;
    }
    closedir(d);
    return sum;
}

void fillFolder(const QByteArray& dir, int files) {
    std::mt19937 rng(42);
    for (int i = 0; i < files; ++i) {
        const QByteArray name = dir + "/Datei_" + QByteArray::number(i) + ".txt";
        const int fd = open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) {
            std::perror("open");
            std::exit(1);
        }
        // Sizes and times vary, as in a real folder.
        if (ftruncate(fd, off_t(rng() % 5'000'000)) != 0)
            std::perror("ftruncate");
        const timespec times[2] = {{0, UTIME_OMIT},
                                   {time_t(1'500'000'000 + rng() % 200'000'000), 0}};
        futimens(fd, times);
        close(fd);
    }
}

CatalogueEntry fileItem(const QByteArray& name, qint64 mtimeUtc) {
    CatalogueEntry it;
    it.kind = EntryKind::File;
    it.icon = ImgFile;
    it.name = name;
    it.mtime = mtimeUtc;
    return it;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 100'000;
    const int reps = argc > 2 ? std::atoi(argv[2]) : 7;

    QTemporaryDir tmp(QDir::tempPath() + "/ordovin-bench-XXXXXX");
    QByteArray dir = argc > 3 ? QByteArray(argv[3]) : QFile::encodeName(tmp.path());
    if (argc <= 3) {
        std::printf("filling %s with %d files ...\n", dir.constData(), files);
        fillFolder(dir, files);
    }

    const QByteArray only = argc > 4 ? QByteArray(argv[4]) : QByteArray();

    ScanSettings settings{dir};

    if (only == "both") {
        // Two bare loops at once against two scans at once.
        bareLoop(dir);
        const FileNameFilter all(QStringLiteral(".*"));
        settings.filter = &all;
        Catalogue left, right;
        std::vector<double> ratio;
        for (int k = 0; k < reps; ++k) {
            const double b = millisecondsOf([&] {
                std::thread other([&] { bareLoop(dir); });
                bareLoop(dir);
                other.join();
            });
            left.clear();
            right.clear();
            const double s = millisecondsOf([&] {
                std::thread other([&] { right.scan(dir, settings); });
                left.scan(dir, settings);
                other.join();
            });
            ratio.push_back(s / b);
        }
        std::sort(ratio.begin(), ratio.end());
        std::printf("both sides at once, %d entries each: ScanDir against the bare loop, median "
                    "of pairs %.2f\n",
                    left.count(), ratio[ratio.size() / 2]);
        return 0;
    }
    if (only != "compare") {
        // Bare loop and ScanDir alternate, so that a busy machine hits both
        // alike; the ratio is taken per pair.
        bareLoop(dir); // warm the cache
        for (const char* filter : {".*", "\\.txt$", "doc"}) {
            const FileNameFilter fileFilter(QString::fromLatin1(filter));
            settings.filter = &fileFilter;
            Catalogue catalogue;
            std::vector<double> bare, scan, clear, ratio, bareCpu, threadCpu, processCpu;
            for (int k = 0; k < reps; ++k) {
                const Timing b = timingOf([&] { bareLoop(dir); });
                clear.push_back(millisecondsOf([&] { catalogue.clear(); }));
                const Timing s = timingOf([&] { catalogue.scan(dir, settings); });
                bare.push_back(b.wall);
                scan.push_back(s.wall);
                ratio.push_back(s.wall / b.wall);
                bareCpu.push_back(b.thread);
                threadCpu.push_back(s.thread / b.thread);
                processCpu.push_back(s.process / b.thread);
            }
            for (auto* v : {&bare, &scan, &clear, &ratio, &bareCpu, &threadCpu, &processCpu})
                std::sort(v->begin(), v->end());
            const auto med = [](const std::vector<double>& v) { return v[v.size() / 2]; };
            std::printf("filter %-7s %6d entries | bare loop best %7.1f median %7.1f ms | "
                        "ScanDir best %7.1f median %7.1f ms | ratio best/best %.2f, "
                        "median of pairs %.2f | Clear before %.1f ms\n",
                        filter, catalogue.count(), bare.front(), med(bare), scan.front(), med(scan),
                        scan.front() / bare.front(), med(ratio), med(clear));
            std::printf("               CPU time: bare loop median %7.1f ms | ScanDir against "
                        "it, median of pairs: calling thread %.2f, whole process %.2f\n",
                        med(bareCpu), med(threadCpu), med(processCpu));
        }
    }
    if (only == "scan")
        return 0;

    // Comparison: two sides of n entries each, half of them orphans on each
    // side, the rest pairs with various time differences.
    for (int n : {10'000, 100'000, 1'000'000}) {
        std::mt19937 rng(7);
        Catalogue l, r;
        const auto build = [&] {
            l.clear();
            r.clear();
            for (int i = 0; i < n; ++i) {
                const QByteArray base = "f" + QByteArray::number(i);
                // 0, 1, 2 or 4 seconds apart: three of four count as equal.
                const qint64 t = Base + qint64(rng() % 4) * 4 / 3;
                if (i % 2 == 0) {
                    l.add() = fileItem(base, t);
                    r.add() = fileItem(base, Base);
                } else {
                    l.add() = fileItem(base + "L", t);
                    r.add() = fileItem(base + "R", t);
                }
            }
            l.sort();
            r.sort();
        };
        std::vector<double> t;
        for (int k = 0; k < std::max(3, reps / 2); ++k) {
            build();
            t.push_back(millisecondsOf([&] { compareCatalogues(l, r, NameMatch::ExactBytes); }));
        }
        std::sort(t.begin(), t.end());
        std::printf("CompareColls %7d vs %7d : best %8.2f ms  median %8.2f ms  -> %d rows\n", n, n,
                    t.front(), t[t.size() / 2], l.count());
    }
    {
        // One side full of orphans, the other empty but for one entry.
        Catalogue l, r;
        for (int i = 0; i < 100'000; ++i)
            l.add() = fileItem("o" + QByteArray::number(i), Base);
        l.sort();
        r.add() = fileItem("zzz", Base);
        const double ms = millisecondsOf([&] { compareCatalogues(l, r, NameMatch::ExactBytes); });
        std::printf("CompareColls 100000 orphans vs 1 : %8.2f ms\n", ms);
    }
    return 0;
}

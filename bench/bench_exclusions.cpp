// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for the exclusion patterns: the patterns that take a backtracking
// matcher exponential time or a stack as deep as the pattern, and a set of
// everyday patterns over many paths.
//
//   bench_exclusions [paths=100000] [repetitions=5]
//
// Each figure is the median of the repetitions, in milliseconds.

#include "catalogue/ExclusionPatterns.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

double millisecondsOf(const std::function<void()>& run) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double medianOf(int repetitions, const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i)
        times.push_back(millisecondsOf(run));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Case {
    const char* what;
    QString pattern;
    QByteArray path;
};

// Paths below a root as a home folder holds them, a third with umlauts.
QList<QByteArray> everydayPaths(int count) {
    QRandomGenerator random(count);
    const QList<QByteArray> folders{"Dokumente",      "Fotos/2024/Urlaub", "src/app/node_modules/x",
                                    ".cache/mozilla", "Musik/Ärzte",       "build/out",
                                    "docs/a/b"};
    const QList<QByteArray> names{"Brief.odt",  "IMG_0001.jpg", "a.tmp",
                                  "Größe.txt",  "main.o",       "Thumbs.db",
                                  "notes.txt~", "draft.txt",    "Übersicht.pdf"};
    QList<QByteArray> paths;
    for (int i = 0; i < count; ++i)
        paths << folders[random.bounded(folders.size())] + '/' + QByteArray::number(i) +
                     names[random.bounded(names.size())];
    return paths;
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100'000;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QByteArray deep;
    for (int i = 0; i < 200; ++i)
        deep += "d/";
    // Each as the backtracking matcher failed on it, then one that passes
    // the look at the first and last characters, so every character is
    // stepped through.
    const QList<Case> cases{
        {"'**/' x10 + 'x', 200 folders deep, 'y'", QString("**/").repeated(10) + "x", deep + "y"},
        {"'**/' x10 + 'x', 200 folders deep, 'x'", QString("**/").repeated(10) + "x", deep + "x"},
        {"'*a' x11 + '*b', 60 a", QString("*a").repeated(11) + "*b", QByteArray(60, 'a')},
        {"'*a' x11 + '*b', 60 a + 'b'", QString("*a").repeated(11) + "*b",
         QByteArray(60, 'a') + 'b'},
        {"'*a' x11 + '*b', 10 a + 'b'", QString("*a").repeated(11) + "*b",
         QByteArray(10, 'a') + 'b'},
        {"'*a' x5,000 + '*b', 4,000 a + 'b'", QString("*a").repeated(5000) + "*b",
         QByteArray(4000, 'a') + 'b'},
        {"500,000 '*', a name", QString(500'000, u'*'), QByteArray("name")},
        {"500,000 '*' + 'x', 4,000 y + 'x'", QString(500'000, u'*') + "x",
         QByteArray(4000, 'y') + 'x'},
        {"500,000 '?', 255 q", QString(500'000, u'?'), QByteArray(255, 'q')},
    };
    for (const Case& c : cases) {
        bool excluded = false;
        const double ms = medianOf(repetitions, [&] {
            excluded = ExclusionPatterns({c.pattern}).excludes(c.path, false);
        });
        std::printf("%-42s %9.3f ms (with compiling the pattern), %s\n", c.what, ms,
                    excluded ? "excluded" : "kept");
    }

    const QList<QByteArray> paths = everydayPaths(count);
    const ExclusionPatterns everyday(QStringList{"*.tmp", "node_modules/", ".cache/", "build/out",
                                                 "**/target", "*.o", "[Tt]humbs.db", "*~",
                                                 "docs/**/draft.txt", "Größe*"});
    int excluded = 0;
    const double ms = medianOf(repetitions, [&] {
        excluded = 0;
        for (const QByteArray& path : paths)
            excluded += everyday.excludes(path, false) ? 1 : 0;
    });
    std::printf("10 everyday patterns on %d paths: %.1f ms, %.0f ns a path, %d excluded\n", count,
                ms, ms * 1e6 / count, excluded);
    return 0;
}

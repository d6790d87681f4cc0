// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for the profile store on large profile files: loading (which has
// always sorted after every record), saving, adding one profile, and the
// start of the main window with that file.
//
//   bench_profiles [count=5000] [repetitions=5] [window|shapes]
//
// The file is generated with the records in random order: names with many
// duplicates and case variants. Each figure is the median of the repetitions.
// "window" also times the main window's start (headless, in a temporary home);
// "shapes" the load of files nested or attributed far beyond the store's
// limits (refused) and of the largest allowed at the limits.

#include "base/OvnError.h"
#include "profiles/ProfileStore.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double millisecondsOf(const std::function<void()>& run) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Nothing is reset between runs, so each one starts from the state the previous one left. Needs at
// least one repetition, or the index below has no element to hit. With an even number the upper
// middle value is taken: 4 runs give index 2, the third fastest.
double medianOf(int repetitions, const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i)
        times.push_back(millisecondsOf(run));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The count is also the seed, so the same count yields the same file and figures stay comparable
// between runs.
QByteArray profileFile(int count) {
    QRandomGenerator random(count);
    const QStringList stems{"Daten", "Bilder", "Musik", "Ärzte", "backup", "x"};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<profiles>\n";
    for (int i = 0; i < count; ++i) {
        // The number's bound is exclusive: 5000 records draw from 0 to 1665, so names repeat. The
        // max keeps the bound at 1 when count / 3 is 0.
        QString name = stems[random.bounded(stems.size())] +
                       QString::number(random.bounded(std::max(1, count / 3)));
        if (random.bounded(3) == 0)
            name = name.toLower();
        // Both folders carry the record number, which tells records of the same name apart.
        xml += QStringLiteral("  <profil id=\"%1\">\n    <pfadLinks>/home/u/%2</pfadLinks>\n"
                              "    <pfadrechts>/media/backup/%2</pfadrechts>\n"
                              "    <filter>'.*'</filter>\n  </profil>\n")
                   .arg(name, QString::number(i))
                   .toUtf8();
    }
    return xml + "</profiles>\n";
}

// Files of the shapes the parser takes quadratic time on, and files of
// 64 MiB at the limits of depth and attributes.
QList<std::pair<const char*, QByteArray>> shapedFiles() {
    const auto nested = [](int levels, qsizetype size) {
        const QByteArray chain =
            QByteArray("<a>").repeated(levels - 1) + QByteArray("</a>").repeated(levels - 1);
        QByteArray xml = "<profiles>";
        do
            xml += chain;
        while (xml.size() + chain.size() < size);
        return xml + "</profiles>";
    };
    const auto attributes = [](int count, qsizetype size) {
        QByteArray element = "<p";
        for (int i = 0; i < count; ++i)
            element += " a" + QByteArray::number(i) + "='x'";
        element += "/>";
        QByteArray xml = "<profiles>";
        do
            xml += element;
        while (xml.size() + element.size() < size);
        return xml + "</profiles>";
    };
    return {{"100,000 levels (refused)", nested(100'000, 0)},
            {"200,000 attributes, 2.4 MB (refused)", attributes(200'000, 0)},
            {"64 levels, 64 MiB", nested(64, qsizetype(64) << 20)},
            {"64 attributes an element, 64 MiB", attributes(63, qsizetype(64) << 20)}};
}

// Name and left folder together, so that two profiles of the same name changing places still shows
// as a different order.
QStringList profileNames(const ProfileStore& store) {
    QStringList out;
    for (const Profile& p : store.profiles())
        out << p.name + u'|' + p.left;
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + "/ordovin-bench-home-XXXXXX");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/.config"));
    qputenv("ORDOVIN_MESSAGES", "stderr");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool window = argc > 3 && qstrcmp(argv[3], "window") == 0;
    const bool shapes = argc > 3 && qstrcmp(argv[3], "shapes") == 0;

    const QString configDir = home.path() + "/.config/Ordovin";
    QDir().mkpath(configDir);
    const QString path = configDir + "/ovn_Profile.xml";
    const QByteArray xml = profileFile(count);
    auto writeFile = [&] {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(xml);
    };
    writeFile();

    ProfileStore store;
    store.setFileName(path);
    const double load = medianOf(repetitions, [&] { store.load(); });
    const QStringList loaded = profileNames(store);
    const double save = medianOf(repetitions, [&] { store.save(); });
    store.load();
    const bool orderKept = profileNames(store) == loaded;
    const double sort = medianOf(repetitions, [&] { store.sortProfiles(); });
    const double add = medianOf(repetitions, [&] { store.add({"Musik7", "/neu", "/neu2", ".*"}); });
    std::printf("%d profiles (%.1f MB): load %.1f ms, save %.1f ms, sort %.1f ms, "
                "add one %.1f ms; order after save and load %s\n",
                count, double(xml.size()) / 1e6, load, save, sort, add,
                orderKept ? "unchanged" : "CHANGED");

    if (shapes) {
        for (const auto& [what, bytes] : shapedFiles()) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            f.close();
            QString outcome;
            const double ms = medianOf(repetitions, [&] {
                ProfileStore shaped;
                shaped.setReadOnly(true);
                shaped.setFileName(path);
                try {
                    shaped.load();
                    outcome = QStringLiteral("loaded");
                } catch (const OvnError& e) {
                    outcome = e.message().mid(path.size() + 1);
                }
            });
            std::printf("%s: %.1f ms, %s\n", what, ms, qPrintable(outcome));
        }
        writeFile();
    }

    if (window) {
        writeFile();
        const double start = medianOf(repetitions, [&] {
            MainWindow w;
            w.show();
            QCoreApplication::processEvents();
        });
        std::printf("%d profiles: main window start %.1f ms\n", count, start);
    }
    return orderKept ? 0 : 1;
}

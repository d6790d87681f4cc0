// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for the main window on a real pair of folder trees: the profile
// load, "suchen" on each side and, with --copy, copying the left search's
// selection followed by a fresh left search. It drives the real window
// headless with a throw-away home, and prints one JSON line. Each step gives
// its wall time "s" (the click and the repaint after it), the part spent in
// the click and the work it starts until the window is idle ("click_s"),
// and the CPU time of the whole process ("cpu_s"), which says more than the
// wall time on a busy machine. Last, "sessionL" times the comparison
// session's left search alone, without the window's expanding and painting.
//
//   ordovin-bench [--filter RE] [--hidden] [--list] [--copy] [--only STEP]
//                 [--cancel-after MS] LEFT RIGHT
//
// --only load|searchL|searchR|copy takes that step alone after the load
// (for copy: after an untimed left search), so that each can be timed on a
// freshly mounted share. --cancel-after MS clicks "abbrechen" that long
// into the left search; its "cancel_s" is the time from the click until the
// search has given up.
// --list then prints, for each search, one line per selected file row:
// "searchL|searchR L|R path", path relative to that tree's root, sorted.

#include "base/MessagePresenter.h"
#include "base/PathBelow.h"
#include "session/ComparisonSession.h"
#include "session/RowPairTree.h"
#include "ui/MainWindow.h"
#include "ui/PairTreeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// A part of the window by its object name.
template <class T> T* ui(QObject& root, const char* name) {
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Answers every question with Yes and keeps the error texts for the report.
class YesPresenter : public MessagePresenter {
public:
    void showError(const QString&, const QString& text) override { errors << text; }
    int showQuestion(const QString&, const QString&) override { return Yes; }
    QStringList errors;
};

struct Args {
    QString filter = QStringLiteral(".*");
    bool hidden = false, list = false, copy = false;
    QByteArray only;      // empty: every step
    int cancelAfter = -1; // ms into the left search; -1: never
    QString left, right;
};

bool parseArgs(int argc, char** argv, Args& a) {
    QStringList rest;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--filter" && i + 1 < argc)
            a.filter = QString::fromUtf8(argv[++i]);
        else if (arg == "--hidden")
            a.hidden = true;
        else if (arg == "--list")
            a.list = true;
        else if (arg == "--copy")
            a.copy = true;
        else if (arg == "--only" && i + 1 < argc)
            a.only = argv[++i];
        else if (arg == "--cancel-after" && i + 1 < argc)
            a.cancelAfter = QByteArray(argv[++i]).toInt();
        else if (arg.startsWith("--"))
            return false;
        else
            rest << QFile::decodeName(arg);
    }
    if (rest.size() != 2)
        return false;
    if (!a.only.isEmpty() && a.only != "load" && a.only != "searchL" && a.only != "searchR" &&
        a.only != "copy")
        return false;
    if (a.only == "copy")
        a.copy = true;
    a.left = QFileInfo(rest[0]).absoluteFilePath();
    a.right = QFileInfo(rest[1]).absoluteFilePath();
    return true;
}

// HOME and every XDG folder inside one temporary folder.
void isolateHome(const QString& h) {
    qputenv("HOME", QFile::encodeName(h));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(h + "/.config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(h + "/.local/share"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(h + "/.cache"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(h + "/.local/state"));
    const QString runtime = h + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
}

QString xmlEscape(QString s) {
    return s.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"));
}

// The profile file as the profile store writes it, and the window state
// pointing at its only profile.
void writeSettings(const QString& home, const Args& a) {
    const QString dir = home + "/.config/Ordovin";
    QDir().mkpath(dir);
    QString filter = a.filter;
    filter.replace(u'\'', QStringLiteral("''"));
    const QString profiles =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<profiles>\n"
                       "  <profil id=\"Bench\"><pfadLinks>%1</pfadLinks><pfadrechts>%2"
                       "</pfadrechts><filter>'%3'</filter></profil>\n</profiles>\n")
            .arg(xmlEscape(a.left), xmlEscape(a.right), xmlEscape(filter));
    QFile p(dir + "/ovn_Profile.xml");
    p.open(QIODevice::WriteOnly);
    p.write(profiles.toUtf8());
    QFile s(dir + "/Ordovin.xml");
    s.open(QIODevice::WriteOnly);
    s.write("<?xml version=\"1.0\"?><CONFIG><MainForm><aktuellesProfil Value=\"0\"/>"
            "</MainForm></CONFIG>");
}

qint64 statusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

double cpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Timing {
    double wall = 0, click = 0, cpu = 0;
};

// The window reads, searches and copies while it handles its events: the
// step lasts until it is idle again.
void untilIdle(MainWindow& w) {
    while (w.isBusy()) {
        QEventLoop loop;
        QObject::connect(&w, &MainWindow::idle, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

Timing timingOf(MainWindow& w, const std::function<void()>& run) {
    using Clock = std::chrono::steady_clock;
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    run();
    untilIdle(w);
    const auto t1 = Clock::now();
    // What the user sees belongs to the step: the repaint after it.
    QApplication::processEvents();
    const auto t2 = Clock::now();
    return {std::chrono::duration<double>(t2 - t0).count(),
            std::chrono::duration<double>(t1 - t0).count(), cpuSeconds() - cpu0};
}

qint64 rowCount(RowPairTree& rows) {
    qint64 n = 0;
    RowPairTree::forEach(rows.root(), [&](RowPair*) { ++n; });
    return n;
}

QString stepJson(MainWindow& w, const Timing& t, bool search) {
    const qint64 rows = rowCount(w.session().rows());
    QString s = QStringLiteral("{\"s\": %1, \"click_s\": %2, \"cpu_s\": %3, "
                               "\"rows_left\": %4, \"rows_right\": %4")
                    .arg(t.wall, 0, 'f', 4)
                    .arg(t.click, 0, 'f', 4)
                    .arg(t.cpu, 0, 'f', 4)
                    .arg(rows);
    if (search)
        s += QStringLiteral(", \"anzDatLeft\": %1, \"CountLeft\": %2, \"anzDatRght\": %3, "
                            "\"CountRght\": %4")
                 .arg(w.session().selection().count(Side::Left).files)
                 .arg(w.session().selection().count(Side::Left).bytes)
                 .arg(w.session().selection().count(Side::Right).files)
                 .arg(w.session().selection().count(Side::Right).bytes);
    s += QStringLiteral(", \"rss_kb\": %1, \"peak_rss_kb\": %2}")
             .arg(statusKb("VmRSS"))
             .arg(statusKb("VmHWM"));
    return s;
}

// The selected file rows of both trees, as --list prints them.
void listSelection(MainWindow& w, const char* button, QByteArray& out) {
    for (Side side : {Side::Left, Side::Right}) {
        const QByteArray& root = w.session().rows().rootPath(side);
        QList<QByteArray> lines;
        for (RowPair* row : w.session().rows().selectedRows(side)) {
            const RowData& entry = row->entry[side];
            if (entry.kind == EntryKind::File && !entry.name.isEmpty())
                lines << pathBelow(w.session().rows().allPath(row, side), root);
        }
        std::sort(lines.begin(), lines.end());
        for (const QByteArray& l : lines)
            out += QByteArray(button) + (side == Side::Left ? " L " : " R ") + l + '\n';
    }
}

} // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parseArgs(argc, argv, args)) {
        std::fprintf(
            stderr, "usage: ordovin-bench [--filter RE] [--hidden] [--list] [--copy] [--only STEP] "
                    "[--cancel-after MS] LEFT RIGHT\n");
        return 2;
    }
    QTemporaryDir home(QDir::tempPath() + "/ordovin-bench-home-XXXXXX");
    isolateHome(home.path());
    writeSettings(home.path(), args);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ordovin"));
    YesPresenter presenter;
    setMessagePresenter(&presenter);
    int rc = 0;
    {
        MainWindow w;
        w.resize(1200, 800);
        if (args.hidden)
            ui<QCheckBox>(w, "cb_AllowHidden")->setChecked(true);
        QApplication::processEvents();
        const qint64 baseRss = statusKb("VmRSS");

        QStringList steps;
        QByteArray listed;
        // Showing the window loads the stored profile.
        const Timing load = timingOf(w, [&] { w.show(); });
        steps << QStringLiteral("\"load\": ") + stepJson(w, load, false);

        const auto step = [&](const char* name) {
            return args.only.isEmpty() || args.only == name;
        };
        if (step("searchL")) {
            std::chrono::steady_clock::time_point cancelled;
            if (args.cancelAfter >= 0)
                QTimer::singleShot(args.cancelAfter, &w, [&] {
                    cancelled = std::chrono::steady_clock::now();
                    ui<QPushButton>(w, "bbt_Abbrechen")->click();
                });
            const Timing searchL =
                timingOf(w, [&] { ui<QPushButton>(w, "bbt_FindLinks")->click(); });
            QString json = stepJson(w, searchL, true);
            if (args.cancelAfter >= 0) {
                const double s = cancelled.time_since_epoch().count() == 0
                                     ? -1
                                     : std::chrono::duration<double>(
                                           std::chrono::steady_clock::now() - cancelled)
                                           .count();
                json.insert(1, QStringLiteral("\"cancel_s\": %1, ").arg(s, 0, 'f', 4));
            }
            steps << QStringLiteral("\"searchL\": ") + json;
            if (args.list)
                listSelection(w, "searchL", listed);
        }

        if (step("searchR")) {
            ui<QPushButton>(w, "bbt_Refresh")->click();
            untilIdle(w);
            const Timing searchR =
                timingOf(w, [&] { ui<QPushButton>(w, "bbt_FindRchts")->click(); });
            steps << QStringLiteral("\"searchR\": ") + stepJson(w, searchR, true);
            if (args.list)
                listSelection(w, "searchR", listed);
        }

        if (args.copy && step("copy")) {
            ui<QPushButton>(w, "bbt_Refresh")->click();
            untilIdle(w);
            ui<QPushButton>(w, "bbt_FindLinks")->click();
            untilIdle(w);
            QApplication::processEvents();
            const Timing copy =
                timingOf(w, [&] { ui<QPushButton>(w, "bbt_CopyLeftToRght")->click(); });
            steps << QStringLiteral("\"copy\": ") + stepJson(w, copy, false);
        }
        if (args.copy && args.only.isEmpty()) {
            const Timing again = timingOf(w, [&] { ui<QPushButton>(w, "bbt_FindLinks")->click(); });
            steps << QStringLiteral("\"searchL_after_copy\": ") + stepJson(w, again, true);
            if (args.list)
                listSelection(w, "searchL", listed);
        }
        if (!args.copy && args.only.isEmpty()) {
            ui<QPushButton>(w, "bbt_Refresh")->click();
            untilIdle(w);
            QApplication::processEvents();
            const double cpu0 = cpuSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            w.session().search(Side::Left);
            const double s =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            steps << QStringLiteral("\"sessionL\": {\"s\": %1, \"cpu_s\": %2}")
                         .arg(s, 0, 'f', 4)
                         .arg(cpuSeconds() - cpu0, 0, 'f', 4);
            QApplication::processEvents();
        }
        QString errors;
        for (const QString& e : presenter.errors) {
            QString t = e;
            t.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
            t.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
            errors += (errors.isEmpty() ? QStringLiteral("\"") : QStringLiteral(", \"")) + t +
                      QStringLiteral("\"");
        }
        const QString json =
            QStringLiteral("{%1, \"base_rss_kb\": %2, \"peak_rss_kb\": %3, \"errors\": [%4]}")
                .arg(steps.join(QStringLiteral(", ")))
                .arg(baseRss)
                .arg(statusKb("VmHWM"))
                .arg(errors);
        std::printf("%s\n", json.toUtf8().constData());
        std::fwrite(listed.constData(), 1, size_t(listed.size()), stdout);
        rc = presenter.errors.isEmpty() ? 0 : 1;
        w.hide();
    }
    setMessagePresenter(nullptr);
    return rc;
}

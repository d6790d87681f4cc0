// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DirFixture.h"
#include "fs/TemporaryName.h"
#include "session/RowPair.h"
#include "session/SessionSettings.h"

#include <QStringList>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

// The pairs of folder trees the tests of the session and of the walk read,
// one family: each built below L and R of a DirFixture, and the helpers that
// look at what was read of them.
namespace sessionpairs {

constexpr time_t T = DirFixture::DefaultTime;

inline SessionSettings settings(const QByteArray& left, const QByteArray& right,
                                bool hidden = false, const QString& filter = QStringLiteral(".*")) {
    SessionSettings s;
    s.roots = PerSide<QByteArray>{{left, right}};
    s.filter = filter;
    s.hidden = hidden;
    return s;
}

inline SessionSettings settings(const DirFixture& fx, bool hidden = false) {
    return settings(fx.path("L"), fx.path("R"), hidden);
}

// left:  a/ (new.txt, same.txt, older.txt), only-left/ (x.txt),
//        newer.txt, orphan.txt, same.txt, .hidden
// right: a/ (same.txt, older.txt), newer.txt, same.txt, right-only.txt
inline void basic(const DirFixture& fx) {
    for (const char* d : {"L", "R", "L/a", "R/a", "L/only-left"})
        fx.dir(d);
    fx.file("L/a/new.txt", T, 10);
    fx.file("L/a/same.txt", T, 1);
    fx.file("R/a/same.txt", T, 1);
    fx.file("L/a/older.txt", T - 100, 2);
    fx.file("R/a/older.txt", T, 2);
    fx.file("L/only-left/x.txt", T, 30);
    fx.file("L/newer.txt", T + 100, 5);
    fx.file("R/newer.txt", T, 5);
    fx.file("L/orphan.txt", T, 7);
    fx.file("L/same.txt", T, 3);
    fx.file("R/same.txt", T, 3);
    fx.file("L/.hidden", T, 1);
    fx.file("R/right-only.txt", T, 4);
    fx.setTime("L/a", T);
    fx.setTime("R/a", T);
}

// Folders f0..f9 on both sides, each with a newer file on the left, an
// orphan, a folder below with a file only on the right, and a few files at
// the top.
inline void tenFolders(const DirFixture& fx) {
    for (const char* side : {"L", "R"})
        fx.dir(side);
    for (int i = 0; i < 10; ++i) {
        const QByteArray f = "f" + QByteArray::number(i);
        for (const char* side : {"L/", "R/"}) {
            fx.dir(side + f);
            fx.dir(side + f + "/sub");
        }
        fx.file("L/" + f + "/newer", T + 100, 3);
        fx.file("R/" + f + "/newer", T, 3);
        fx.file("L/" + f + "/orphan", T, 5);
        fx.file("R/" + f + "/sub/right", T, 7);
    }
    fx.file("L/top", T, 1);
    fx.file("R/top", T - 100, 1);
    fx.file("R/only-right", T, 2);
}

// Conflicts, case twins and case pairs, special files, links back up the
// tree and into the other side, hidden and filtered entries, one side's
// folders whole and not, leftovers of killed copies.
inline void tricky(const DirFixture& fx) {
    for (const char* d :
         {"L", "R", "L/a", "R/a", "L/a/deep", "L/a/deep/er", "L/Foto", "R/foto", "R/only-r",
          "R/only-r/sub", "R/only-r-hidden", "L/only-l", "L/only-l/x", "R/a/gone", "R/a/gone/more"})
        fx.dir(d);
    fx.file("L/a/same.txt", T, 3);
    fx.file("R/a/same.txt", T, 3);
    fx.file("L/a/conflict.txt", T, 3);
    fx.file("R/a/conflict.txt", T, 5);
    fx.file("L/a/newer.txt", T + 100, 3);
    fx.file("R/a/newer.txt", T, 3);
    fx.file("L/a/older.txt", T - 100, 3);
    fx.file("R/a/older.txt", T, 3);
    fx.file("L/a/deep/er/x.txt", T, 9);
    fx.file("L/A.txt", T, 1);
    fx.file("L/a.txt", T, 2);
    fx.file("R/a.TXT", T, 4);
    fx.file("L/Readme.md", T + 10, 5);
    fx.file("R/README.md", T, 5);
    fx.file("L/Foto/bild.jpg", T, 8);
    fx.file("R/foto/bild.jpg", T - 50, 8);
    fx.file("R/only-r/sub/r.txt", T, 2);
    fx.file("R/only-r/r2.txt", T, 2);
    fx.file("R/only-r-hidden/.h", T, 2);
    fx.file("R/only-r-hidden/v.txt", T, 2);
    fx.file("R/a/gone/more/m.tmp", T, 1);
    fx.file("R/a/gone/g.txt", T, 1);
    fx.file("L/only-l/x/y.txt", T, 1);
    fx.file("L/.hidden", T, 1);
    fx.file("R/right.txt", T, 1);
#ifndef Q_OS_WIN
    QCOMPARE(::mkfifo(fx.path("L/pipe").constData(), 0644), 0);
    QCOMPARE(::mkfifo(fx.path("R/a/rpipe").constData(), 0644), 0);
    QCOMPARE(::symlink("..", fx.path("L/a/up").constData()), 0);
    QCOMPARE(::symlink(fx.path("R").constData(), fx.path("L/a/into-right").constData()), 0);
    QCOMPARE(::symlink("../..", fx.path("R/only-r/sub/loop").constData()), 0);
#endif
    fx.file("R/a/" + TemporaryName::make("g.txt"), T, 0);
    fx.file("R/" + TemporaryName::make("x"), T, 0);
    fx.setTime("R/a", T);
}

inline RowPair* child(RowPair* parent, const QByteArray& name) {
    for (auto& c : parent->children)
        if (c->entry[Side::Left].name == name || c->entry[Side::Right].name == name)
            return c.get();
    return nullptr;
}

// The names of side's rows below parent, empty for a placeholder.
inline QStringList names(const RowPair* parent, Side side) {
    QStringList out;
    for (const auto& c : parent->children)
        out << QString::fromUtf8(c->entry[side].name);
    return out;
}

// Paths relative to a root, sorted.
inline QStringList relative(const QList<QByteArray>& paths, const QByteArray& root) {
    QStringList out;
    for (const QByteArray& p : paths) {
        if (!p.startsWith(root + '/'))
            out << QStringLiteral("outside: ") + QString::fromUtf8(p);
        else
            out << QString::fromUtf8(p.mid(root.size() + 1));
    }
    out.sort();
    return out;
}

} // namespace sessionpairs

// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestEnv.h"
#include "catalogue/ExclusionPatterns.h"

// Patterns against a table of paths below the root.
class TestExclusions : public QObject {
    Q_OBJECT

private slots:
    // Each row becomes one run of patterns(), which builds a set from that single pattern. The
    // order of the columns has to match the order in which the row helper streams its values.
    void patterns_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("excluded");
        // The pattern is decoded to a QString while the path stays raw bytes, so the umlaut row
        // also checks that the two encodings meet.
        auto row = [](const char* tag, const char* pattern, const char* path, bool folder,
                      bool excluded) {
            QTest::newRow(tag) << QString::fromUtf8(pattern) << QByteArray(path) << folder
                               << excluded;
        };
        row("name anywhere, top", "*.tmp", "a.tmp", false, true);
        row("name anywhere, deep", "*.tmp", "x/y/a.tmp", false, true);
        row("name anywhere, a folder too", "*.tmp", "x/b.tmp", true, true);
        row("other extension", "*.tmp", "a.tmp.txt", false, false);
        row("hidden name", "*.tmp", ".x.tmp", false, true);
        // A slash at the end limits the pattern to folders but does not tie it to the root:
        // app/node_modules is taken as a folder and left alone as a file.
        row("folders only: folder", "node_modules/", "app/node_modules", true, true);
        row("folders only: a file of that name", "node_modules/", "app/node_modules", false, false);
        row("folders only: hidden", ".cache/", ".cache", true, true);
        row("folders only: deeper", ".cache/", "home/u/.cache", true, true);
        // A slash in front or in the middle ties the pattern to the root, unlike *.tmp, which is
        // found at every depth.
        row("anchored: at the root", "build/out", "build/out", true, true);
        row("anchored: not deeper", "build/out", "src/build/out", true, false);
        row("leading slash anchors", "/TODO", "TODO", false, true);
        row("leading slash, not deeper", "/TODO", "docs/TODO", false, false);
        row("star stays in a name", "docs/*.txt", "docs/sub/a.txt", false, false);
        row("star in a name", "docs/*.txt", "docs/a.txt", false, true);
        row("double star spans folders", "docs/**/draft.txt", "docs/a/b/draft.txt", false, true);
        row("double star: no folder", "docs/**/draft.txt", "docs/draft.txt", false, true);
        row("double star in front", "**/build", "a/b/build", true, true);
        row("question mark", "file?.log", "file1.log", false, true);
        row("question mark, not a slash", "a?b", "a/b", false, false);
        row("set", "[ab]*.c", "b1.c", false, true);
        row("set, outside", "[ab]*.c", "c1.c", false, false);
        row("negated set", "[!a]*.c", "a1.c", false, false);
        row("range", "v[0-9].txt", "v7.txt", false, true);
        // The C++ literal holds the pattern a\*b, in which the star is an ordinary character.
        row("escaped star", "a\\*b", "a*b", false, true);
        row("escaped star, not a wildcard", "a\\*b", "axb", false, false);
        row("umlauts", "Größe*", "Größe 1.txt", false, true);
        row("whole name only", "tmp", "tmpfile", false, false);
        row("blank pattern takes nothing", "   ", "a", false, false);
    }
    void patterns() {
        QFETCH(QString, pattern);
        QFETCH(QByteArray, path);
        QFETCH(bool, folder);
        QFETCH(bool, excluded);
        QCOMPARE(ExclusionPatterns({pattern}).excludes(path, folder), excluded);
    }

    void fromAFile() {
        // Comment lines and empty lines are dropped and blanks around a pattern are trimmed, so
        // five lines leave two patterns.
        const QStringList patterns =
            ExclusionPatterns::fromText("# caches\n.cache/\n\n  *.tmp  \n#*.log\n");
        QCOMPARE(patterns, (QStringList{".cache/", "*.tmp"}));
        const ExclusionPatterns set(patterns);
        QVERIFY(set.excludes("a/.cache", true));
        // The line #*.log counts as a comment, not as a pattern for names ending in .log.
        QVERIFY(!set.excludes("a.log", false));
        QVERIFY(ExclusionPatterns().isEmpty());
    }
};

OVN_TEST_MAIN_CORE(TestExclusions)
#include "tst_exclusions.moc"

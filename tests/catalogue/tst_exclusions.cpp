// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestEnv.h"
#include "catalogue/ExclusionPatterns.h"

#include <QRandomGenerator>

namespace {

// The characters of a name, a byte that is not part of a valid UTF-8
// character as one of its own (above Unicode).
QList<char32_t> charactersOf(const QByteArray& name) {
    // A lone 0xff becomes 0x1100ff, beyond the last code point 0x10FFFF, so it can equal no
    // decoded character. Splitting n such bytes gives n + 1 parts, so one marker goes before each
    // part but the first: "a\xff\xffb" gives a, marker, marker, b.
    QList<char32_t> out;
    // Only valid UTF-8 is generated below, apart from lone 0xff bytes.
    const QList<QByteArray> parts = name.split('\xff');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out << 0x1100ff;
        // toUcs4 yields one entry per code point, so "ä" counts once although it is two bytes.
        for (const uint c : QString::fromUtf8(parts[i]).toUcs4())
            out << char32_t(c);
    }
    return out;
}

// The pattern language the plain way, backtracking on characters: slow on
// purpose, right by construction, for short patterns and names.
bool reference(QStringView p, const QList<char32_t>& s, qsizetype at) {
    // Each call settles the first piece of p at position at and leaves the rest to the recursion.
    // The pattern must use up the whole name, so an empty rest matches only at its end.
    if (p.isEmpty())
        return at == s.size();
    if (p.startsWith(u"**/") && reference(p.sliced(3), s, at))
        return true;
    // Has to come before the single star, which would also accept this prefix and then stop at the
    // first slash.
    if (p.startsWith(u"**")) {
        for (qsizetype i = at; i <= s.size(); ++i)
            if (reference(p.sliced(2), s, i))
                return true;
        return false;
    }
    if (p.startsWith(u'*')) {
        // The rest is tried before the slash check, so a star may end in front of a slash but
        // never take it. i runs up to s.size() so that the star can also take everything to the
        // end.
        for (qsizetype i = at; i <= s.size(); ++i) {
            if (reference(p.sliced(1), s, i))
                return true;
            if (i < s.size() && s[i] == u'/')
                return false;
        }
        return false;
    }
    // Only the stars can match nothing; the pieces below each need one character.
    if (at == s.size())
        return false;
    const char32_t c = s[at];
    if (p.startsWith(u'?'))
        return c != u'/' && reference(p.sliced(1), s, at + 1);
    // Just the two sets that the random test puts into its patterns are known here. The negated
    // one must refuse the slash explicitly, or "[!ä]" would step into another folder.
    if (p.startsWith(u"[!ä]"))
        return c != u'/' && c != U'ä' && reference(p.sliced(4), s, at + 1);
    if (p.startsWith(u"[a-b]"))
        return (c == u'a' || c == u'b') && reference(p.sliced(5), s, at + 1);
    // An escaped star is two units of pattern but one character of the name, hence the two
    // different steps.
    const char32_t literal = p.startsWith(u"\\*") ? u'*' : p.at(0).unicode();
    return c == literal && reference(p.sliced(p.startsWith(u"\\*") ? 2 : 1), s, at + 1);
}

} // namespace

// Patterns against a table of paths below the root.
class TestExclusions : public QObject {
    Q_OBJECT

private slots:
    void patterns_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("excluded");
        auto row = [](const char* tag, const char* pattern, const char* path, bool folder,
                      bool excluded) {
            // The pattern is decoded to text while the path stays raw bytes, so that rows can hold
            // names that are not valid UTF-8.
            QTest::newRow(tag) << QString::fromUtf8(pattern) << QByteArray(path) << folder
                               << excluded;
        };
        row("name anywhere, top", "*.tmp", "a.tmp", false, true);
        row("name anywhere, deep", "*.tmp", "x/y/a.tmp", false, true);
        row("name anywhere, a folder too", "*.tmp", "x/b.tmp", true, true);
        row("other extension", "*.tmp", "a.tmp.txt", false, false);
        row("hidden name", "*.tmp", ".x.tmp", false, true);
        // The slash at the end limits the pattern to folders but does not anchor it: it still
        // matches at any depth. A slash in front or in the middle does anchor.
        row("folders only: folder", "node_modules/", "app/node_modules", true, true);
        row("folders only: a file of that name", "node_modules/", "app/node_modules", false, false);
        row("folders only: hidden", ".cache/", ".cache", true, true);
        row("folders only: deeper", ".cache/", "home/u/.cache", true, true);
        row("anchored: at the root", "build/out", "build/out", true, true);
        row("anchored: not deeper", "build/out", "src/build/out", true, false);
        row("leading slash anchors", "/TODO", "TODO", false, true);
        row("leading slash, not deeper", "/TODO", "docs/TODO", false, false);
        row("star stays in a name", "docs/*.txt", "docs/sub/a.txt", false, false);
        row("star in a name", "docs/*.txt", "docs/a.txt", false, true);
        row("double star spans folders", "docs/**/draft.txt", "docs/a/b/draft.txt", false, true);
        row("double star: no folder", "docs/**/draft.txt", "docs/draft.txt", false, true);
        row("double star in front", "**/build", "a/b/build", true, true);
        row("double star: the whole name after it", "docs/**/draft.txt", "docs/a/1draft.txt", false,
            false);
        row("double star at the end: no folder", "x**/y", "xy", false, true);
        row("question mark", "file?.log", "file1.log", false, true);
        row("question mark, not a slash", "a?b", "a/b", false, false);
        row("set", "[ab]*.c", "b1.c", false, true);
        row("set, outside", "[ab]*.c", "c1.c", false, false);
        row("negated set", "[!a]*.c", "a1.c", false, false);
        row("range", "v[0-9].txt", "v7.txt", false, true);
        row("escaped star", "a\\*b", "a*b", false, true);
        row("escaped star, not a wildcard", "a\\*b", "axb", false, false);
        row("umlauts", "Größe*", "Größe 1.txt", false, true);
        row("whole name only", "tmp", "tmpfile", false, false);
        row("blank pattern takes nothing", "   ", "a", false, false);
        // Characters, not bytes.
        row("question mark: an umlaut", "?.txt", "\xc3\x9c.txt", false, true);
        row("question mark: four bytes", "?.txt", "\xf0\x9f\x98\x80.txt", false, true);
        // The umlaut is two bytes but one character, so the second question mark finds only the
        // dot and the match fails.
        row("question marks: not half an umlaut", "??.txt", "\xc3\x9c.txt", false, false);
        // The literal is split because "b" and "e" are hex digits and would otherwise be read as
        // part of the escape \xbc.
        row("set of umlauts", "[äöü]ber",
            "\xc3\xbc"
            "ber",
            false, true);
        row("set of umlauts, another", "[äöü]ber",
            "\xc3\xa4"
            "ber",
            false, true);
        row("range beyond ASCII", "[à-ÿ].txt", "\xc3\xa9.txt", false, true);
        row("negated set: one umlaut", "[!a-z].txt", "\xc3\x84.txt", false, true);
        row("in a folder path", "Fotos/?/*.jpg", "Fotos/\xc3\x84/a.jpg", false, true);
        // A byte that is no part of a UTF-8 character is one character of its own.
        row("stray byte: question mark", "bad?", "bad\xff", false, true);
        row("stray bytes: two", "bad?", "bad\xff\xfe", false, false);
        row("stray bytes: two question marks", "bad??", "bad\xff\xfe", false, true);
        row("stray byte: star", "*.tmp", "\xfe\xff.tmp", false, true);
        row("stray byte: negated set", "[!a]x", "\x80x", false, true);
        // The range reaches the last code point, yet a stray byte is outside it, while the negated
        // set in the row above does take it.
        row("stray byte: no set holds it", "[a-\U0010FFFF]x", "\x80x", false, false);
        row("cut-off character: two", "?\?(", "\xe2\x82(", false, true);
        row("overlong slash: two", "a??b",
            "a\xc0\xaf"
            "b",
            false, true);
        // 0xc0 0xaf would be "/" in a lax decoder. Here the bytes are two stray characters, so a
        // single star may run across them.
        row("overlong slash is no slash", "a*b",
            "a\xc0\xaf"
            "b",
            false, true);
        row("surrogate: three", "???", "\xed\xa0\x80", false, true);
        // Stars side by side.
        row("three stars before a slash", "a***/x", "a/x", false, true);
        row("double star slash star", "**/*.o", "b.o", false, true);
        row("star, then a double star", "a/***", "a/b/c", false, true);
        // Two stars cross folders even with no slash after them: here they take "x/y" and leave
        // the "b".
        row("star stays in a name, twice", "a/**b", "a/x/yb", false, true);
        row("single stars stay in a name", "a/**/b/*", "a/b/c/d", false, false);
    }
    void patterns() {
        QFETCH(QString, pattern);
        QFETCH(QByteArray, path);
        QFETCH(bool, folder);
        QFETCH(bool, excluded);
        QCOMPARE(ExclusionPatterns({pattern}).excludes(path, folder), excluded);
    }

    // Patterns that backtracking takes exponential time or stack depth on
    // finish, with the right answer (their times: bench/bench_exclusions).
    void pathologicalPatternsFinish_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("excluded");
        QByteArray deep;
        for (int i = 0; i < 200; ++i)
            deep += "d/";
        QTest::newRow("'**/' ten times, a deep path")
            << QString("**/").repeated(10) + "x" << deep + "y" << false;
        QTest::newRow("'**/' ten times, a deep path, found")
            << QString("**/").repeated(10) + "x" << deep + "x" << true;
        // With no b to find, plain backtracking would try every choice of 11 out of 60 a, more
        // than 300 billion.
        QTest::newRow("'*a' eleven times, 60 a")
            << QString("*a").repeated(11) + "*b" << QByteArray(60, 'a') << false;
        QTest::newRow("'*a' eleven times, 60 a and a b")
            << QString("*a").repeated(11) + "*b" << QByteArray(60, 'a') + "b" << true;
        // One a short: eleven are needed and the path has ten.
        QTest::newRow("'*a' eleven times, ten a and a b")
            << QString("*a").repeated(11) + "*b" << QByteArray(10, 'a') + "b" << false;
        QTest::newRow("'*a' 5,000 times, 4,000 a and a b")
            << QString("*a").repeated(5000) + "*b" << QByteArray(4000, 'a') + "b" << false;
        QTest::newRow("500,000 stars") << QString(500000, u'*') << QByteArray("name") << true;
        QTest::newRow("500,000 stars and an x")
            << QString(500000, u'*') + "x" << QByteArray(4000, 'y') << false;
        QTest::newRow("500,000 question marks")
            << QString(500000, u'?') << QByteArray(255, 'q') << false;
        // The pattern needs 250,000 slashes and the path has 200.
        QTest::newRow("250,000 '*/' on a deep path")
            << QString("*/").repeated(250000) + "z" << deep + "z" << false;
    }
    void pathologicalPatternsFinish() {
        QFETCH(QString, pattern);
        QFETCH(QByteArray, path);
        QFETCH(bool, excluded);
        QCOMPARE(ExclusionPatterns({pattern}).excludes(path, false), excluded);
    }

    // Random patterns and names, as the plain backtracking matcher sees
    // them; below a first folder, so that every pattern is on the whole path.
    void agreesWithThePlainMatcher() {
        const QStringList pieces{"a", "b", "ä", "/", "*", "**", "**/", "?", "[!ä]", "[a-b]", "\\*"};
        // Both bytes of the umlaut are one entry, so a path is valid UTF-8 but for 0xff, as
        // charactersOf requires.
        const QList<QByteArray> letters{"a", "b", "\xc3\xa4", "/", "*", "\xff"};
        // The fixed seed gives the same rounds on each run, so a failure can be repeated.
        QRandomGenerator random(28);
        for (int round = 0; round < 20000; ++round) {
            QString pattern = "r/";
            for (int n = int(random.bounded(7)); n > 0; --n)
                pattern += pieces[random.bounded(pieces.size())];
            QByteArray path = "r/";
            for (int n = int(random.bounded(9)); n > 0; --n)
                path += letters[random.bounded(letters.size())];
            // A trailing "/" says "folders only" and is not matched.
            QString glob = pattern;
            // Only the reference gets the shortened pattern, "r/a//" as "r/a"; the class under
            // test gets it whole. The path is passed as a folder below, so that "folders only"
            // cannot make the two differ.
            while (glob.endsWith(u'/'))
                glob.chop(1);
            const bool expected = reference(glob, charactersOf(path), 0);
            QVERIFY2(ExclusionPatterns({pattern}).excludes(path, true) == expected,
                     qPrintable(pattern + " on " + QString::fromLatin1(path.toHex()) +
                                (expected ? " should match" : " should not match")));
        }
    }

    void fromAFile() {
        const QStringList patterns =
            ExclusionPatterns::fromText("# caches\n.cache/\n\n  *.tmp  \n#*.log\n");
        // Blank lines and lines starting with "#" give no pattern, and spaces around a pattern are
        // dropped.
        QCOMPARE(patterns, (QStringList{".cache/", "*.tmp"}));
        const ExclusionPatterns set(patterns);
        QVERIFY(set.excludes("a/.cache", true));
        QVERIFY(!set.excludes("a.log", false));
        QVERIFY(ExclusionPatterns().isEmpty());
    }
};

OVN_TEST_MAIN_CORE(TestExclusions)
#include "tst_exclusions.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueText.h"
#include "DirFixture.h"
#include "TestEnv.h"
#include "Unprivileged.h"
#include "base/OvnError.h"
#include "catalogue/Catalogue.h"
#include "catalogue/FileNameFilter.h"
#include "catalogue/RequestPool.h"
#include "catalogue/RootFolder.h"
#include "catalogue/SizeFormatter.h"
#include "fs/MemoryFileSystem.h"

#include <QLocale>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <thread>

class TestDirScan : public QObject {
    Q_OBJECT

    // The roots and the hidden switch of the scans below; m_filter their filter.
    struct Roots {
        // Filled with QFile::decodeName from the fixture's bytes and turned back with
        // QFile::encodeName in settings(), so the root reaches the scan in the same encoding as
        // the scanned path.
        QString left, right;
        bool hidden = false;
    } m_roots;
    // Owned here because settings() passes on a plain pointer; the filter has to outlive the scans
    // that use it, including those on other threads.
    std::unique_ptr<FileNameFilter> m_filter;

    void useFilter(const QString& expression) {
        // Replacing the filter destroys the previous one, so settings built before this call point
        // to a filter that is gone and must be built again.
        m_filter = std::make_unique<FileNameFilter>(expression);
    }

    // Call useFilter() first, since before that the filter pointer is null. The optional members
    // requests and stop are not filled in here; tests that need them set them on the returned
    // value.
    ScanSettings settings(bool leftSide = true) const {
        return {QFile::encodeName(leftSide ? m_roots.left : m_roots.right), m_roots.hidden,
                m_filter.get()};
    }

    // Takes the left root as its base. If the scan throws, the local catalogue is lost with the
    // exception, so tests that look at what was collected before an error keep a Catalogue of
    // their own and call its scan() directly.
    Catalogue scan(const QByteArray& path, const QString& filter = QStringLiteral(".*")) {
        useFilter(filter);
        Catalogue c;
        c.scan(path, settings());
        return c;
    }

private slots:
    void initTestCase() {
        // A zone with clock changes, to see that local time follows them.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library take up the changed TZ at once, before times are converted in this
        // process.
        tzset();
    }
    // Qt Test runs this before each data row. The size tests change the default locale, so without
    // the reset here a later expectation such as "1.234.567" would depend on which test ran before
    // it.
    void init() {
        m_roots.hidden = false;
        m_roots.right = QString();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // The prefix tells sortOrder() what to create and is cut off before the name is used. The
    // entries are created in the order given, the expected names are in catalogue order.
    void sortOrder_data() {
        QTest::addColumn<QByteArrayList>("entries"); // "d:" folder, "f:" file
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ASCII case ignored")
            << QByteArrayList{"f:Zeta", "f:alpha"} << QStringList{"alpha", "Zeta"};
        // At the first difference '1' (0x31) is below '9' (0x39), so file10 precedes file9
        // although 10 is the larger number.
        QTest::newRow("byte order, not numbers")
            << QByteArrayList{"f:file9", "f:file10"} << QStringList{"file10", "file9"};
        // In UTF-8 the umlaut begins with the byte 0xC3, which is above every ASCII letter.
        QTest::newRow("umlaut after ASCII")
            << QByteArrayList{"f:Äpfel", "f:Birne"} << QStringList{"Birne", "Äpfel"};
        // Case is ignored for ASCII letters alone: Ä is C3 84 and ä is C3 A4, so the two have
        // different keys and the capital comes first by its second byte.
        QTest::newRow("umlaut case kept")
            << QByteArrayList{"f:äpfel", "f:Äpfel"} << QStringList{"Äpfel", "äpfel"};
        QTest::newRow("folders first") << QByteArrayList{"f:aa", "d:zz"} << QStringList{"zz", "aa"};
        QTest::newRow("shorter first")
            << QByteArrayList{"f:ab", "f:a", "d:Bx", "d:ax"} << QStringList{"ax", "Bx", "a", "ab"};
        // Equal keys by their bytes, capitals first, in whatever order listed.
        QTest::newRow("file twins by bytes")
            << QByteArrayList{"f:a.txt", "f:A.TXT", "f:b", "f:A.txt"}
            << QStringList{"A.TXT", "A.txt", "a.txt", "b"};
        // Creating the twins in another order gives the file system a chance to list them
        // differently; the result may not depend on that. A.TXT precedes A.txt because 'T' (0x54)
        // is below 't' (0x74).
        QTest::newRow("file twins by bytes, made the other way round")
            << QByteArrayList{"f:A.txt", "f:b", "f:A.TXT", "f:a.txt"}
            << QStringList{"A.TXT", "A.txt", "a.txt", "b"};
        // Docs.txt shows that the kind is compared before the name: it stays behind the three
        // folders.
        QTest::newRow("folder twins by bytes")
            << QByteArrayList{"d:docs", "f:Docs.txt", "d:DOCS", "d:Docs"}
            << QStringList{"DOCS", "Docs", "docs", "Docs.txt"};
    }

    // The same in a folder large enough to be read by two threads, each
    // sorting its share before the two are merged: twins may fall to either.
    void twinsInLargeFolderStandInByteOrder() {
        DirFixture fx;
        QByteArrayList made;
        // Makes 5200 files: 3000 plain names, 1000 with a capital D and 1200 from the two
        // spellings added for multiples of five. For i = 15 both conditions hold, giving datei15,
        // Datei15, DATEI15 and dAtei15, four names with one key. The file system has to tell case
        // apart for them to coexist.
        for (int i = 0; i < 3000; ++i) {
            const QByteArray n = QByteArray::number(i);
            QByteArrayList names{"datei" + n};
            if (i % 3 == 0)
                names << "Datei" + n;
            if (i % 5 == 0)
                names << "DATEI" + n << "dAtei" + n;
            // Odd numbers create their twins in the opposite order, so that the order of creation
            // cannot produce the expected result by chance.
            if (i % 2)
                std::reverse(names.begin(), names.end());
            for (const QByteArray& name : names) {
                fx.file(name);
                made << name;
            }
        }
        // The expected order, worked out without the catalogue: the lower-case key first, then the
        // raw bytes. The four names for 15 thus end up as DATEI15, Datei15, dAtei15, datei15.
        std::sort(made.begin(), made.end(), [](const QByteArray& a, const QByteArray& b) {
            const QByteArray ka = a.toLower(), kb = b.toLower(); // ASCII names here
            return ka != kb ? ka < kb : a < b;
        });
        QStringList expected;
        for (const QByteArray& name : made)
            expected << QString::fromUtf8(name);
        m_roots.left = QFile::decodeName(fx.root());
        QCOMPARE(names(scan(fx.root())), expected);
    }

    void sortOrder() {
        QFETCH(QByteArrayList, entries);
        QFETCH(QStringList, expected);
        DirFixture fx;
        for (const QByteArray& e : entries)
            e.startsWith("d:") ? fx.dir(e.mid(2)) : fx.file(e.mid(2));
        m_roots.left = QFile::decodeName(fx.root());
        QCOMPARE(names(scan(fx.root())), expected);
    }

    void entryFields() {
        DirFixture fx;
        fx.file("a.txt", DirFixture::local(2021, 3, 5, 14, 7, 37), 1234567);
        fx.file("empty");
        fx.dir("Sub", DirFixture::local(2020, 12, 31, 23, 59, 59));
        m_roots.left = QFile::decodeName(fx.root());
        const Catalogue c = scan(fx.root());
        QCOMPARE(c.count(), 3);

        // Folders sort before files, so Sub is at 0 although its name comes after a.txt; the two
        // files follow at 1 and 2.
        const CatalogueEntry& d = c.at(0);
        QCOMPARE(d.kind, EntryKind::Folder);
        QCOMPARE(d.name, QByteArray("Sub"));
        QCOMPARE(d.icon, 0);
        QCOMPARE(d.bytes, 0);
        QCOMPARE(d.sizeText(), QStringLiteral("0"));
        QCOMPARE(d.timeText(), QStringLiteral("31.12.2020 23:59")); // seconds dropped, not carried
        // For a folder entry allPath() gives the path of the folder that was scanned, without the
        // entry's name; for a file, checked below, it gives the complete path.
        QCOMPARE(c.allPath(d), fx.root());
        // Empty because the scanned folder is the root itself; relativePaths() covers folders
        // further down.
        QCOMPARE(c.relativePath(), QByteArray());

        const CatalogueEntry& f = c.at(1);
        QCOMPARE(f.kind, EntryKind::File);
        QCOMPARE(f.icon, 2);
        QCOMPARE(f.bytes, 1234567);
        QCOMPARE(f.sizeText(), QStringLiteral("1.234.567"));
        QCOMPARE(f.timeText(), QStringLiteral("05.03.2021 14:07"));
        // The time as the file system gives it, UTC; the comparison rounds.
        QCOMPARE(f.mtime, qint64(DirFixture::local(2021, 3, 5, 14, 7, 37)));
        QCOMPARE(c.allPath(f), fx.root() + "/a.txt");
        // The state a scan leaves behind, before a comparison has run: no difference, and Newer as
        // the colour.
        QVERIFY(!f.differs);
        QCOMPARE(f.color, EntryColor::Newer);

        // The file named empty: a size of zero is shown as "0", not as an empty text.
        QCOMPARE(c.at(2).sizeText(), QStringLiteral("0"));
    }

    void localTimes() {
        // One folder with times on both sides of clock changes.
        struct Case {
            const char* name;
            // Months count from 1. All values are local time; DirFixture::local turns them into
            // the time stamp.
            int y, mo, d, h, mi, s;
            const char* text;
        };
        // On 28 March 2021 the clocks jump from 02:00 to 03:00, so 01:59:59 and 03:00:01 are two
        // seconds apart and need different offsets. On 31 October they go back from 03:00 to
        // 02:00; 03:30 occurs once that day, whereas 02:30 would occur twice and have no single
        // expected time stamp. A name is also the file's name, so a new case needs one of its own.
        const Case cases[] = {
            {"winter", 2021, 1, 15, 8, 30, 0, "15.01.2021 08:30"},
            {"summer", 2021, 7, 15, 8, 30, 0, "15.07.2021 08:30"},
            {"before spring change", 2021, 3, 28, 1, 59, 59, "28.03.2021 01:59"},
            {"after spring change", 2021, 3, 28, 3, 0, 1, "28.03.2021 03:00"},
            {"after autumn change", 2021, 10, 31, 3, 30, 0, "31.10.2021 03:30"},
            {"midnight", 2024, 2, 29, 0, 0, 1, "29.02.2024 00:00"},
            {"old", 1985, 6, 1, 12, 0, 0, "01.06.1985 12:00"},
        };
        DirFixture fx;
        for (const Case& k : cases)
            fx.file(k.name, DirFixture::local(k.y, k.mo, k.d, k.h, k.mi, k.s));
        m_roots.left = QFile::decodeName(fx.root());
        const Catalogue c = scan(fx.root());
        QCOMPARE(c.count(), int(std::size(cases)));
        for (const Case& k : cases) {
            // Looked up by name because the catalogue is sorted and does not keep the order of the
            // table. The check that follows leaves the test before a missing entry could be
            // dereferenced.
            const auto it = std::find_if(c.begin(), c.end(),
                                         [&](const CatalogueEntry& i) { return i.name == k.name; });
            QVERIFY2(it != c.end(), k.name);
            QCOMPARE(it->timeText(), QString::fromLatin1(k.text));
            QCOMPARE(it->mtime, qint64(DirFixture::local(k.y, k.mo, k.d, k.h, k.mi, k.s)));
        }
    }

    // 999 and 1000 stand on both sides of the first group separator, and 5,000,000,000 is beyond
    // what 32 bits hold, so a narrowing anywhere on the way would show.
    void sizeText_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        const QLocale de(QLocale::German, QLocale::Germany);
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("de 0") << de << qint64(0) << "0";
        QTest::newRow("de 999") << de << qint64(999) << "999";
        QTest::newRow("de 1000") << de << qint64(1000) << "1.000";
        QTest::newRow("de 1234567") << de << qint64(1234567) << "1.234.567";
        QTest::newRow("de 5 GB") << de << qint64(5'000'000'000) << "5.000.000.000";
        QTest::newRow("en 0") << en << qint64(0) << "0";
        QTest::newRow("en 1234567") << en << qint64(1234567) << "1,234,567";
        QTest::newRow("en 100000") << en << qint64(100000) << "100,000";
    }

    void sizeText() {
        QFETCH(QLocale, locale);
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QLocale::setDefault(locale);
        QCOMPARE(formatSize(bytes), expected);
        SizeFormatter many;
        QCOMPARE(many.format(bytes), expected);
        QCOMPARE(many.format(bytes), expected); // the repeated value
    }

    // The default locale is changed after init() has set the German one, so 1234567 must come out
    // with commas instead of points.
    void sizeTextOfScanFollowsLocale() {
        DirFixture fx;
        fx.file("big", DirFixture::DefaultTime, 1234567);
        m_roots.left = QFile::decodeName(fx.root());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(scan(fx.root()).at(0).sizeText(), QStringLiteral("1,234,567"));
    }

    void hiddenEntries_data() {
        QTest::addColumn<bool>("allowHidden");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("not allowed") << false << QStringList{"Sub", "v"};
        QTest::newRow("allowed") << true << QStringList{".hid", "Sub", ".h", "v"};
    }

    // A leading dot makes an entry hidden, for folders and files alike. As '.' (0x2E) is below the
    // letters, .hid and .h each lead their group when they are shown.
    void hiddenEntries() {
        QFETCH(bool, allowHidden);
        QFETCH(QStringList, expected);
        DirFixture fx;
        fx.dir(".hid");
        // In neither row may inner appear: a scan lists one level and does not descend.
        fx.file(".hid/inner");
        fx.dir("Sub");
        fx.file(".h");
        fx.file("v");
        m_roots.left = QFile::decodeName(fx.root());
        m_roots.hidden = allowHidden;
        QCOMPARE(names(scan(fx.root())), expected);
    }

    void filter_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("anywhere in the name")
            << "doc" << QStringList{"zzz", "mydoc.txt", "report.doc.bak"};
        QTest::newRow("everything")
            << ".*" << QStringList{"zzz", "a b.txt", "Doc.TXT", "mydoc.txt", "report.doc.bak"};
        // Doc.TXT drops out because of its case, report.doc.bak because .txt is not at its end.
        QTest::newRow("anchored at the end")
            << "\\.txt$" << QStringList{"zzz", "a b.txt", "mydoc.txt"};
        // Matches no file: the names contain doc or Doc, but not DOC. The folder zzz stays, since
        // the filter is not applied to folders.
        QTest::newRow("case-sensitive") << "DOC" << QStringList{"zzz"};
        QTest::newRow("inline modifier")
            << "(?i)doc" << QStringList{"zzz", "Doc.TXT", "mydoc.txt", "report.doc.bak"};
        QTest::newRow("white space literal") << "a b" << QStringList{"zzz", "a b.txt"};
        // A valid expression outside ASCII that matches nothing gives a list without files, not an
        // error.
        QTest::newRow("umlaut") << "ö" << QStringList{"zzz"};
    }

    void filter() {
        QFETCH(QString, expression);
        QFETCH(QStringList, expected);
        DirFixture fx;
        fx.dir("zzz"); // folders are never filtered
        for (const char* n : {"mydoc.txt", "Doc.TXT", "a b.txt", "report.doc.bak"})
            fx.file(n);
        m_roots.left = QFile::decodeName(fx.root());
        QCOMPARE(names(scan(fx.root(), expression)), expected);
    }

    void badFilterKeepsFoldersBeforeFirstFile_data() {
        QTest::addColumn<QString>("expression");
        QTest::newRow("invalid") << "(";
        QTest::newRow("empty") << "";
    }

    // A bad filter shows itself when the first file name is to be matched. Folders listed before
    // that file are already in the catalogue and stay, so the result depends on the listing order,
    // which the test reads for itself.
    void badFilterKeepsFoldersBeforeFirstFile() {
        QFETCH(QString, expression);
        DirFixture fx;
        for (const char* n : {"d1", "d2", "d3", "d4", "d5", "d6"})
            fx.dir(n);
        for (const char* n : {"f1", "f2", "f3"})
            fx.file(n);
        // The folders the listing gives before its first file, in its order.
        QStringList before;
        // Relies on the scan seeing the same order as this walk, so nothing may be created or
        // removed in the folder between the two.
        DIR* d = opendir(fx.root().constData());
        QVERIFY(d);
        while (dirent* e = readdir(d)) {
            const QByteArray n(e->d_name);
            if (n == "." || n == "..")
                continue;
            // The first letter tells the kind here: the fixture's folders begin with d and its
            // files with f.
            if (n.startsWith('f'))
                break;
            before << QString::fromUtf8(n);
        }
        closedir(d);

        m_roots.left = QFile::decodeName(fx.root());
        useFilter(expression);
        // Declared outside the try block so that its contents can be checked after the exception.
        Catalogue c;
        try {
            c.scan(fx.root(), settings(true));
            QFAIL("no error for a bad filter");
        } catch (const OvnError& e) {
            QVERIFY(!e.message().isEmpty());
        }
        // Compared in listing order, not sorted: the error ends the scan before the entries are
        // put in order.
        QCOMPARE(names(c), before);
    }

    // A large folder is read and built by two threads, each taking batches
    // of the listing; the result must be the one a plain walk gives: same
    // entries, fields, order, also for dangling links and when appended to a
    // filled catalogue, and when two scans run at once.
    void largeFolder() {
        DirFixture fx;
        struct Made {
            bool isDir;
            QByteArray name;
            QString text;
        };
        std::vector<Made> made;
        const QLocale de(QLocale::German, QLocale::Germany);
        // Folders are 3, 63, 123 and so on, dangling links 8, 508, 1008 and so on. The former are
        // odd and the latter even, so the two conditions cannot meet; the other numbers become
        // ordinary files.
        for (int i = 0; i < 8000; ++i) {
            const bool isDir = i % 60 == 3;
            const bool dangling = i % 500 == 8;
            // The first three stems share their letters but differ in case and in the character
            // after them, so sorting has to ignore case and then compare '-', '.' and '_' by their
            // bytes. For example, 4 gives datei-4.txt, 3 gives "Ordner 3.txt" and 8 gives
            // Link_8.txt.
            const char* stem[] = {"Datei_", "datei-", "DATEI.", "Ordner ", "Link_"};
            const QByteArray name = stem[isDir      ? 3
                                         : dangling ? 4
                                                    : i % 3] +
                                    QByteArray::number(i) + ".txt";
            // Spread over many days, across clock changes.
            const time_t t = DirFixture::DefaultTime + time_t(i) * 86'399 * 3;
            qint64 size = isDir ? 0 : qint64(i) * 7919;
            if (dangling) {
                // The target does not exist, so the entry has to fall back on the link's own data:
                // for 8 the target text is nowhere/8 and the expected size 9.
                const QByteArray target = "nowhere/" + QByteArray::number(i);
                QCOMPARE(::symlink(target.constData(), fx.path(name).constData()), 0);
                fx.setTime(name, t);
                size = target.size(); // the link's own
            } else {
                isDir ? fx.dir(name, t) : fx.file(name, t, off_t(size));
            }
            // Files with odd numbers are created but not expected. Folders have odd numbers too
            // and are still expected, which shows that the filter leaves them alone.
            if (!isDir && i % 2 == 1)
                continue; // the filter takes even numbers only
            const QByteArray allPath = isDir ? fx.root() : fx.path(name);
            // The whole row as one text, built with Qt's own date and number formatting instead of
            // the catalogue's, so that list comparison covers name, time, size and path at once.
            made.push_back({isDir, name,
                            QStringLiteral("%1|%2|%3|%4")
                                .arg(QString::fromUtf8(name),
                                     QDateTime::fromSecsSinceEpoch(t).toString(
                                         QStringLiteral("dd.MM.yyyy hh:mm")),
                                     de.toString(size), QString::fromUtf8(allPath))});
        }
        fx.file(".hidden");
        // An entry put in by hand (see below): its texts follow its data.
        made.push_back({false, "M",
                        QStringLiteral("M|%1|0|%2")
                            .arg(QDateTime::fromSecsSinceEpoch(DirFixture::DefaultTime)
                                     .toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                                 QString::fromUtf8(fx.path("M")))});
        // Needs no tie-break by bytes: each name carries its own number, so no two lower-case keys
        // are equal.
        std::sort(made.begin(), made.end(), [](const Made& a, const Made& b) {
            if (a.isDir != b.isDir)
                return a.isDir;
            return a.name.toLower() < b.name.toLower(); // ASCII names here
        });
        // One pass yields both lists. They differ just by the entry M, which is present in the
        // scans that append to a catalogue.
        QStringList expected, expectedWithM;
        for (const Made& m : made) {
            expectedWithM << m.text;
            if (m.name != "M")
                expected << m.text;
        }
        // Renders a catalogue in the form used for the expected rows. A wrong icon, relative path
        // or difference flag adds an extra line, so the list comparison fails for these fields as
        // well.
        const auto texts = [](const Catalogue& c) {
            QStringList out;
            for (const CatalogueEntry& it : c) {
                out << QStringLiteral("%1|%2|%3|%4")
                           .arg(QString::fromUtf8(it.name), it.timeText(), it.sizeText(),
                                QString::fromUtf8(c.allPath(it)));
                if (!c.relativePath().isEmpty() ||
                    it.icon != (it.kind == EntryKind::File ? 2 : 0) || it.differs)
                    out << QStringLiteral("bad fields");
            }
            return out;
        };

        m_roots.left = QFile::decodeName(fx.root());
        useFilter(QStringLiteral("[02468]\\.txt$"));
        Catalogue c;
        c.scan(fx.root(), settings(true));
        QCOMPARE(texts(c), expected);

        // Appended to what the catalogue holds: all sorted together.
        c.clear();
        // M does not match the filter but has to survive the scan: the filter concerns names read
        // from disk, not entries already present. The reference is not used after the scan, which
        // adds further entries to the same catalogue.
        CatalogueEntry& m = c.add();
        m.kind = EntryKind::File;
        m.icon = ImgFile;
        m.name = "M";
        m.mtime = DirFixture::DefaultTime;
        c.scan(fx.root(), settings(true));
        QCOMPARE(texts(c), expectedWithM);

        // Both sides of a load are read at once.
        Catalogue left, right;
        // Both threads read m_roots and share the one filter, so neither may be changed until the
        // join. An exception leaving the thread's function would end the whole process, so an
        // error here appears as a crash and not as a failed check.
        std::thread other([&] { right.scan(fx.root(), settings(true)); });
        left.scan(fx.root(), settings(true));
        // The right catalogue may be read only after the join.
        other.join();
        QCOMPARE(texts(left), expected);
        QCOMPARE(texts(right), expected);

        // As on a share: the stats in flight together, from two scans at
        // once through one pool, and appended.
        RequestPool pool(8);
        ScanSettings shared = settings(true);
        // The same folder and filter must give the same lists with a pool as without one; the way
        // the stats are requested may not show in the result.
        shared.requests = &pool;
        Catalogue first, second;
        std::thread another([&] { second.scan(fx.root(), shared); });
        first.scan(fx.root(), shared);
        another.join();
        QCOMPARE(texts(first), expected);
        QCOMPARE(texts(second), expected);
        // Repeats the append with the pool: the catalogue is emptied, M is put in again by hand
        // and must be sorted in among the scanned entries.
        first.clear();
        CatalogueEntry& byHand = first.add();
        byHand.kind = EntryKind::File;
        byHand.icon = ImgFile;
        byHand.name = "M";
        byHand.mtime = DirFixture::DefaultTime;
        first.scan(fx.root(), shared);
        QCOMPARE(texts(first), expectedWithM);
    }

    void badFilterInLargeFolder_data() {
        QTest::addColumn<int>("firstFile"); // position in the listing
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("share"); // stats in flight together
        // Runs the three positions without and then with a request pool. The format string adds
        // the ending that keeps the row names distinct.
        for (const bool share : {false, true}) {
            const char* how = share ? ", as on a share" : "";
            QTest::addRow("second batch%s", how) << 1500 << "([" << share;
            QTest::addRow("second half%s", how) << 3000 << "([" << share;
            // Starting at 3950 in steps of 7 leaves eight files, 3950 to 3999. The empty
            // expression has to fail just as the invalid one does.
            QTest::addRow("last batch, empty filter%s", how) << 3950 << "" << share;
        }
    }

    void badFilterInLargeFolder() {
        // Many folders, then the first file, and more files after it: the
        // error comes from a later batch, whichever thread builds it, and the
        // folders before the file stay as listed, nothing after it.
        QFETCH(int, firstFile);
        QFETCH(QString, expression);
        QFETCH(bool, share);
        DirFixture fx;
        for (int i = 0; i < 4000; ++i)
            QCOMPARE(::mkdir(fx.path("d" + QByteArray::number(i)).constData(), 0755), 0);
        const auto listed = [&] {
            QByteArrayList out;
            DIR* d = opendir(fx.root().constData());
            while (dirent* e = d ? readdir(d) : nullptr) {
                if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                    out << QByteArray(e->d_name);
            }
            if (d)
                closedir(d);
            return out;
        };
        // Names the listing gives late become files; the first of them fails.
        const QByteArrayList order = listed();
        QCOMPARE(order.size(), 4000);
        QSet<QByteArray> files;
        for (int k = firstFile; k < 4000; k += 7) {
            QCOMPARE(::rmdir(fx.path(order[k]).constData()), 0);
            fx.file(order[k]);
            files.insert(order[k]);
        }
        QStringList before;
        for (const QByteArray& n : listed()) {
            if (files.contains(n))
                break;
            before << QString::fromUtf8(n);
        }
        if (before.size() <= 1024)
            QSKIP("this file system lists the new files early");

        m_roots.left = QFile::decodeName(fx.root());
        useFilter(expression);
        RequestPool pool(4);
        ScanSettings how = settings(true);
        if (share)
            how.requests = &pool;
        Catalogue c;
        QVERIFY_THROWS_EXCEPTION(OvnError, c.scan(fx.root(), how));
        QCOMPARE(names(c), before);
    }

    // A scan of a folder on a disk in memory, which fails where it is told to.
    ScanSettings memorySettings(MemoryFileSystem& disk) {
        useFilter(QStringLiteral(".*"));
        ScanSettings how{"/", true, m_filter.get()};
        how.fileSystem = &disk;
        return how;
    }

    // Entries that cannot be looked at (a folder that may be listed but not
    // entered, an entry the server refuses): the folder is not read whole,
    // with the error of the first entry in listing order, however many
    // requests are in flight. Stopped early, a folder is not whole either.
    void entriesThatCannotBeLookedAt() {
        MemoryFileSystem disk;
        for (int i = 0; i < 3000; ++i)
            disk.addFile("/Peek/f" + QByteArray::number(i), "x");
        RequestPool pool(8);
        for (RequestPool* requests : {static_cast<RequestPool*>(nullptr), &pool}) {
            disk.clearFaults();
            disk.fail(MemoryFileSystem::Call::Status, EACCES, "f1700");
            // Answered first, perhaps, but later in the listing. (Two
            // threads building a large folder each keep their own first.)
            if (requests)
                disk.fail(MemoryFileSystem::Call::Status, EIO, "f2500");
            ScanSettings how = memorySettings(disk);
            how.requests = requests;
            Catalogue c;
            FolderStatus status;
            c.scan("/Peek", how, status);
            QCOMPARE(status.error, EACCES);
            QCOMPARE(c.count(), 0);
            QVERIFY(status.identified && !status.notEntered);
        }
        disk.clearFaults();
        const std::atomic<bool> stop{true};
        for (RequestPool* requests : {static_cast<RequestPool*>(nullptr), &pool}) {
            ScanSettings how = memorySettings(disk);
            how.requests = requests;
            how.stop = &stop;
            Catalogue c;
            FolderStatus status;
            c.scan("/Peek", how, status);
            QVERIFY(!status.readWhole());
            QCOMPARE(c.count(), 0);
        }
    }

    // A listing that fails, at once or half-way through a large folder (a
    // share gone, a disk's error): nothing of it counts as the folder's
    // content, and the error says why, on every way a folder is read.
    void listingThatFails_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("skip"); // the listing calls that pass first
        QTest::addColumn<bool>("requests");
        QTest::newRow("small, at once") << 10 << 0 << false;
        QTest::newRow("large, half-way") << 5000 << 1 << false;
        QTest::newRow("large, half-way, requests in flight") << 5000 << 2 << true;
    }
    void listingThatFails() {
        QFETCH(int, files);
        QFETCH(int, skip);
        QFETCH(bool, requests);
        MemoryFileSystem disk;
        for (int i = 0; i < files; ++i)
            disk.addFile("/Big/f" + QByteArray::number(i), "x");
        disk.fail(MemoryFileSystem::Call::List, EIO, "Big", -1, skip);
        RequestPool pool(4);
        ScanSettings how = memorySettings(disk);
        how.requests = requests ? &pool : nullptr;
        Catalogue c;
        FolderStatus status;
        c.scan("/Big", how, status);
        QCOMPARE(status.error, EIO);
        QCOMPARE(c.count(), 0);
        QVERIFY(!status.readWhole());
        QVERIFY(disk.calls(MemoryFileSystem::Call::List) > skip);
    }

    // Whether a folder ignores case is asked of the folder itself: a name
    // with its case changed answers as the same entry, or not at all.
    void caseRuleAskedOfTheFolder() {
        for (bool ignores : {false, true}) {
            MemoryFileSystem::Traits traits;
            traits.ignoresCase = ignores;
            MemoryFileSystem disk(traits);
            disk.addFile("/D/Notes.txt", "n");
            disk.addFile("/D/1234", "n");
            Catalogue c;
            FolderStatus status;
            c.scan("/D", memorySettings(disk), status);
            QVERIFY(status.readWhole());
            QCOMPARE(status.ignoresCase, ignores);
            QCOMPARE(c.count(), 2);
        }
    }

    // Entries are copied into tree rows and changed by the comparison: a
    // change to one entry, or emptying the catalogue, touches no other (the
    // names of a scan share one block); the texts follow the entry's data.
    void entryFieldsAreIndependent() {
        DirFixture fx;
        fx.file("a.txt", DirFixture::local(2021, 3, 5, 14, 7, 37), 1234567);
        fx.file("b.txt");
        m_roots.left = QFile::decodeName(fx.root());
        useFilter(QStringLiteral(".*"));
        Catalogue c;
        c.scan(fx.root(), settings(true));
        QCOMPARE(c.count(), 2);
        // Taken before the changes below, so it has to keep the name, size and time the scan
        // delivered.
        CatalogueEntry copy = c.at(0);
        CatalogueEntry& it = c.at(0);
        it.name += "-renamed";
        it.bytes = 1000;
        QCOMPARE(c.at(1).name, QByteArray("b.txt"));
        // The path is put together from the current name. No file called a.txt-renamed exists, so
        // this cannot come from disk.
        QCOMPARE(c.allPath(it), fx.path("a.txt-renamed"));
        QCOMPARE(it.sizeText(), QStringLiteral("1.000"));
        // Ends the life of the entry behind the reference above; from here on only the copy may be
        // used.
        c.clear();
        QCOMPARE(copy.name, QByteArray("a.txt"));
        QCOMPARE(copy.timeText(), QStringLiteral("05.03.2021 14:07"));
        QCOMPARE(copy.sizeText(), QStringLiteral("1.234.567"));
        // Names end where they say, for callers that want C strings.
        QCOMPARE(qstrlen(copy.name.constData()), size_t(5));
        // What is left alone after the others are gone can still grow.
        CatalogueEntry last = std::move(copy);
        last.name += ".bak";
        QCOMPARE(last.name, QByteArray("a.txt.bak"));
        // A placeholder shows no texts.
        QCOMPARE(CatalogueEntry().timeText(), QString());
        QCOMPARE(CatalogueEntry().sizeText(), QString());
    }

    // The counterpart to the tests that expect an error: with folders alone there is no name to
    // match, so even "(" goes unnoticed and the folders are returned sorted.
    void badFilterWithoutFilesIsNoError() {
        DirFixture fx;
        fx.dir("b");
        fx.dir("a");
        m_roots.left = QFile::decodeName(fx.root());
        QCOMPARE(names(scan(fx.root(), QStringLiteral("("))), (QStringList{"a", "b"}));
    }

    void filterTheEngineGivesUpOnIsAnError() {
        // b$ matches the long name, but (a+)+c makes the engine give up
        // first (its match limit): that is no "no match".
        DirFixture fx;
        // Forty times a, then x where the expression wants c. The forty letters can be divided
        // among the nested repeats in 2^39 ways, and the engine tries these in vain before it
        // would turn to the second alternative.
        const QByteArray runaway = QByteArray(40, 'a') + "xb";
        fx.file(runaway);
        m_roots.left = QFile::decodeName(fx.root());
        useFilter(QStringLiteral("(a+)+c|b$"));
        Catalogue c;
        try {
            c.scan(fx.root(), settings(true));
            QFAIL("no error for a name the engine gave up on");
        } catch (const OvnError& e) {
            // The engine's message, then the name.
            QVERIFY2(e.message().endsWith(QStringLiteral("\r\n") + QString::fromLatin1(runaway)) &&
                         e.message().size() > runaway.size() + 2,
                     qPrintable(e.message()));
        }
        // The second alternative on its own matches the same name, so the error above came from
        // the effort of matching and not from the name.
        QCOMPARE(names(scan(fx.root(), QStringLiteral("b$"))), QStringList{QString(runaway)});
    }

    void nameNotValidUtf8() {
        DirFixture fx;
        // The bytes FF and FE do not occur in valid UTF-8, so converting this name to text loses
        // them. The catalogue therefore has to keep the raw bytes for the file to be opened later.
        const QByteArray bad("bad\xff\xfe.txt");
        fx.file(bad);
        // E4 announces a three-byte character that does not follow, which makes the folder's name
        // invalid as well.
        fx.dir("d\xe4");
        fx.file("good.txt");
        m_roots.left = QFile::decodeName(fx.root());
        const Catalogue c = scan(fx.root(), QStringLiteral("\\.txt$"));
        QCOMPARE(c.count(), 3);
        QCOMPARE(c.at(0).name, QByteArray("d\xe4"));
        QCOMPARE(c.at(1).name, bad);
        QCOMPARE(c.allPath(c.at(1)), fx.root() + '/' + bad);
        struct stat st;
        // The path from the catalogue must lead to the file on disk; a path rebuilt from the
        // displayed text would contain replacement characters and fail.
        QCOMPARE(::stat(c.allPath(c.at(1)).constData(), &st), 0); // still reachable
        // Matched as shown: each bad byte a U+FFFD.
        QCOMPARE(names(scan(fx.root(), QStringLiteral("d\\x{FFFD}\\x{FFFD}\\.txt$"))),
                 (QStringList{QString::fromUtf8("d\xe4"), QString::fromUtf8(bad)}));
    }

    // The separator after the root belongs to neither part, whether the root was given with it or
    // not. One at the end of the scanned path is kept: R/Sub/ gives Sub/, while R/Sub gives Sub.
    // The file's path has exactly one separator before the name in both cases.
    void relativePaths_data() {
        QTest::addColumn<QByteArray>("root");    // below the fixture
        QTest::addColumn<QByteArray>("scanned"); // below the fixture
        QTest::addColumn<bool>("leftSide");
        QTest::addColumn<QByteArray>("relPath");
        QTest::addColumn<QByteArray>("filePath"); // path of R/.../f, below the fixture
        QTest::newRow("root itself")
            << QByteArray("R") << QByteArray("R") << true << QByteArray() << QByteArray("R/f");
        QTest::newRow("root with separator")
            << QByteArray("R") << QByteArray("R/") << true << QByteArray() << QByteArray("R/f");
        QTest::newRow("profile root with separator")
            << QByteArray("R/") << QByteArray("R") << true << QByteArray() << QByteArray("R/f");
        QTest::newRow("subfolder") << QByteArray("R") << QByteArray("R/Sub/") << true
                                   << QByteArray("Sub/") << QByteArray("R/Sub/f");
        QTest::newRow("subfolder without separator")
            << QByteArray("R") << QByteArray("R/Sub") << true << QByteArray("Sub")
            << QByteArray("R/Sub/f");
        QTest::newRow("right side") << QByteArray("R") << QByteArray("R/Sub/") << false
                                    << QByteArray("Sub/") << QByteArray("R/Sub/f");
    }

    void relativePaths() {
        QFETCH(QByteArray, root);
        QFETCH(QByteArray, scanned);
        QFETCH(bool, leftSide);
        QFETCH(QByteArray, relPath);
        QFETCH(QByteArray, filePath);
        DirFixture fx;
        fx.dir("R");
        fx.dir("R/Sub");
        fx.dir("R/Sub/D");
        fx.file("R/f");
        fx.file("R/Sub/f");
        fx.dir("R/D");
        const QString rootText = QFile::decodeName(fx.path(root));
        // The side not under test gets a path that is no prefix of the scanned one, so taking the
        // wrong root would give a wrong relative path.
        m_roots.left = leftSide ? rootText : QStringLiteral("/elsewhere");
        m_roots.right = leftSide ? QStringLiteral("/elsewhere") : rootText;
        useFilter(QStringLiteral(".*"));
        Catalogue c;
        c.scan(fx.path(scanned), settings(leftSide));
        // Both scanned folders contain D and f, so the first entry is a folder and the last one
        // the file f.
        QVERIFY(c.count() >= 2);
        QCOMPARE(c.relativePath(), relPath);
        QCOMPARE(c.allPath(c.at(0)), fx.path(scanned)); // folder: as passed
        QCOMPARE(c.allPath(c.at(c.count() - 1)), fx.path(filePath));
    }

    // The last row sets an empty folder apart from the failures: its catalogue is empty too, and
    // the status is what tells them apart.
    void unreadableDirectoryAddsNothingAndSaysWhy_data() {
        QTest::addColumn<QByteArray>("rel");
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << QByteArray("nothing") << ENOENT;
        QTest::newRow("a file") << QByteArray("file") << ENOTDIR;
        QTest::newRow("below a file") << QByteArray("file/sub") << ENOTDIR;
        QTest::newRow("empty folder") << QByteArray("empty") << 0;
    }

    void unreadableDirectoryAddsNothingAndSaysWhy() {
        QFETCH(QByteArray, rel);
        QFETCH(int, error);
        DirFixture fx;
        fx.file("file");
        fx.dir("empty");
        m_roots.left = QFile::decodeName(fx.root());
        useFilter(QStringLiteral(".*"));
        Catalogue c;
        FolderStatus status;
        c.scan(fx.path(rel), settings(true), status);
        QCOMPARE(c.count(), 0);
        QCOMPARE(status.error, error);
        // These failures happen on opening, before the folder could be identified. An error met
        // later, at an entry, leaves identified set, as entriesThatCannotBeLookedAt() shows.
        QCOMPARE(status.identified, error == 0);
        QVERIFY(!status.notEntered);
    }

    void folderToAvoidIsNotListed() {
        DirFixture fx;
        fx.dir("D");
        fx.file("D/f");
        QCOMPARE(::symlink("D", fx.path("link").constData()), 0);
        m_roots.left = QFile::decodeName(fx.root());
        useFilter(QStringLiteral(".*"));
        Catalogue c;
        FolderStatus d;
        c.scan(fx.path("D"), settings(true), d);
        QVERIFY(d.readWhole() && d.identified);
        QCOMPARE(c.count(), 1);
        // The same folder by another path.
        Catalogue again;
        FolderStatus link;
        // The first identity is meant not to match, so the scan has to look beyond the start of
        // the list.
        const FolderIdentity avoid[] = {FolderIdentity{1, 2}, d.id};
        again.scan(fx.path("link"), settings(true), link, avoid);
        QVERIFY(link.notEntered && !link.readWhole());
        // The identity is reported even though the folder was skipped, and is the same through the
        // link: it belongs to the folder, not to the path.
        QVERIFY(link.id == d.id);
        QCOMPARE(again.count(), 0);
    }

    void appendsToTheCatalogueAndSortsIt() {
        DirFixture fx;
        fx.file("z");
        fx.file("a");
        m_roots.left = QFile::decodeName(fx.root());
        useFilter(QStringLiteral(".*"));
        Catalogue c;
        CatalogueEntry& m = c.add();
        m.kind = EntryKind::File;
        m.name = "M";
        c.scan(fx.root(), settings(true));
        // M has to move between the scanned names. Compared by plain bytes it would come first, as
        // capitals are below small letters.
        QCOMPARE(names(c), (QStringList{"a", "M", "z"}));
    }

    // A link is an entry of its own, whatever it points to: a file of the
    // size of its text, with its own time; a link to a folder is no folder.
    void links() {
        DirFixture fx;
        fx.dir("target", DirFixture::DefaultTime + 10);
        fx.file("data", DirFixture::DefaultTime + 10, 10);
        QCOMPARE(::symlink("target", fx.path("toFolder").constData()), 0);
        QCOMPARE(::symlink("data", fx.path("toFile").constData()), 0);
        QCOMPARE(::symlink("nowhere", fx.path("dangling").constData()), 0);
        for (const char* link : {"toFolder", "toFile", "dangling"})
            fx.setTime(link, DirFixture::DefaultTime, 5);
        m_roots.left = QFile::decodeName(fx.root());
        const Catalogue c = scan(fx.root());
        QCOMPARE(catalogueText(c), (QStringList{"D:target g0", "F:dangling g2", "F:data g2",
                                                "F:toFile g2", "F:toFolder g2"}));
        QCOMPARE(c.at(2).bytes, 10);
        QVERIFY(!c.at(0).link && !c.at(2).link);
        const struct {
            int at;
            const char* text;
        } links[] = {{1, "nowhere"}, {3, "data"}, {4, "target"}};
        for (const auto& l : links) {
            QVERIFY(c.at(l.at).link && !c.at(l.at).special);
            QCOMPARE(c.at(l.at).bytes, qint64(strlen(l.text)));
            QCOMPARE(c.at(l.at).mtime, qint64(DirFixture::DefaultTime));
            QCOMPARE(c.at(l.at).mtimeNs, 5);
        }
    }

    void folderDeeperThanPathMax() {
        // Its own path is longer than the system takes in one call.
        DirFixture fx;
        const QByteArray part(200, 'x');
        QByteArray rel;
        // The tree is built downwards from an open descriptor, one name at a time, because a call
        // with the complete path would fail once that exceeds PATH_MAX.
        int fd = ::open(fx.root().constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        while (fx.root().size() + rel.size() < PATH_MAX + 100) {
            QCOMPARE(::mkdirat(fd, part.constData(), 0755), 0);
            // The child is opened before its parent is closed, so at most two levels are open at
            // once however deep the tree gets.
            const int below = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = below;
            rel += (rel.isEmpty() ? "" : "/") + part;
        }
        ::close(::openat(fd, "f", O_CREAT | O_WRONLY, 0644));
        QCOMPARE(::mkdirat(fd, "sub", 0755), 0);
        ::close(fd);
        m_roots.left = QFile::decodeName(fx.root());
        useFilter(QStringLiteral(".*"));
        // With a separator at the end the file's path must still contain just one before f.
        for (const QByteArray& path : {fx.path(rel), fx.path(rel) + '/'}) {
            Catalogue c;
            FolderStatus status;
            c.scan(path, settings(true), status);
            QCOMPARE(status.error, 0);
            QVERIFY(status.identified);
            QCOMPARE(names(c), (QStringList{"sub", "f"}));
            QCOMPARE(c.allPath(c.at(1)), fx.path(rel) + "/f");
        }
    }

    void pathLongerThanPathMax() {
        // The folder's own path stays below the limit, its entries' paths do not.
        DirFixture fx;
        QByteArray rel;
        const QByteArray part(100, 'x');
        // Leaves room for a further part and its separators. The loop ends with root and rel
        // together between 3988 and 4088 bytes, so the folder can still be opened by path, while
        // another 250 bytes for the file name exceed 4096.
        while (fx.root().size() + rel.size() + part.size() + 2 < 4090) {
            rel += (rel.isEmpty() ? "" : "/") + part;
            fx.dir(rel);
        }
        const QByteArray longName(250, 'n');
        const int dirFd = ::open(fx.path(rel).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(dirFd >= 0);
        // Created relative to the open folder, since the complete path would be refused as too
        // long.
        const int fd = ::openat(dirFd, longName.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        ::close(dirFd);
        m_roots.left = QFile::decodeName(fx.root());
        const Catalogue c = scan(fx.path(rel));
        QCOMPARE(c.count(), 1);
        QCOMPARE(c.at(0).name, longName);
        // Confirms that the case was reached: the entry was found and described although its
        // complete path is beyond the limit.
        QVERIFY(c.allPath(c.at(0)).size() > 4096);
        QCOMPARE(c.relativePath(), rel);
    }

    // Below a root opened once every folder is read from it: a root path
    // that leads elsewhere meanwhile (a medium unmounted, another folder put
    // there) is not read; once the root was let go, such a path is refused
    // (ESTALE), never read as the root. A medium's housekeeping at its top
    // is no data; what only looks so below the top is.
    void foldersAreReadBelowTheRootOpenedOnce() {
        DirFixture fx;
        fx.dir("root");
        fx.dir("root/sub");
        fx.file("root/sub/a.txt");
        ScanSettings settings;
        settings.root = fx.path("root");
        settings.rootFolder = std::make_shared<RootFolder>(settings.root);
        Catalogue top;
        FolderStatus status;
        top.scan(settings.root, settings, status);
        QCOMPARE(top.count(), 1);
        QVERIFY(::rename(fx.path("root"), fx.path("was")) == 0);
        fx.dir("root");
        fx.dir("root/sub");

        Catalogue sub;
        sub.scan(fx.path("root/sub/"), settings, status);
        QCOMPARE(status.error, 0);
        QCOMPARE(sub.count(), 1);
        QCOMPARE(sub.at(0).name, QByteArray("a.txt"));

        settings.rootFolder->release();
        sub.clear();
        sub.scan(fx.path("root/sub/"), settings, status);
        QCOMPARE(status.error, ESTALE);
        QCOMPARE(sub.count(), 0);

        // An empty folder read whole: it listed nothing at all.
        Catalogue empty;
        settings.root = fx.path("root");
        settings.rootFolder = std::make_shared<RootFolder>(settings.root);
        empty.scan(fx.path("root/sub/"), settings, status);
        QVERIFY(status.listedNothing);
        fx.dir("root/sub/lost+found");
        empty.scan(fx.path("root/sub/"), settings, status);
        QVERIFY(!status.listedNothing);
        QCOMPARE(empty.count(), 1);
    }
};

OVN_TEST_MAIN_CORE(TestDirScan)
#include "tst_dirscan.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSizeLimitChild.h"
#include "PosixOnly.h"
#include "ProfileToString.h"
#include "TestEnv.h"
#include "base/OvnError.h"
#include "base/Placeholders.h"
#include "profiles/ProfileStore.h"

#include <QDomDocument>
#include <sys/stat.h>

// Runs a ProfileStore against real files in a temporary folder and checks what it loads, refuses,
// writes and leaves behind. A test puts bytes in place with writeAll, calls load or save, and then
// compares the store's list, the message caught by errorOf and the files left in the folder.
// Folder and store are made anew for each test row, so no row depends on what another one left.
// Where a file is unreadable or was changed since loading, the tests also look for a copy of its
// bytes beside it. The declaration here lets whole profile lists travel as test data through
// QFETCH.
Q_DECLARE_METATYPE(ProfileList)

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so tests that care
// whether a file exists ask for that separately.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing truncates, so the file holds exactly data afterwards. A failed check here
// marks the test as failed but returns only from this helper; the calling test runs on.
void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

// Runs fn and returns the message of the OvnError it throws; fails when none is thrown.
template <typename Fn> QString errorOf(Fn fn) {
    // Only an OvnError is turned into text. Another exception leaves this function and ends the
    // test as an unexpected one.
    try {
        fn();
    } catch (const OvnError& e) {
        return e.message();
    }
    // This text takes the place of the message, so that a comparison with the expected message
    // shows in its output that nothing was thrown.
    return QStringLiteral("<no error>");
}

} // namespace

// Qt pairs each function with the one of the same name ending in _data and runs it once per row,
// with init before and cleanup after each run.
class TestProfileFile : public QObject {
    Q_OBJECT

    QTemporaryDir* dir = nullptr;
    // Owned here, made in init and deleted in cleanup. A test may delete it and put a new store in
    // its place to play a restart of the program, as long as the pointer is valid again at the
    // end.
    ProfileStore* store = nullptr;

    // As the messages name it (Windows: with backslashes, which it takes too).
    QString path(const QString& name = QStringLiteral("ovn_Profile.xml")) const {
        return QDir::toNativeSeparators(dir->filePath(name));
    }
    // The note a load error ends with once the unreadable file has been copied; the copy's full
    // path goes into the placeholder, so a test can compare the whole text.
    QString keptNote(const QString& name) const {
        return fillPlaceholders(ProfileStore::keptCopyNote(), {path(name)});
    }

private slots:
    // Nothing is written yet: the store only learns the path, and the folder stays empty until a
    // test puts something in it. nothingToLoad relies on that when it checks for an empty folder.
    void init() {
        dir = new QTemporaryDir;
        QVERIFY(dir->isValid());
        store = new ProfileStore;
        store->setFileName(path());
    }

    // Deleting the QTemporaryDir removes the folder with everything the test left in it, copies
    // included.
    void cleanup() {
        delete store;
        delete dir;
    }

    void savedProfilesReadBack_data() {
        QTest::addColumn<ProfileList>("profiles");
        // The fields stand in the order name, left path, right path, filter and then, where given,
        // the list of exclusion patterns.
        QTest::newRow("plain") << ProfileList{{"Daten", "/home/u/Daten", "/media/b/Daten", ".*"}};
        // A filter is stored between single quotes with each quote inside it doubled, so a filter
        // of one quote becomes four quotes in the file. These rows have quotes at the ends, in the
        // middle and in runs, where undoubling could take one too many or too few.
        QTest::newRow("quotes in filters") << ProfileList{{"a", "/l", "/r", "'"},
                                                          {"b", "/l", "/r", "''"},
                                                          {"c", "/l", "/r", "it's"},
                                                          {"d", "/l", "/r", "'.*'"},
                                                          {"e", "/l", "/r", "'''a''b'''"}};
        // Ampersands, angle brackets and double quotes must be escaped in the attribute as well as
        // in element text, or the file would no longer parse.
        QTest::newRow("umlauts and markup")
            << ProfileList{{"Bäume & Sträucher", "/Bäume", "/Größe", "\\.(jpg|png)$"},
                           {"Übersicht <alt>", "/a\"b", "/c&d", "<[^>]*>&"}};
        QTest::newRow("empty fields") << ProfileList{{"", "", "", ""}, {"leer", "", "", ""}};
        QTest::newRow("blanks kept")
            << ProfileList{{" x ", " /l", "/r ", " .* "}, {"y", "/l", "/r", " "}};
        // Text made only of white space is easily taken for layout between elements and dropped.
        // Each field gets such a value here, including the no-break space and the ideographic
        // space, which are white space to Qt but not to XML.
        QTest::newRow("blanks only")
            << ProfileList{{"a", " ", "  ", ""},
                           {"b", "\t", "\n", "\t"},
                           {"c", QStringLiteral("\u00a0"), QStringLiteral(" \n\t\u3000 "), "\n"},
                           {" ", "\n\n", "\n ", "\r"}};
        // An XML parser turns a literal carriage return into a line feed, and a literal tab or
        // line feed in an attribute into a blank. These values come back unchanged only if they
        // are written as character references.
        QTest::newRow("tab, line feed, carriage return")
            << ProfileList{{"a\tb\nc\rd", "/l\n", "\r/r", "x\ty\r\nz"}, {"\r\nx", "", "", ""}};
        QTest::newRow("exclusion patterns")
            << ProfileList{{"mit", "/l", "/r", ".*", {"node_modules/", "*.tmp", ".cache/"}},
                           {"ohne", "/l", "/r", ".*", {}}};
        // The patterns are deliberately out of alphabetical order and include a blank and an empty
        // one: the list must come back in its order with no entry dropped.
        QTest::newRow("exclusion patterns of every kind")
            << ProfileList{{"p",
                            "/l",
                            "/r",
                            ".*",
                            {"/build", "docs/**/x.txt", "[!a-z]?", "\\*", "Größe & <Maß>", " ", "",
                             "'quoted'", "*.tmp"}}};
    }

    void savedProfilesReadBack() {
        QFETCH(ProfileList, profiles);
        store->setProfiles(profiles);
        // Loading returns a sorted list and the comparison below goes by position, so the expected
        // list has to be sorted first.
        store->sortProfiles();
        const ProfileList expected = store->profiles();
        // More than one cycle shows a value that changes a little with each save, such as quotes
        // being doubled once more every time.
        for (int cycle = 0; cycle < 3; ++cycle) {
            QVERIFY(store->save());
            QVERIFY(store->load());
            QCOMPARE(store->profiles(), expected);
        }
    }

    void fileHasTheProfileFormat() {
        // This content was never loaded by the store. It is there so that the last check can show
        // that a save writes the file anew and does not merge with what it finds.
        writeAll(path(), "<profiles><ProfilForm><Left>3</Left></ProfilForm></profiles>");
        // The names are unsorted and differ in case. The expected order B, a, b goes by character
        // code, where capitals come before small letters; ignoring case would put a first.
        store->setProfiles(
            {{"b", "/b", "/b2", ".*"}, {"B", "/B", "/B2", "x"}, {"a", "/a", "/a2", "'"}});
        QVERIFY(store->save());

        const QByteArray raw = readAll(path());
        // Checked on the raw bytes, as the quotes belong to the stored text. The filter of one
        // quote is doubled to two and then enclosed in two more, which makes four.
        QVERIFY2(raw.contains("<filter>'.*'</filter>"), raw);
        QVERIFY2(raw.contains("<filter>''''</filter>"), raw);
        QDomDocument doc;
        QVERIFY(doc.setContent(raw));
        const QDomElement root = doc.documentElement();
        QCOMPARE(root.tagName(), "profiles");
        QVERIFY(!root.hasAttributes());
        QStringList seen;
        // The walk goes over nodes rather than elements, so a comment or a foreign node between
        // the profiles would fail the name check too.
        for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
            QCOMPARE(n.nodeName(), "profil");
            QCOMPARE(n.attributes().count(), 1);
            QStringList children;
            for (QDomNode c = n.firstChild(); !c.isNull(); c = c.nextSibling())
                children << c.nodeName();
            QCOMPARE(children, (QStringList{"pfadLinks", "pfadrechts", "filter"}));
            // The first child is known to be pfadLinks from the comparison above, so each entry
            // joins a name with its left path and shows that the two stayed together through
            // sorting.
            seen << n.toElement().attribute("id") + "=" + n.firstChild().toElement().text();
        }
        // Sorted, and what stood in the file before is gone.
        QCOMPARE(seen, (QStringList{"B=/B", "a=/a", "b=/b"}));
    }

    // One element per pattern, in their order, after the filter; a profile
    // without patterns has none, as files have always had it.
    void exclusionsAreElementsOfTheirOwn() {
        store->setProfiles(
            {{"a", "/a", "/a2", ".*", {"node_modules/", "*.tmp"}}, {"b", "/b", "/b2", ".*", {}}});
        QVERIFY(store->save());
        QDomDocument doc;
        QVERIFY(doc.setContent(readAll(path())));
        QStringList children[2];
        int i = 0;
        // The bound on i keeps a surplus profile from writing past the two lists.
        for (QDomElement p = doc.documentElement().firstChildElement(); !p.isNull() && i < 2;
             p = p.nextSiblingElement(), ++i)
            for (QDomElement c = p.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                children[i] << c.tagName() + u'=' + c.text();
        QCOMPARE(children[0], (QStringList{"pfadLinks=/a", "pfadrechts=/a2", "filter='.*'",
                                           "ausschluss=node_modules/", "ausschluss=*.tmp"}));
        QCOMPARE(children[1], (QStringList{"pfadLinks=/b", "pfadrechts=/b2", "filter='.*'"}));
    }

    void tolerantReading_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<ProfileList>("expected");
        QTest::newRow("empty root") << QByteArray("<profiles/>") << ProfileList{};
        QTest::newRow("empty root with blanks")
            << QByteArray("<?xml version=\"1.0\"?>\r\n<profiles>\r\n  \r\n</profiles>\r\n")
            << ProfileList{};
        // The file has z before a and the expected list a before z, so it is the load that sorts.
        // The profile without children gets empty fields.
        QTest::newRow("indented, comments, sorted on load")
            << QByteArray("<profiles>\n  <!-- x -->\n  <profil id=\"z\">\n    "
                          "<pfadLinks>/z</pfadLinks>\n    <pfadrechts>/z2</pfadrechts>\n    "
                          "<filter>'.*'</filter>\n  </profil>\n  <profil id=\"a\"/>\n</profiles>")
            << ProfileList{{"a", "", "", ""}, {"z", "/z", "/z2", ".*"}};
        // The tag name of a profile element does not matter. What counts is an attribute:
        // ProfilForm has none and is passed over, while eintrag takes its profile name from its
        // only attribute although that is not called id.
        QTest::newRow("element without attribute skipped, foreign name with one read")
            << QByteArray("<profiles><ProfilForm><Left>1</Left></ProfilForm>"
                          "<eintrag name=\"E\"><pfadLinks>/e</pfadLinks></eintrag></profiles>")
            << ProfileList{{"E", "/e", "", ""}};
        QTest::newRow("id chosen among several attributes")
            << QByteArray("<profiles><profil zz=\"1\" id=\"P\" aa=\"2\"/></profiles>")
            << ProfileList{{"P", "", "", ""}};
        // Child names are compared with their case, unlike the profile's own tag, which may be
        // anything. The profile is still read, only with empty paths.
        QTest::newRow("capital R not recognised")
            << QByteArray("<profiles><profil id=\"p\"><pfadRechts>/R</pfadRechts>"
                          "<PfadLinks>/L</PfadLinks></profil></profiles>")
            << ProfileList{{"p", "", "", ""}};
        // The last element of a name wins, for the filter as for the paths, and the right path
        // that is missing stays empty.
        QTest::newRow("later duplicate overwrites")
            << QByteArray("<profiles><profil id=\"p\"><pfadLinks>/1</pfadLinks>"
                          "<filter>'a'</filter><pfadLinks>/2</pfadLinks><filter>'b'</filter>"
                          "</profil></profiles>")
            << ProfileList{{"p", "/2", "", "b"}};
        QTest::newRow("empty children")
            << QByteArray("<profiles><profil id=\"p\"><pfadLinks/><pfadrechts></pfadrechts>"
                          "<filter/></profil></profiles>")
            << ProfileList{{"p", "", "", ""}};
        // The first and last characters are removed whatever they are, and then doubled quotes
        // become single. So a lone quote gives an empty filter, xyz gives y, 'a''b' gives a'b, and
        // two quotes give an empty filter.
        QTest::newRow("unquoting")
            << QByteArray("<profiles><profil id=\"a\"><filter>'</filter></profil>"
                          "<profil id=\"b\"><filter>xyz</filter></profil>"
                          "<profil id=\"c\"><filter>'a''b'</filter></profil>"
                          "<profil id=\"d\"><filter>''</filter></profil></profiles>")
            << ProfileList{
                   {"a", "", "", ""}, {"b", "", "", "y"}, {"c", "", "", "a'b"}, {"d", "", "", ""}};
        QTest::newRow("umlauts") << QByteArray("<profiles><profil id=\"Bäume\"><pfadLinks>/Ä"
                                               "</pfadLinks></profil></profiles>")
                                 << ProfileList{{"Bäume", "/Ä", "", ""}};
        // The patterns are collected in file order even with other elements between them. An empty
        // element counts as an empty pattern, and the one with a capital A is ignored.
        QTest::newRow("exclusions in their order, wherever they stand")
            << QByteArray("<profiles><profil id=\"p\"><ausschluss>*.tmp</ausschluss>"
                          "<pfadLinks>/l</pfadLinks><ausschluss>node_modules/</ausschluss>"
                          "<filter>'.*'</filter><ausschluss/><Ausschluss>x</Ausschluss>"
                          "</profil></profiles>")
            << ProfileList{{"p", "/l", "", ".*", {"*.tmp", "node_modules/", ""}}};
    }

    void tolerantReading() {
        QFETCH(QByteArray, xml);
        QFETCH(ProfileList, expected);
        writeAll(path(), xml);
        QVERIFY(store->load());
        QCOMPARE(store->profiles(), expected);
    }

    // Nesting, attributes and declarations beyond what a profile file has
    // are refused before the parse, which takes minutes to days on them; a
    // file up to the limits and markup that only looks like more still load.
    // error: where the file goes beyond, and how; empty: it loads.
    void fileShapes_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("error");
        const QString tooDeep =
            "mehr als 64 Ebenen tief verschachtelt, zu tief für eine Profil-Datei";
        const QString tooMany =
            "ein Element mit mehr als 64 Attributen, zu viele für eine Profil-Datei";
        const QString declarations = "eigene Deklarationen im Dokumenttyp (<!DOCTYPE … [ … ]>), "
                                     "die eine Profil-Datei nicht hat";
        // One profile at the second level, the levels below it of <a>.
        const auto nested = [](int levels, const QByteArray& inside = {}) {
            // The root and the profile are levels 1 and 2, so levels - 2 elements of <a> reach the
            // wanted depth. Anything passed as inside lies one level deeper still.
            return "<profiles><profil id=\"p\">" + QByteArray("<a>").repeated(levels - 2) + inside +
                   QByteArray("</a>").repeated(levels - 2) + "</profil></profiles>";
        };
        const auto attributes = [](int count, const QByteArray& name = "a") {
            QByteArray xml = "<profiles>\n<profil id=\"p\"";
            for (int i = 1; i < count; ++i)
                xml += " " + name + QByteArray::number(i) + "='x'";
            return xml + "/>\n</profiles>";
        };
        // Little-endian UTF-16: the byte order mark FF FE, then the low byte of each unit before
        // the high one.
        const auto utf16 = [](const QByteArray& xml) {
            const QString text = QString::fromUtf8(xml);
            QByteArray out("\xff\xfe");
            for (const QChar c : text)
                out += char(c.unicode() & 0xff), out += char(c.unicode() >> 8);
            return out;
        };
        // The 65th level: the 63rd <a>, after "<profiles><profil id="p">".
        const QString deepAt = ":1:" + QString::number(26 + 62 * 3) + ": ";

        QTest::newRow("64 levels") << nested(64) << QString();
        // The two opening tags take 10 and 15 characters, so the first <a> is at column 26 and the
        // 63rd, at level 65, at 26 + 62 * 3 = 212. The next row expects the same column despite
        // its 100,000 levels, as the first level beyond the limit is the one reported.
        QTest::newRow("65 levels") << nested(65) << deepAt + tooDeep;
        QTest::newRow("100,000 levels") << nested(100000) << deepAt + tooDeep;
        // The thousand elements are siblings at level 64. Depth must fall again at each empty
        // element, or they would add up and the file would be refused.
        QTest::newRow("64 levels of many empty elements")
            << nested(63, QByteArray("<b/>").repeated(1000)) << QString();
        // The comment in front has 14 characters but 16 bytes in UTF-8, as ö and ß take two bytes
        // each. The expected column is 14 + 212 = 226; counting bytes would give 228.
        QTest::newRow("counted in characters, not bytes")
            << QByteArray("<!-- Größe -->") + nested(65)
            << ":1:" + QString::number(14 + 26 + 62 * 3) + ": " + tooDeep;
        QTest::newRow("64 levels in UTF-16") << utf16(nested(64)) << QString();
        QTest::newRow("65 levels in UTF-16") << utf16(nested(65)) << deepAt + tooDeep;
        QTest::newRow("64 attributes") << attributes(64) << QString();
        QTest::newRow("65 attributes") << attributes(65) << ":2:1: " + tooMany;
        QTest::newRow("2.4 MB of attributes") << attributes(200000) << ":2:1: " + tooMany;
        // Namespace declarations count towards the limit like other attributes.
        QTest::newRow("65 namespaces") << attributes(65, "xmlns:n") << ":2:1: " + tooMany;
        // The comment and the CDATA section each hold 70 things that look like attributes, the
        // values contain > and quotes of the other kind, and the instruction opens a quote that
        // never closes. None of it may be counted or throw the scan off its place.
        QTest::newRow("markup in values, comments, CDATA and instructions")
            << "<?xml version=\"1.0\"?><!-- ' \" <a " + QByteArray("b='1' ").repeated(70) +
                   "> --><profiles><profil id=\"a=b>c='d'\" x='\">\"='><pfadLinks>/a=b</pfadLinks>"
                   "<filter><![CDATA['<x " +
                   QByteArray("c=\"2\" ").repeated(70) +
                   ">']]></filter><?pi <y z=\"?></profil></profiles>"
            << QString();
        // The apostrophe in the comment must not be taken for the start of a quoted value, which
        // would swallow the rest of the file.
        QTest::newRow("document type with only a comment of its own")
            << QByteArray("<!DOCTYPE profiles [ <!-- ' --> ]><profiles><profil id=\"a\"/>"
                          "</profiles>")
            << QString();
        // The brackets are part of the quoted system identifier and so open no block of
        // declarations.
        QTest::newRow("document type without declarations")
            << QByteArray("<!DOCTYPE profiles SYSTEM \"[x].dtd\"><profiles><profil id=\"a\"/>"
                          "</profiles>")
            << QString();
        QTest::newRow("document type declaring an entity")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE profiles [<!ENTITY e \"" +
                   QByteArray(4000, 'x') + "\">]>\n<profiles><profil id=\"a\">" +
                   QByteArray("&e;").repeated(1000) + "</profil></profiles>"
            << ":2:1: " + declarations;
        // A default attribute is added by the parser without standing in the tag, so a count made
        // on the file's text before the parse would not see it.
        QTest::newRow("document type giving default attributes")
            << QByteArray("<!DOCTYPE profiles [<!ATTLIST profil a CDATA \"x\">]>"
                          "<profiles><profil id=\"a\"/></profiles>")
            << ":1:1: " + declarations;
    }

    void fileShapes() {
        QFETCH(QByteArray, xml);
        QFETCH(QString, error);
        writeAll(path(), xml);
        // The accepted rows each hold exactly one profile, so the count shows that the content was
        // read and not merely let through.
        if (error.isEmpty()) {
            QVERIFY(store->load());
            QCOMPARE(store->count(), 1);
            return;
        }
        // The whole message is compared: path, position and reason, then a line break and the note
        // naming the copy. Files refused before the parse are kept like those that fail in it.
        QCOMPARE(errorOf([&] { store->load(); }),
                 path() + error + "\r\n" + keptNote("ovn_Profile.aufbewahrt.xml"));
        QVERIFY(store->profiles().isEmpty());
        QCOMPARE(readAll(path("ovn_Profile.aufbewahrt.xml")), xml);
    }

    // No file yet is the first start, and no settings folder has been
    // reported already: nothing to load, nothing thrown, nothing made.
    void nothingToLoad_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("no file") << "ovn_Profile.xml";
        QTest::newRow("no settings folder") << "";
    }

    void nothingToLoad() {
        QFETCH(QString, file);
        // A row without a file name gives the store a null path, its state when there is no
        // settings folder.
        store->setFileName(file.isEmpty() ? QString() : path(file));
        // The old entry shows that load empties the list even when it finds nothing to read.
        store->setProfiles({{"alt", "/l", "/r", ".*"}});
        QVERIFY(!store->load());
        QVERIFY(store->profiles().isEmpty());
        QVERIFY(!store->isLoaded());
        QVERIFY(QDir(dir->path()).isEmpty());
    }

    // A path below a regular file is no first start.
    void brokenFolderPathIsAnError() {
        writeAll(path("datei"), "kein Ordner");
        store->setFileName(path("datei/ovn_Profile.xml"));
        const QString error = errorOf([&] { store->load(); });
        QVERIFY2(error.startsWith(path("datei/ovn_Profile.xml") + ": "), qPrintable(error));
        // Nothing stands at this path that a copy could be made of, so the message must not speak
        // of a file that was not kept.
        QVERIFY(!error.contains(ProfileStore::notKeptNote()));
    }

    void loadFailures_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        // The byte FC is ü in Latin-1 but not valid UTF-8, which is what XML assumes without a
        // declaration. Only the line is pinned, not the column.
        QTest::newRow("latin-1 without declaration")
            << QByteArray("<profiles><profil id=\"M\xfcller\"/></profiles>") << ":1:";
        // This file is well-formed, so the parser has no position to give and the message stands
        // without path, line or column.
        QTest::newRow("wrong root") << QByteArray("<profile><profil id=\"a\"/></profile>")
                                    << "Profil-Datei hat nicht das richtige Format.";
        QTest::newRow("malformed")
            << QByteArray("<profiles>\n<profil id=\"a\">\n</profiles>") << ":3:11: ";
        QTest::newRow("empty file") << QByteArray(" ") << ":1:";
    }

    void loadFailures() {
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        writeAll(path(), xml);
        // An old list and a set flag go in so that their fates can be told apart: a failed load
        // empties the list but leaves the loaded flag as it was.
        store->setProfiles({{"alt", "/l", "/r", ".*"}});
        store->setLoaded(true);

        const QString error = errorOf([&] { store->load(); });
        QVERIFY2(error.contains(message), qPrintable(error));
        if (!message.startsWith("Profil-Datei"))
            QVERIFY2(error.startsWith(path()), qPrintable(error));
        QVERIFY(store->profiles().isEmpty());
        QVERIFY(store->isLoaded());
        QVERIFY2(error.endsWith(keptNote("ovn_Profile.aufbewahrt.xml")), qPrintable(error));
        QCOMPARE(readAll(path("ovn_Profile.aufbewahrt.xml")), xml);
    }

    // Loaded in vain, then a new profile saved, then started again on another
    // broken file: every version of the bytes stays, each copy once.
    void unreadableFileIsNeverLost() {
        const QByteArray broken("<profiles><profil id=\"M\xfcller\"/></profiles>");
        writeAll(path(), broken);
        const QString first = errorOf([&] { store->load(); });
        QVERIFY2(first.endsWith(keptNote("ovn_Profile.aufbewahrt.xml")), qPrintable(first));

        // The same file at the next start: the copy there is used again.
        delete store;
        // A new store knows nothing of the first run. The identical message means that it found
        // the copy by its content and did not make a second one under the next name.
        store = new ProfileStore;
        store->setFileName(path());
        QCOMPARE(errorOf([&] { store->load(); }), first);

        store->setProfiles({{"Neu", "/l", "/r", ".*"}});
        QVERIFY(store->save());
        QVERIFY(store->takeKeptNotice().isEmpty()); // told at loading
        QVERIFY(readAll(path()).contains("id=\"Neu\""));
        QCOMPARE(readAll(path("ovn_Profile.aufbewahrt.xml")), broken);

        // Another broken version gets a copy of its own.
        const QByteArray other("<profiles><profil id=\"Gr\xf6\xdf"
                               "e\"/></profiles>");
        // The first kept name is now taken by different bytes, so this version has to go to the
        // name with -2 and leave the first copy alone.
        writeAll(path(), other);
        const QString second = errorOf([&] { store->load(); });
        QVERIFY2(second.endsWith(keptNote("ovn_Profile.aufbewahrt-2.xml")), qPrintable(second));
        store->setProfiles({{"Neu", "/l", "/r", ".*"}});
        QVERIFY(store->save());
        QCOMPARE(readAll(path("ovn_Profile.aufbewahrt.xml")), broken);
        QCOMPARE(readAll(path("ovn_Profile.aufbewahrt-2.xml")), other);
        // The profile file and two copies. Hidden files are listed too, so a leftover temporary
        // file would raise the count.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // Only a regular file of at most 64 MiB is read: a named pipe would keep
    // the window waiting for ever, a link to /dev/zero would fill the memory.
    // Each is refused at once and, as it cannot be kept, never written over.
    void onlyARegularFileOfSaneSizeIsRead_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString notRegular = QStringLiteral(
            "keine gewöhnliche Datei (ein Ordner, ein Gerät oder eine benannte Pipe)");
        QTest::newRow("named pipe") << "fifo" << notRegular;
        QTest::newRow("link to /dev/zero") << "zero" << notRegular;
        QTest::newRow("folder") << "folder" << notRegular;
        QTest::newRow("larger than 64 MiB")
            << "large" << QStringLiteral("größer als 64 MiB, zu groß für eine Profil-Datei");
    }

    void onlyARegularFileOfSaneSizeIsRead() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QByteArray file = QFile::encodeName(path());
        // The kinds below need mkfifo and /dev/zero, while the folder and the large file can be
        // tried on any platform.
        if (kind == "fifo" || kind == "zero")
            OVN_POSIX_ONLY("FIFOs and /dev/zero: POSIX only");
        if (kind == "fifo")
            QCOMPARE(::mkfifo(file.constData(), 0644), 0);
        else if (kind == "zero")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path()));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(path()));
        else {
            // One byte more than 64 MiB, 67,108,865 in all, the smallest size that is refused.
            // Resizing sets the length without this test having to write that much data.
            QFile f(path());
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize((qint64(64) << 20) + 1));
        }
        const QString load = errorOf([&] { store->load(); });
        QCOMPARE(load, path() + QStringLiteral(": ") + reason + QStringLiteral("\r\n") +
                           ProfileStore::notKeptNote());
        QVERIFY(store->profiles().isEmpty());
        // With a profile in the list the save has something to write, so it reaches the check of
        // the target and is refused there for the same reason as the load.
        store->setProfiles({{"Neu", "/l", "/r", ".*"}});
        QVERIFY(errorOf([&] { store->save(); }).startsWith(path() + QStringLiteral(": ") + reason));
        const QFileInfo after(path());
        // isFile follows links, so it is true only for the large file; the link to /dev/zero leads
        // to a device. Together with the link check this shows that the save did not replace the
        // target by a file of its own.
        QCOMPARE(after.isFile(), kind == "large");
        QCOMPARE(after.isSymLink(), kind == "zero");
        QCOMPARE(
            QDir(dir->path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"ovn_Profile.xml"});

        // The store of the unattended sync only reads: it says nothing of overwriting.
        store->setReadOnly(true);
        // An exact comparison again, now without the note that the file was not kept.
        QCOMPARE(errorOf([&] { store->load(); }), path() + QStringLiteral(": ") + reason);
    }

    // A store that only reads leaves the settings folder as it found it,
    // also when the file is broken.
    void readOnlyStoreWritesNothing() {
        const QByteArray broken("<profiles>\n<profil id=\"a\">\n</profiles>");
        writeAll(path(), broken);
        store->setReadOnly(true);
        const QString error = errorOf([&] { store->load(); });
        QVERIFY2(error.startsWith(path() + ":3:11: "), qPrintable(error));
        QVERIFY2(!error.contains(ProfileStore::notKeptNote()), qPrintable(error));
        store->setProfiles({{"Neu", "/l", "/r", ".*"}});
        QVERIFY(!errorOf([&] { store->save(); }).isEmpty());
        // Not only the broken file is unchanged: the count of one also rules out a kept copy,
        // which a store that may write would have made at loading.
        QCOMPARE(readAll(path()), broken);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // A save replaces only what this run loaded or wrote; anything else that
    // stands in the file by then is kept first, and the notice says where.
    void saveKeepsWhatItDidNotLoad_data() {
        QTest::addColumn<QByteArray>("before");    // empty: no file at loading
        QTest::addColumn<QByteArray>("meanwhile"); // empty: untouched
        QTest::addColumn<bool>("kept");
        const QByteArray a("<profiles><profil id=\"A\"/></profiles>");
        const QByteArray b("<profiles><profil id=\"B\"/></profiles>");
        // The load finds no file, so whatever is there at saving is foreign to this run. In the
        // next row the file was loaded, but its bytes have changed since; only in the last row
        // does the store meet what it read.
        QTest::newRow("made after a first start") << QByteArray() << a << true;
        QTest::newRow("changed after loading") << a << b << true;
        QTest::newRow("loaded and untouched") << a << QByteArray() << false;
    }

    void saveKeepsWhatItDidNotLoad() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, meanwhile);
        QFETCH(bool, kept);
        if (!before.isEmpty())
            writeAll(path(), before);
        // load returns whether there was a file to read, so a missing one gives false and no
        // exception.
        QCOMPARE(store->load(), !before.isEmpty());
        if (!meanwhile.isEmpty())
            writeAll(path(), meanwhile);
        store->add({"Neu", "/l", "/r", ".*"});
        QVERIFY(store->save());
        QVERIFY(readAll(path()).contains("id=\"Neu\""));
        if (kept) {
            // The copy holds the bytes that stood there just before the save, not those from
            // loading.
            QCOMPARE(readAll(path("ovn_Profile.aufbewahrt.xml")), meanwhile);
            QCOMPARE(store->takeKeptNotice(),
                     fillPlaceholders(ProfileStore::keptAtSaveNote(),
                                      {path("ovn_Profile.aufbewahrt.xml")}));
        } else {
            QVERIFY(!QFile::exists(path("ovn_Profile.aufbewahrt.xml")));
            QVERIFY(store->takeKeptNotice().isEmpty());
        }
        // Its own file is replaced without a copy.
        QVERIFY(store->save());
        // The notice was already taken above, and the file now holds what this store wrote itself,
        // so a second save has nothing to keep and nothing to tell.
        QVERIFY(store->takeKeptNotice().isEmpty());
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files).size(), kept ? 2 : 1);
    }

    // A broken file that cannot be kept is not written over. Under a file
    // size limit below its size no copy can be made, for root too.
    void unkeepableFileIsNotOverwritten() {
#ifdef Q_OS_LINUX
        QByteArray broken("<profiles><profil id=\"M\xfcller\"/>");
        // The padding lifts the file well above the limit of 4,096 bytes. The copy must then fail
        // partway, whatever rights the user has.
        broken += "<!--" + QByteArray(8000, 'x') + "-->";
        writeAll(path(), broken);
        // The limit applies to a child process and so does not hinder the rest of the tests. The
        // child hands its results back as text, and the checks are made out here.
        const ChildOutcome child = runUnderFileSizeLimit(4096, [&] {
            const QString load = errorOf([&] { store->load(); });
            store->setProfiles({{ "Neu", "/l", "/r", ".*" }});
            const QString save = errorOf([&] { store->save(); });
            // The messages contain line breaks themselves, so a control character that does not
            // occur in them separates the two.
            return (load + u'\x1e' + save).toUtf8();
        });
        QVERIFY2(child.exitedNormally, qPrintable(QString::number(child.signal)));
        const QStringList errors = QString::fromUtf8(child.text).split(u'\x1e');
        QCOMPARE(errors.size(), 2);
        for (const QString& error : errors)
            QVERIFY2(error.endsWith(ProfileStore::notKeptNote()), qPrintable(error));
        QCOMPARE(readAll(path()), broken);
        // A copy that was begun and could not be finished must be gone as well, under its final
        // name or a temporary one.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"ovn_Profile.xml"});
#else
        QSKIP("needs a file size limit (Linux) to make keeping fail");
#endif
    }

    // What the reader could not read back is never written: every control
    // character in every field either comes back unchanged or is refused
    // with the character named, and the file then keeps what it held.
    void everyControlCharacterReadsBackOrIsRefused() {
        store->setProfiles({{"alt", "/l", "/r", ".*"}});
        QVERIFY(store->save());
        const QByteArray before = readAll(path());
        // Starts at 1, leaving out the null character, and covers the rest of the range below the
        // blank.
        for (char16_t code = 1; code < 0x20; ++code) {
            const QString c(QChar{code});
            // These three are the only characters below U+0020 that XML 1.0 allows, so the others
            // cannot be stored even as character references.
            const bool carried = code == u'\t' || code == u'\n' || code == u'\r';
            for (int field = 0; field < 4; ++field) {
                // Each character is tried inside a text and as the whole text, since a value of
                // nothing but white space is a case of its own when reading.
                for (const QString& text : {"a" + c + "b", c}) {
                    Profile profile{"p", "/l", "/r", ".*"};
                    QString* fields[] = {&profile.name, &profile.left, &profile.right,
                                         &profile.filter};
                    *fields[field] = text;
                    store->setProfiles({profile, {"q", "/l2", "/r2", "x"}});
                    // The tested name may sort before or after q, depending on the character.
                    // Sorting first gives the order that the load will return.
                    store->sortProfiles();
                    const ProfileList written = store->profiles();
                    // The code is padded to four hexadecimal digits, so 1 becomes U+0001 and the
                    // first six characters are always the code. The check of the message below
                    // cuts them out and raises them to capitals, as in U+001F.
                    const QString where = QStringLiteral("U+%1 in field %2 of \"%3\"")
                                              .arg(int(code), 4, 16, QChar(u'0'))
                                              .arg(field)
                                              .arg(text.toHtmlEscaped());
                    QString error;
                    // errorOf is not used here because a save without an error is one of the two
                    // permitted outcomes.
                    try {
                        store->save();
                    } catch (const OvnError& e) {
                        error = e.message();
                    }
                    if (error.isEmpty()) {
                        QVERIFY2(store->load(), qPrintable(where));
                        QVERIFY2(store->profiles() == written, qPrintable(where));
                        // Puts the starting content back, so that a later refusal can be compared
                        // with the same bytes in before.
                        store->setProfiles({{"alt", "/l", "/r", ".*"}});
                        QVERIFY(store->save());
                    } else {
                        // Tab, line feed and carriage return inside other text must be accepted; a
                        // refusal is tolerated only where such a character is the whole value.
                        QVERIFY2(!carried || text == c, qPrintable(where + ": " + error));
                        QCOMPARE(error, fillPlaceholders(ProfileStore::unstorableCharacterText(),
                                                         {profile.name, where.left(6).toUpper()}));
                        QCOMPARE(readAll(path()), before);
                    }
                }
            }
        }
    }

    void saveWithoutProfilesTouchesNothing() {
        writeAll(path(), "<profiles><profil id=\"x\"/></profiles>");
        // Three days back, so that a rewrite with identical bytes would still show in the
        // modification time.
        const QDateTime old = QDateTime::currentDateTime().addDays(-3);
        {
            QFile f(path());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        const QByteArray before = readAll(path());
        store->setProfiles({});
        // An empty list makes save return false without an error, and the file on disk keeps its
        // profiles. To the end of the test, the same holds for a path where no file exists yet:
        // none is created.
        QVERIFY(!store->save());
        QCOMPARE(readAll(path()), before);
        QCOMPARE(QFileInfo(path()).lastModified(), old);

        store->setFileName(path("neu.xml"));
        QVERIFY(!store->save());
        QVERIFY(!QFile::exists(path("neu.xml")));
    }

    void saveIntoImpossiblePlace_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << "fehlt/ovn_Profile.xml";
        // The parent of this target is the regular file datei, made in the test below, so the path
        // can never be opened.
        QTest::newRow("folder is a file") << "datei/ovn_Profile.xml";
        QTest::newRow("target is a folder") << "ordner";
    }

    void saveIntoImpossiblePlace() {
        QFETCH(QString, target);
        writeAll(path("datei"), "kein Ordner");
        QVERIFY(QDir(dir->path()).mkdir("ordner"));
        store->setFileName(path(target));
        store->setProfiles({{"a", "/l", "/r", ".*"}});

        const QString error = errorOf([&] { store->save(); });
        QVERIFY2(error.startsWith(path(target) + ": "), qPrintable(error));
        // The 2 stands for the colon and blank after the path: some reason must follow them. Its
        // wording comes from the system and is not compared.
        QVERIFY2(error.size() > path(target).size() + 2, qPrintable(error));
        // The profile stays in the list after the failed save, so it can be saved again elsewhere.
        QCOMPARE(store->count(), 1);
        QCOMPARE(readAll(path("datei")), QByteArray("kein Ordner"));
    }

    // A full disk in the middle of a save: a file size limit stops root too.
    // The program ignores SIGXFSZ, so the write fails instead of killing it.
    void failedSaveKeepsOldFile() {
#ifdef Q_OS_LINUX
        store->setProfiles({{ "alt", "/l", "/r", ".*" }});
        QVERIFY(store->save());
        const QByteArray before = readAll(path());
        ProfileList many;
        // The two paths alone take 27 characters per profile, 13,500 for 500 of them, so the write
        // is certain to run into the limit of 4,096 bytes.
        for (int i = 0; i < 500; ++i)
            many.append({QString("Profil %1").arg(i), "/links/Ordner", "/rechts/Ordner", ".*"});
        store->setProfiles(many);
        // Sorted beforehand, so that ordering by the save itself does not count as a change of the
        // list.
        store->sortProfiles();
        const ProfileList sorted = store->profiles();

        const ChildOutcome child = runUnderFileSizeLimit(4096, [&] {
            const QString error = errorOf([&] { store->save(); });
            return (error + (store->profiles() == sorted ? "" : "\nthe profiles changed")).toUtf8();
        });
        QVERIFY2(child.exitedNormally, qPrintable(QString::number(child.signal)));
        const QString error = QString::fromUtf8(child.text);
        QVERIFY2(error.startsWith(path() + ": "), qPrintable(error));
        QVERIFY2(error.size() > path().size() + 2, qPrintable(error));
        // The old file must be whole, byte for byte, although the new one broke off partway;
        // writing straight into it would have destroyed it.
        QCOMPARE(readAll(path()), before);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"ovn_Profile.xml"});
        // This store never saw the failure in the child. Loading replaces its 500 profiles by the
        // single old one, which shows that the file is still usable.
        QVERIFY(store->load());
        QCOMPARE(store->count(), 1);
#else
        QSKIP("needs a file size limit (Linux) to make the save fail");
#endif
    }
};

OVN_TEST_MAIN_CORE(TestProfileFile)
#include "tst_profilefile.moc"

/*
 * Checks how the profile list is written to and read from an XML file, including odd input, failed
 * loads and failed saves. The list lives in ProfArr, outside the store object, and the store's
 * save, load and sort methods work on it, so a test fills ProfArr, calls the store and looks at
 * ProfArr or at the file. Each test function and data row gets its own temporary folder and store
 * from init(), but ProfArr carries over, so a test that depends on its content sets it first.
 * Failures arrive as OvnError exceptions, whose text errorOf() hands to the checks.
 */
#include "ProfilSatzToString.h"
#include "TestEnv.h"
#include "options/OvnError.h"
#include "profiles/ProfilClass.h"

#include <QDomDocument>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

// Lets TProfArr be a column type in the data tables; the macro has to stand outside every
// namespace.
Q_DECLARE_METATYPE(TProfArr)

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// By default a failed check in here only leaves this helper; the calling test runs on, though it
// is already marked as failed.
void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

// Runs fn and returns the message of the OvnError it throws; fails when none is thrown.
template <typename Fn> QString errorOf(Fn fn) {
    try {
        fn();
    } catch (const OvnError& e) {
        return e.message();
    }
    // No check on the returned text accepts this one, so a missing exception fails in the calling
    // test. Exceptions of another type pass through.
    return QStringLiteral("<no error>");
}

} // namespace

class TestProfilFile : public QObject {
    Q_OBJECT

    QTemporaryDir* dir = nullptr;
    TProfilClass* store = nullptr;

    QString path(const QString& name = QStringLiteral("ovn_Profile.xml")) const {
        return dir->filePath(name);
    }

private slots:
    void init() {
        dir = new QTemporaryDir;
        QVERIFY(dir->isValid());
        store = new TProfilClass;
        store->setProfilDatei(path());
    }

    void cleanup() {
        delete store;
        delete dir;
    }

    void savedProfilesReadBack_data() {
        QTest::addColumn<TProfArr>("profiles");
        QTest::newRow("plain") << TProfArr{{"Daten", "/home/u/Daten", "/media/b/Daten", ".*"}};
        // A filter is saved between single quotes with its own quotes doubled, so these filters
        // would come back changed if either step were not undone exactly.
        QTest::newRow("quotes in filters") << TProfArr{{"a", "/l", "/r", "'"},
                                                       {"b", "/l", "/r", "''"},
                                                       {"c", "/l", "/r", "it's"},
                                                       {"d", "/l", "/r", "'.*'"},
                                                       {"e", "/l", "/r", "'''a''b'''"}};
        QTest::newRow("umlauts and markup")
            << TProfArr{{"Bäume & Sträucher", "/Bäume", "/Größe", "\\.(jpg|png)$"},
                        {"Übersicht <alt>", "/a\"b", "/c&d", "<[^>]*>&"}};
        QTest::newRow("empty fields") << TProfArr{{"", "", "", ""}, {"leer", "", "", ""}};
        QTest::newRow("blanks kept")
            << TProfArr{{" x ", " /l", "/r ", " .* "}, {"y", "/l", "/r", " "}};
    }

    void savedProfilesReadBack() {
        QFETCH(TProfArr, profiles);
        ProfArr = profiles;
        // Saving and loading leave the list sorted, so the expected value is taken from a sorted
        // list.
        store->SortProfArr();
        const TProfArr expected = ProfArr;
        // One cycle would miss damage that grows with each save, such as one more layer of quotes;
        // the list loaded in one round is what the next one saves.
        for (int cycle = 0; cycle < 3; ++cycle) {
            QVERIFY(store->SaveProfilFile());
            QVERIFY(store->LoadProfilFile());
            QCOMPARE(ProfArr, expected);
        }
        QVERIFY(!store->profNeu());
    }

    void fileHasTheProfileFormat() {
        writeAll(path(), "<profiles><ProfilForm><Left>3</Left></ProfilForm></profiles>");
        ProfArr = {{"b", "/b", "/b2", ".*"}, {"B", "/B", "/B2", "x"}, {"a", "/a", "/a2", "'"}};
        QVERIFY(store->SaveProfilFile());

        const QByteArray raw = readAll(path());
        QVERIFY2(raw.contains("<filter>'.*'</filter>"), raw);
        // The filter of a is a single quote: doubled it is '', and with the enclosing quotes ''''.
        QVERIFY2(raw.contains("<filter>''''</filter>"), raw);
        QDomDocument doc;
        QVERIFY(doc.setContent(raw));
        const QDomElement root = doc.documentElement();
        QCOMPARE(root.tagName(), "profiles");
        QVERIFY(!root.hasAttributes());
        QStringList seen;
        for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
            QCOMPARE(n.nodeName(), "profil");
            QCOMPARE(n.attributes().count(), 1);
            QStringList children;
            for (QDomNode c = n.firstChild(); !c.isNull(); c = c.nextSibling())
                children << c.nodeName();
            QCOMPARE(children, (QStringList{"pfadLinks", "pfadrechts", "filter"}));
            // The comparison above has made sure that the first child is pfadLinks, so the profile
            // B gives "B=/B".
            seen << n.toElement().attribute("id") + "=" + n.firstChild().toElement().text();
        }
        // Sorted, and what stood in the file before is gone.
        QCOMPARE(seen, (QStringList{"B=/B", "a=/a", "b=/b"}));
    }

    void tolerantReading_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<TProfArr>("expected");
        QTest::newRow("empty root") << QByteArray("<profiles/>") << TProfArr{};
        QTest::newRow("empty root with blanks")
            << QByteArray("<?xml version=\"1.0\"?>\r\n<profiles>\r\n  \r\n</profiles>\r\n")
            << TProfArr{};
        QTest::newRow("indented, comments, sorted on load")
            << QByteArray("<profiles>\n  <!-- x -->\n  <profil id=\"z\">\n    "
                          "<pfadLinks>/z</pfadLinks>\n    <pfadrechts>/z2</pfadrechts>\n    "
                          "<filter>'.*'</filter>\n  </profil>\n  <profil id=\"a\"/>\n</profiles>")
            << TProfArr{{"a", "", "", ""}, {"z", "/z", "/z2", ".*"}};
        // What counts is having an attribute, not the tag name: ProfilForm has none and is
        // dropped, eintrag has one and its value E becomes the profile's name.
        QTest::newRow("element without attribute skipped, foreign name with one read")
            << QByteArray("<profiles><ProfilForm><Left>1</Left></ProfilForm>"
                          "<eintrag name=\"E\"><pfadLinks>/e</pfadLinks></eintrag></profiles>")
            << TProfArr{{"E", "/e", "", ""}};
        // With several attributes the one called id gives the name, wherever it stands.
        QTest::newRow("id chosen among several attributes")
            << QByteArray("<profiles><profil zz=\"1\" id=\"P\" aa=\"2\"/></profiles>")
            << TProfArr{{"P", "", "", ""}};
        QTest::newRow("capital R not recognised")
            << QByteArray("<profiles><profil id=\"p\"><pfadRechts>/R</pfadRechts>"
                          "<PfadLinks>/L</PfadLinks></profil></profiles>")
            << TProfArr{{"p", "", "", ""}};
        QTest::newRow("later duplicate overwrites")
            << QByteArray("<profiles><profil id=\"p\"><pfadLinks>/1</pfadLinks>"
                          "<filter>'a'</filter><pfadLinks>/2</pfadLinks><filter>'b'</filter>"
                          "</profil></profiles>")
            << TProfArr{{"p", "/2", "", "b"}};
        QTest::newRow("empty children")
            << QByteArray("<profiles><profil id=\"p\"><pfadLinks/><pfadrechts></pfadrechts>"
                          "<filter/></profil></profiles>")
            << TProfArr{{"p", "", "", ""}};
        // The first and last characters are dropped whatever they are, then doubled quotes become
        // one: xyz gives y, 'a''b' gives a''b and then a'b, and a lone quote gives nothing.
        QTest::newRow("unquoting")
            << QByteArray("<profiles><profil id=\"a\"><filter>'</filter></profil>"
                          "<profil id=\"b\"><filter>xyz</filter></profil>"
                          "<profil id=\"c\"><filter>'a''b'</filter></profil>"
                          "<profil id=\"d\"><filter>''</filter></profil></profiles>")
            << TProfArr{
                   {"a", "", "", ""}, {"b", "", "", "y"}, {"c", "", "", "a'b"}, {"d", "", "", ""}};
        QTest::newRow("umlauts") << QByteArray("<profiles><profil id=\"Bäume\"><pfadLinks>/Ä"
                                               "</pfadLinks></profil></profiles>")
                                 << TProfArr{{"Bäume", "/Ä", "", ""}};
    }

    void tolerantReading() {
        QFETCH(QByteArray, xml);
        QFETCH(TProfArr, expected);
        writeAll(path(), xml);
        store->setProfChange(true);
        QVERIFY(store->LoadProfilFile());
        QCOMPARE(ProfArr, expected);
        QVERIFY(!store->profNeu());
    }

    void loadFailures_data() {
        QTest::addColumn<QByteArray>("xml"); // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QByteArray() << "No such file or directory";
        QTest::newRow("wrong root") << QByteArray("<profile><profil id=\"a\"/></profile>")
                                    << "Profil-Datei hat nicht das richtige Format.";
        QTest::newRow("malformed")
            << QByteArray("<profiles>\n<profil id=\"a\">\n</profiles>") << ":3:11: ";
        // The file holds one blank, because an empty xml value means that no file is written at
        // all.
        QTest::newRow("empty file") << QByteArray(" ") << ":1:";
    }

    void loadFailures() {
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        if (!xml.isEmpty())
            writeAll(path(), xml);
        // State from an earlier load, so the checks at the end can tell what a failed one does:
        // the list is emptied and profNeu cleared, while ProfilIsLoaded stays true.
        ProfArr = {{"alt", "/l", "/r", ".*"}};
        store->setProfilIsLoaded(true);
        store->setProfNeu(true);

        const QString error = errorOf([&] { store->LoadProfilFile(); });
        QVERIFY2(error.contains(message), qPrintable(error));
        if (!message.startsWith("Profil-Datei"))
            QVERIFY2(error.startsWith(path()), qPrintable(error));
        QVERIFY(ProfArr.isEmpty());
        QVERIFY(!store->profNeu());
        QVERIFY(store->ProfilIsLoaded());
    }

    void saveWithoutProfilesTouchesNothing() {
        writeAll(path(), "<profiles><profil id=\"x\"/></profiles>");
        // Three days back, so that even a rewrite with the same bytes would show in the
        // modification time.
        const QDateTime old = QDateTime::currentDateTime().addDays(-3);
        {
            QFile f(path());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        const QByteArray before = readAll(path());
        ProfArr.clear();
        QVERIFY(!store->SaveProfilFile());
        QCOMPARE(readAll(path()), before);
        QCOMPARE(QFileInfo(path()).lastModified(), old);

        store->setProfilDatei(path("neu.xml"));
        QVERIFY(!store->SaveProfilFile());
        QVERIFY(!QFile::exists(path("neu.xml")));
    }

    void saveIntoImpossiblePlace_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << "fehlt/ovn_Profile.xml";
        QTest::newRow("folder is a file") << "datei/ovn_Profile.xml";
        QTest::newRow("target is a folder") << "ordner";
    }

    void saveIntoImpossiblePlace() {
        QFETCH(QString, target);
        writeAll(path("datei"), "kein Ordner");
        QVERIFY(QDir(dir->path()).mkdir("ordner"));
        store->setProfilDatei(path(target));
        ProfArr = {{"a", "/l", "/r", ".*"}};

        const QString error = errorOf([&] { store->SaveProfilFile(); });
        QVERIFY2(error.startsWith(path(target) + ": "), qPrintable(error));
        // The 2 is the length of ": ", so a reason has to follow the path.
        QVERIFY2(error.size() > path(target).size() + 2, qPrintable(error));
        QCOMPARE(ProfArr.size(), 1);
        QCOMPARE(readAll(path("datei")), QByteArray("kein Ordner"));
    }

    // A full disk in the middle of a save: a file size limit stops root too.
    void failedSaveKeepsOldFile() {
#ifdef Q_OS_LINUX
        ProfArr = {{ "alt", "/l", "/r", ".*" }};
        QVERIFY(store->SaveProfilFile());
        const QByteArray before = readAll(path());
        TProfArr many;
        // The two paths alone take 27 bytes per profile, 13500 in all, far beyond the 4096 allowed
        // below.
        for (int i = 0; i < 500; ++i)
            many.append({QString("Profil %1").arg(i), "/links/Ordner", "/rechts/Ordner", ".*"});
        ProfArr = many;
        store->SortProfArr();
        const TProfArr sorted = ProfArr;

        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        rlimit small = saved;
        small.rlim_cur = 4096;
        // Going over the limit raises SIGXFSZ, which would end the process. Ignored, it lets the
        // write fail with an error that the save can report. Only the soft limit is lowered, so it
        // can be raised again.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const QString error = errorOf([&] { store->SaveProfilFile(); });
        // Put back before the first check, since a failing one returns at once and would leave the
        // limit on for the rest of the run.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY2(error.startsWith(path() + ": "), qPrintable(error));
        QCOMPARE(readAll(path()), before);
        // Hidden files are listed too, so a leftover temporary file with a dot name would be
        // found.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"ovn_Profile.xml"});
        QCOMPARE(ProfArr, sorted);
        QVERIFY(store->LoadProfilFile());
        QCOMPARE(ProfArr.size(), 1);
#else
        QSKIP("needs a file size limit (Linux) to make the save fail");
#endif
    }
};

OVN_TEST_MAIN_CORE(TestProfilFile)
#include "tst_profilfile.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/OvnError.h"
#include "fs/MemoryFileSystem.h"
#include "profiles/KeptCopy.h"

#include <QTest>
#include <cerrno>

namespace {

const QString kProfile = QStringLiteral("/p/ovn_Profile.xml");
const QByteArray kFirst = "/p/ovn_Profile.aufbewahrt.xml";
const QByteArray kSecond = "/p/ovn_Profile.aufbewahrt-2.xml";

} // namespace

// The kept copy of a settings file on a disk in memory, where writes fail on command.
class TestKeptCopy : public QObject {
    Q_OBJECT

private slots:
    // A copy that cannot be made whole is reported, and nothing half
    // written keeps the kept copy's name.
    void aFailedCopyLeavesNothing_data() {
        QTest::addColumn<MemoryFileSystem::Call>("call");
        QTest::addColumn<int>("error");
        QTest::newRow("made") << MemoryFileSystem::Call::CreateFile << EACCES;
        QTest::newRow("written") << MemoryFileSystem::Call::Write << ENOSPC;
        QTest::newRow("flushed") << MemoryFileSystem::Call::Flush << EIO;
    }
    void aFailedCopyLeavesNothing() {
        QFETCH(MemoryFileSystem::Call, call);
        QFETCH(int, error);
        MemoryFileSystem fs;
        fs.addFile("/p/ovn_Profile.xml", "broken");
        fs.fail(call, error);
        bool thrown = false;
        try {
            KeptCopy::keepBeside(kProfile, "broken", fs);
        } catch (const OvnError& e) {
            thrown = true;
            QVERIFY2(e.message().contains(QString::fromUtf8(kFirst)), qPrintable(e.message()));
        }
        QVERIFY(thrown);
        QVERIFY(!fs.content(kFirst));
        QCOMPARE(fs.content("/p/ovn_Profile.xml"), QByteArray("broken"));
        // Once the disk takes it again, the copy is made.
        fs.clearFaults();
        const KeptCopy kept = KeptCopy::keepBeside(kProfile, "broken", fs);
        QCOMPARE(kept.path, QString::fromUtf8(kFirst));
        QVERIFY(kept.madeNow);
        QCOMPARE(fs.content(kFirst), QByteArray("broken"));
    }

    // An earlier copy is never replaced: the same bytes use it again, other
    // bytes go beside it, and a link in its place is no copy.
    void earlierCopiesStay() {
        MemoryFileSystem fs;
        fs.addFile("/p/ovn_Profile.xml", "new");
        fs.addFile(kFirst, "old");
        KeptCopy kept = KeptCopy::keepBeside(kProfile, "old", fs);
        QCOMPARE(kept.path, QString::fromUtf8(kFirst));
        QVERIFY(!kept.madeNow);
        kept = KeptCopy::keepBeside(kProfile, "new", fs);
        QCOMPARE(kept.path, QString::fromUtf8(kSecond));
        QVERIFY(kept.madeNow);
        QCOMPARE(fs.content(kFirst), QByteArray("old"));
        QCOMPARE(fs.content(kSecond), QByteArray("new"));

        MemoryFileSystem linked;
        linked.addFile("/p/ovn_Profile.xml", "x");
        linked.addFile("/p/target", "x");
        linked.addLink(kFirst, "target");
        kept = KeptCopy::keepBeside(kProfile, "x", linked);
        QCOMPARE(kept.path, QString::fromUtf8(kSecond));
        QVERIFY(kept.madeNow);
    }
};

QTEST_GUILESS_MAIN(TestKeptCopy)
#include "tst_keptcopy.moc"

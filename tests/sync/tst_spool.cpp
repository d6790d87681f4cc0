// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/MemoryFileSystem.h"
#include "sync/Spool.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>

namespace {

// Records of about a kilobyte each: many buffers' worth.
QByteArrayList records(int count) {
    QByteArrayList out;
    for (int i = 0; i < count; ++i)
        out << QByteArray::number(i) + ' ' + QByteArray(1000 + i % 7, char('a' + i % 26));
    return out;
}

QByteArrayList readBack(Spool& spool, bool* ok) {
    QByteArrayList out;
    *ok = spool.forEach([&](const QByteArray& r) {
        out << r;
        return true;
    });
    return out;
}

} // namespace

// What a run keeps for its end, on a disk in memory whose temporary folder
// fails on command.
class TestSpool : public QObject {
    Q_OBJECT

    static void addTemp(MemoryFileSystem& fs) { fs.addFolder(QFile::encodeName(QDir::tempPath())); }

private slots:
    // A write that fails at any point loses no record: what the file did not
    // take stays in memory, all come back in their order, and the failure
    // is told.
    void aFailedWriteLosesNothing_data() {
        QTest::addColumn<int>("skip");
        QTest::newRow("first write") << 0;
        QTest::newRow("a later write") << 3;
    }
    void aFailedWriteLosesNothing() {
        QFETCH(int, skip);
        MemoryFileSystem fs;
        addTemp(fs);
        fs.fail(MemoryFileSystem::Call::Write, ENOSPC, {}, -1, skip);
        Spool spool(fs);
        const QByteArrayList in = records(500);
        for (const QByteArray& r : in)
            spool.append(r);
        spool.flush();
        QVERIFY2(spool.failure().contains(u"schreiben"), qPrintable(spool.failure()));
        QVERIFY(!spool.readFailed());
        bool ok = false;
        QCOMPARE(readBack(spool, &ok), in);
        QVERIFY(ok);
        QCOMPARE(spool.count(), in.size());
    }

    // No temporary file at all: the records stay in memory, and that is no failure.
    void noFileKeepsAllInMemory() {
        MemoryFileSystem fs; // no temporary folder
        Spool spool(fs);
        const QByteArrayList in = records(100);
        for (const QByteArray& r : in)
            spool.append(r);
        bool ok = false;
        QCOMPARE(readBack(spool, &ok), in);
        QVERIFY(ok);
        QVERIFY(spool.failure().isEmpty());
    }

    // A file that cannot be read back is a failure, never an early end.
    void aFailedReadIsTold() {
        MemoryFileSystem fs;
        addTemp(fs);
        Spool spool(fs);
        for (const QByteArray& r : records(500))
            spool.append(r);
        spool.flush();
        QVERIFY(spool.failure().isEmpty());
        fs.fail(MemoryFileSystem::Call::Read, EIO, {}, -1, 2);
        bool ok = true;
        const QByteArrayList out = readBack(spool, &ok);
        QVERIFY(!ok);
        QVERIFY(out.size() < 500);
        QVERIFY(spool.readFailed());
        QVERIFY2(spool.failure().contains(u"lesen"), qPrintable(spool.failure()));
    }
};

QTEST_GUILESS_MAIN(TestSpool)
#include "tst_spool.moc"

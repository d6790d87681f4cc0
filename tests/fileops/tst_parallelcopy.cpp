// SPDX-License-Identifier: GPL-3.0-or-later
// Several files at a time, as onto a share (each flushed by itself, the
// threads spread over the folders) or as on a local disk (the flushes
// shared), give what one at a time gives: the same files copied, the same
// refusals in the same order, each file told once, a cancel
// that leaves the files after it untouched.
#include "FileFixture.h"
#include "RecordingProgress.h"
#include "TestEnv.h"
#include "fileops/CopyReason.h"
#include "fileops/CopyStream.h"
#include "fileops/FileOperations.h"

#include <memory>

using namespace fixture;

class TestParallelCopy : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    QByteArray m_root;

    QByteArray at(const QByteArray& rel) const { return m_root + '/' + rel; }

    // Sources in src/, targets below dst<n>/, in folders of 40 files (the
    // last two folders still to be made): new files (every other one a
    // link), older targets to replace, targets the user made read-only,
    // sources that went missing, targets that appeared, in turn.
    CopyPlan makeCase(const QByteArray& dst, int files) {
        CopyPlan plan;
        plan.sourceRoot = at("src");
        plan.targetRoot = at(dst);
        ::mkdir(at("src"), 0755);
        ::mkdir(at(dst), 0755);
        for (int i = 0; i < files; ++i) {
            const QByteArray folder = "d" + QByteArray::number(i / 40);
            if (i % 40 == 0) {
                ::mkdir(at("src/" + folder), 0755);
                if (i + 80 < files)
                    ::mkdir(at(dst + '/' + folder), 0755);
            }
            const QByteArray rel = folder + "/f" + QByteArray::number(i);
            const QByteArray target = at(dst + '/' + rel);
            const int kind = i % 5;
            if (i % 10 == 0) {
                ::symlink(("to-" + QByteArray::number(i)).constData(), at("src/" + rel));
            } else if (kind != 3) {
                writeFile(at("src/" + rel), pattern(1000 + i * 37, char('a' + i % 26)));
                setTimes(at("src/" + rel), 1700000000 + i, 0);
            }
            CopyItem::Expect expect = CopyItem::TargetAbsent;
            if ((kind == 1 || kind == 2 || kind == 4) && i + 80 >= files)
                ::mkdir(at(dst + '/' + folder), 0755);
            if (kind == 1 || kind == 2) {
                writeFile(target, "old", kind == 2 ? 0444 : 0644);
                setTimes(target, 1600000000, 0);
                expect = CopyItem::TargetPresent;
            } else if (kind == 4) {
                writeFile(target, "appeared");
            }
            plan.items.append({at("src/" + rel), target, expect});
        }
        return plan;
    }

    // Every file below root (in folders one level down) with its content.
    static QList<QByteArray> contents(const QByteArray& root) {
        QList<QByteArray> out;
        QList<QByteArray> folders = names(root);
        std::sort(folders.begin(), folders.end());
        for (const QByteArray& d : folders) {
            QList<QByteArray> files = names(root + '/' + d);
            std::sort(files.begin(), files.end());
            for (const QByteArray& n : files)
                out << d + '/' + n + '=' + readFile(root + '/' + d + '/' + n);
        }
        return out;
    }

    // Failures with the folder of the run taken out, for comparing runs.
    static QStringList relativeFailures(const OperationFailures& failures, const QByteArray& dst) {
        QStringList out;
        for (const OperationFailure& f : failures)
            out << QString::fromUtf8(QByteArray(f.path).replace(dst, "DST")) + u'|' + f.reason;
        return out;
    }

private slots:
    void init() {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        m_root = QFile::encodeName(m_tmp->path());
    }
    void cleanup() {
        removeTree(m_root);
        m_tmp.reset();
    }

    void sameOutcomeAsOneAtATime_data() {
        QTest::addColumn<int>("atOnce");
        QTest::addColumn<bool>("flushEach");
        QTest::newRow("as on a share") << 16 << true;
        QTest::newRow("as on a local disk") << 4 << false;
    }
    void sameOutcomeAsOneAtATime() {
        QFETCH(int, atOnce);
        QFETCH(bool, flushEach);
        VersionRules drop;
        drop.keep = VersionRules::Drop;
        QList<QPair<QStringList, QList<QByteArray>>> outcome;
        for (const int n : {1, atOnce}) {
            const QByteArray dst = "dst" + QByteArray::number(n);
            CopyPlan plan = makeCase(dst, 400);
            plan.filesAtOnce = n;
            plan.flushEachFile = flushEach;
            RecordingProgress progress;
            QList<qint64> told;
            CopyStream stream(plan.targetRoot, std::nullopt, plan.sourceRoot,
                              CopyRules(false, false, drop), progress,
                              [&](qint64 number, const OperationFailure*) { told << number; });
            stream.setFilesAtOnce(n, flushEach);
            QCOMPARE(stream.open(), 0);
            for (const CopyItem& item : std::as_const(plan.items))
                QVERIFY(stream.add(item, 1000));
            stream.finish();
            std::sort(told.begin(), told.end());
            QCOMPARE(told.size(), plan.items.size());
            for (qsizetype i = 0; i < told.size(); ++i)
                QCOMPARE(told[i], qint64(i));
            qint64 stepped = -1;
            for (const RecordingProgress::Step& step : std::as_const(progress.steps)) {
                QVERIFY(step.filesDone >= stepped);
                stepped = step.filesDone;
            }
            // Sorted: each way tells them in an order of its own.
            QStringList failures = relativeFailures(stream.failures(), at(dst));
            std::sort(failures.begin(), failures.end());
            outcome << qMakePair(failures, contents(at(dst)));
            for (const QByteArray& d : names(at(dst)))
                QCOMPARE(leftoverTemps(at(dst + '/' + d)), QList<QByteArray>());
            char text[16] = {};
            QCOMPARE(QByteArray(text, int(::readlink(at(dst + "/d4/f190"), text, sizeof text))),
                     QByteArray("to-190"));
        }
        QCOMPARE(outcome[1].first, outcome[0].first);
        QCOMPARE(outcome[1].second, outcome[0].second);
        QCOMPARE(outcome[0].first.size(), 240); // three of every five refused
    }

    // A cancel lets the files under way end and starts no other: the files
    // started are the first ones, the rest is untouched.
    void cancelStartsNoFurtherFile_data() {
        QTest::addColumn<int>("atOnce");
        QTest::addColumn<bool>("flushEach");
        QTest::newRow("as on a share") << 16 << true;
        QTest::newRow("as on a local disk") << 4 << false;
    }
    void cancelStartsNoFurtherFile() {
        QFETCH(int, atOnce);
        QFETCH(bool, flushEach);
        CopyPlan plan;
        plan.sourceRoot = at("src");
        plan.targetRoot = at("dst");
        QVERIFY(::mkdir(at("src"), 0755) == 0 && ::mkdir(at("dst"), 0755) == 0);
        for (int i = 0; i < 300; ++i) {
            const QByteArray name = "f" + QByteArray::number(i);
            QVERIFY(writeFile(at("src/" + name), name));
            plan.items.append({at("src/" + name), at("dst/" + name), CopyItem::TargetAbsent});
        }
        plan.filesAtOnce = atOnce;
        plan.flushEachFile = flushEach;
        RecordingProgress progress;
        progress.cancelBefore = 40;

        QVERIFY(!copyItems(plan, CopyRules{}, progress));

        QVERIFY(progress.cancelled);
        QVERIFY(progress.failures.isEmpty());
        QList<QByteArray> copied = names(at("dst"));
        QCOMPARE(copied.size(), 40);
        for (int i = 0; i < 40; ++i)
            QCOMPARE(readFile(at("dst/f" + QByteArray::number(i))), "f" + QByteArray::number(i));
    }
};

OVN_TEST_MAIN_CORE(TestParallelCopy)
#include "tst_parallelcopy.moc"

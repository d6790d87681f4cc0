// SPDX-License-Identifier: GPL-3.0-or-later
// Several files at a time, as onto a share, give what one at a time gives:
// the same files copied, the same refusals in the same order, a cancel
// that leaves the files after it untouched.
#include "FileFixture.h"
#include "RecordingProgress.h"
#include "TestEnv.h"
#include "shellops/CopyReason.h"
#include "shellops/ShellOps.h"

#include <memory>

using namespace fixture;

class TestParallelCopy : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    QByteArray m_root;

    QByteArray at(const QByteArray& rel) const { return m_root + '/' + rel; }

    // Sources in src/, targets below dst<n>/: new files (every other one a
    // link), older targets to replace, targets the user made read-only,
    // sources that went missing, targets that appeared, in turn.
    CopyPlan makeCase(const QByteArray& dst, int files) {
        CopyPlan plan;
        plan.sourceRoot = at("src");
        plan.targetRoot = at(dst);
        ::mkdir(at("src"), 0755);
        ::mkdir(at("src/d"), 0755);
        ::mkdir(at(dst), 0755);
        ::mkdir(at(dst + "/d"), 0755);
        for (int i = 0; i < files; ++i) {
            const QByteArray rel = "d/f" + QByteArray::number(i);
            const QByteArray target = at(dst + '/' + rel);
            const int kind = i % 5;
            if (i % 10 == 0) {
                ::symlink(("to-" + QByteArray::number(i)).constData(), at("src/" + rel));
            } else if (kind != 3) {
                writeFile(at("src/" + rel), pattern(1000 + i * 37, char('a' + i % 26)));
                setTimes(at("src/" + rel), 1700000000 + i, 0);
            }
            CopyItem::Expect expect = CopyItem::TargetAbsent;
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

    static QList<QByteArray> contents(const QByteArray& folder) {
        QList<QByteArray> out;
        QList<QByteArray> files = names(folder);
        std::sort(files.begin(), files.end());
        for (const QByteArray& n : files)
            out << n + '=' + readFile(folder + '/' + n);
        return out;
    }

    // Failures with the folder of the run taken out, for comparing runs.
    static QStringList relativeFailures(const ShellFailures& failures, const QByteArray& dst) {
        QStringList out;
        for (const ShellFailure& f : failures)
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

    void sameOutcomeAsOneAtATime() {
        VersionRules drop;
        drop.keep = VersionRules::Drop;
        QMap<int, QPair<QStringList, QList<QByteArray>>> outcome;
        for (const int atOnce : {1, 16}) {
            const QByteArray dst = "dst" + QByteArray::number(atOnce);
            CopyPlan plan = makeCase(dst, 200);
            plan.filesAtOnce = atOnce;
            RecordingProgress progress;
            QVERIFY(!ShellCopyItems(plan, CopyRules(false, false, drop), progress));
            QCOMPARE(progress.finishes, 1);
            QVERIFY(!progress.cancelled);
            outcome[atOnce] = {relativeFailures(progress.failures, at(dst)),
                               contents(at(dst + "/d"))};
            QCOMPARE(leftoverTemps(at(dst + "/d")), QList<QByteArray>());
            char text[16] = {};
            QCOMPARE(QByteArray(text, int(::readlink(at(dst + "/d/f190"), text, sizeof text))),
                     QByteArray("to-190"));
        }
        QCOMPARE(outcome[16].first, outcome[1].first);
        QCOMPARE(outcome[16].second, outcome[1].second);
        QCOMPARE(outcome[1].first.size(), 120); // three of every five refused
    }

    // A cancel lets the files under way end and starts no other: the files
    // started are the first ones, the rest is untouched.
    void cancelStartsNoFurtherFile() {
        CopyPlan plan;
        plan.sourceRoot = at("src");
        plan.targetRoot = at("dst");
        QVERIFY(::mkdir(at("src"), 0755) == 0 && ::mkdir(at("dst"), 0755) == 0);
        for (int i = 0; i < 300; ++i) {
            const QByteArray name = "f" + QByteArray::number(i);
            QVERIFY(writeFile(at("src/" + name), name));
            plan.items.append({at("src/" + name), at("dst/" + name), CopyItem::TargetAbsent});
        }
        plan.filesAtOnce = 16;
        RecordingProgress progress;
        progress.cancelBefore = 40;

        QVERIFY(!ShellCopyItems(plan, CopyRules{}, progress));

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

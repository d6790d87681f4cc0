// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "TestEnv.h"
#include "TreeTestKit.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <functional>

using namespace treekit;

// Long work shows itself: a search or a read tells its progress in the
// window, which keeps handling its events (a click that starts the work is
// back before the work ends); a search can be cancelled and then leaves
// everything as it was; nothing else runs meanwhile.
class TestBusy : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;
    static constexpr int Folders = 20;

    TwoRoots roots;
    std::unique_ptr<DirFixture>& fx = roots.fx;
    std::unique_ptr<MainWindow>& w = roots.w;

    PairTreeView* left() { return tree(*w, Side::Left); }
    PairTreeView* right() { return tree(*w, Side::Right); }
    QWidget* busyPanel() { return ui<QWidget>(*w, "pan_Busy"); }
    QString busyText() { return ui<QLabel>(*w, "lab_Busy")->toolTip(); }
    static QWidget* focus() {
        QWidget* f = QApplication::focusWidget();
        return f ? f : QApplication::activeWindow();
    }
    QString label(Side side) {
        return ui<QLabel>(*w, side == Side::Left ? "lab_AnzLeft" : "lab_AnzRght")->text();
    }

    // Folders d00..d19 on both sides, each with a newer file on the left and
    // a folder below; "a" newer on the left at the top.
    void manyFolders() {
        fx->file("L/a", T + 100, 7);
        fx->file("R/a", T, 7);
        for (int i = 0; i < Folders; ++i) {
            const QByteArray d = "d" + QByteArray::number(i).rightJustified(2, '0');
            for (const char* side : {"L/", "R/"}) {
                fx->dir(side + d);
                fx->dir(side + d + "/sub");
                fx->file(side + d + "/sub/deep", T);
            }
            fx->file("L/" + d + "/f", T + 100, 3);
            fx->file("R/" + d + "/f", T, 3);
        }
    }

    int loadedFolders() {
        int n = 0;
        RowPairTree::forEach(w->session().rows().root(), [&](RowPair* p) {
            if (p->entry[Side::Left].isFolder() && p->loaded())
                ++n;
        });
        return n;
    }

    // Runs whenever the window handles its events until stopped.
    struct EveryTurn {
        QTimer timer;
        explicit EveryTurn(std::function<void()> f) {
            timer.setInterval(0);
            QObject::connect(&timer, &QTimer::timeout, f);
            timer.start();
        }
    };

    struct Seen {
        QStringList rows[2];
        QStringList selected[2];
        QString labels[2];
        QString current[2];
        bool copyEnabled[2];
    };

    Seen look() {
        Seen s;
        for (Side side : {Side::Left, Side::Right}) {
            const int i = side == Side::Left ? 0 : 1;
            s.rows[i] = shownRows(tree(*w, side));
            s.selected[i] = selectedNames(*w, side);
            s.labels[i] = label(side);
            s.current[i] = tree(*w, side)->currentIndex().siblingAtColumn(0).data().toString();
            s.copyEnabled[i] = ui<QPushButton>(*w, side == Side::Left ? "bbt_CopyLeftToRght"
                                                                      : "bbt_CopyRghtToLeft")
                                   ->isEnabled();
        }
        return s;
    }

    void compareSeen(const Seen& a, const Seen& b) {
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(a.rows[i], b.rows[i]);
            QCOMPARE(a.selected[i], b.selected[i]);
            QCOMPARE(a.labels[i], b.labels[i]);
            QCOMPARE(a.current[i], b.current[i]);
            QCOMPARE(a.copyEnabled[i], b.copyEnabled[i]);
        }
    }

    static int foldersReadIn(const QString& text) {
        static const QRegularExpression re(QStringLiteral("^(\\d+) Ordner gelesen …$"));
        const QRegularExpressionMatch m = re.match(text);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    void openAndActivate() {
        roots.openWindow();
        w->setBusyTimes(0, 0);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() { roots.setUp(); }
    void cleanup() { roots.tearDown(); }

    void aCancelledSearchLeavesEverythingAsBefore_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("abbrechen") << false;
    }
    void aCancelledSearchLeavesEverythingAsBefore() {
        QFETCH(bool, byEscape);
        manyFolders();
        openAndActivate();
        // Some state of the user's: an open folder, a selection, a current row.
        left()->expand(findRow(left(), "d03"));
        settle(*w);
        QCOMPARE(shownRows(right()).count(), Folders + 1 + 2);
        click(left(), findRow(left(), "a"));
        const Seen before = look();
        QCOMPARE(before.selected[0], QStringList{"a"});
        QCOMPARE(before.labels[0], QStringLiteral("Ausgewählt: 1 Dateien, 7 Bytes"));

        QPushButton* cancel = ui<QPushButton>(*w, "bbt_Abbrechen");
        bool cancelledWhileBusy = false, treesDisabled = false, bottomHidden = false;
        EveryTurn turn([&] {
            if (cancelledWhileBusy || !busyPanel()->isVisible() || foldersReadIn(busyText()) < 2)
                return;
            cancelledWhileBusy = true;
            treesDisabled = !left()->isEnabled() && !right()->isEnabled();
            bottomHidden = !ui<QWidget>(*w, "pan_Unten")->isVisible();
            QVERIFY(cancel->isVisible());
            if (byEscape)
                QTest::keyClick(focus(), Qt::Key_Escape);
            else
                QTest::mouseClick(cancel, Qt::LeftButton);
        });
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        QVERIFY(w->isBusy());
        settle(*w);
        QVERIFY(cancelledWhileBusy);
        QVERIFY(treesDisabled);
        QVERIFY(bottomHidden);
        // It stopped half-way: most folders are still unread.
        QVERIFY2(loadedFolders() < Folders, qPrintable(QString::number(loadedFolders())));
        QVERIFY(!busyPanel()->isVisible());
        QVERIFY(ui<QWidget>(*w, "pan_Unten")->isVisible());
        QVERIFY(left()->isEnabled() && right()->isEnabled());
        compareSeen(look(), before);
        QVERIFY(roots.boxes->texts().isEmpty());
        // The line under the trees says why nothing was found.
        QLabel* status = ui<QLabel>(*w, "lab_Status");
        QCOMPARE(status->text(), QStringLiteral("abgebrochen"));
        // The next search runs to its end.
        turn.timer.stop();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(status->text(), QString());
        QCOMPARE(selectedNames(*w, Side::Left).count(), 1 + Folders);
        QCOMPARE(label(Side::Left), QStringLiteral("Ausgewählt: %1 Dateien, %2 Bytes")
                                        .arg(1 + Folders)
                                        .arg(7 + 3 * Folders));
    }

    // While a search runs it counts the folders, and the keys of the other
    // commands do nothing; closing the window waits for the search's end.
    void aSearchShowsItsProgressAndRefusesOtherCommands() {
        manyFolders();
        openAndActivate();
        QList<int> counts;
        bool closeAsked = false, stillOpen = false;
        EveryTurn turn([&] {
            if (!busyPanel()->isVisible())
                return;
            const int n = foldersReadIn(busyText());
            if (counts.isEmpty() || counts.back() != n)
                counts << n;
            // Neither a reload nor a move to the trash: the rows are being built.
            QTest::keyClick(focus(), Qt::Key_F5);
            QTest::keyClick(focus(), Qt::Key_Delete);
        });
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        QVERIFY(w->isBusy());
        settle(*w);
        // From none to every folder of both sides (each dXX and its sub).
        QCOMPARE(counts.front(), 0);
        QCOMPARE(counts.back(), 2 * 2 * Folders);
        QVERIFY(std::is_sorted(counts.begin(), counts.end()));
        QCOMPARE(loadedFolders(), 2 * Folders);
        QCOMPARE(selectedNames(*w, Side::Left).count(), 1 + Folders);
        QVERIFY(roots.boxes->texts().isEmpty());
        QVERIFY(!busyPanel()->isVisible());

        // Closing while the search runs: it ends first, then the window closes.
        turn.timer.stop();
        QTest::keyClick(left(), Qt::Key_F5); // a fresh profile, nothing read below
        settle(*w);
        QCOMPARE(loadedFolders(), 0);
        EveryTurn closer([&] {
            if (closeAsked || !busyPanel()->isVisible())
                return;
            closeAsked = true;
            w->close();
            stillOpen = w->isVisible();
        });
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindRchts"), Qt::LeftButton);
        QTRY_VERIFY(closeAsked);
        QVERIFY(stillOpen);
        QTRY_VERIFY(!w->isVisible());
        // The search stopped at the close: the selection is as before it.
        QVERIFY(loadedFolders() < 2 * Folders);
        QVERIFY(selectedNames(*w, Side::Right).isEmpty());
    }

    // What the user does while the disk is read waits for the reading's
    // end and then takes effect, in its order, on the rows read.
    void inputDuringAReadFollowsItsEnd() {
        fx->file("L/a", T + 100, 7);
        fx->file("R/a", T, 7);
        fx->file("L/b", T, 3);
        openAndActivate();
        const QPoint a = centre(left(), findRow(left(), "a"));
        QTest::keyClick(left(), Qt::Key_F5);
        QVERIFY(w->isBusy());
        QTest::mouseClick(left()->viewport(), Qt::LeftButton, {}, a);
        QVERIFY(selectedNames(*w, Side::Left).isEmpty());
        settle(*w);
        QTRY_COMPARE(selectedNames(*w, Side::Left), QStringList{"a"});
        QCOMPARE(selectedNames(*w, Side::Right), QStringList{"a"});
        QCOMPARE(label(Side::Left), QStringLiteral("Ausgewählt: 1 Dateien, 7 Bytes"));
        QVERIFY(roots.boxes->texts().isEmpty());
    }

    // A copy runs while the window handles its events, the top and the
    // bottom panel disabled; closing the window meanwhile lets the copy end,
    // then the window closes.
    void closingDuringACopyWaitsForItsEnd() {
        for (int i = 0; i < 20; ++i)
            fx->file("L/f" + QByteArray::number(i), T, 4096);
        openAndActivate();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        roots.boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        QVERIFY(w->isBusy());
        QVERIFY(!ui<QWidget>(*w, "pan_Oben")->isEnabled());
        QVERIFY(!ui<QWidget>(*w, "pan_Unten")->isEnabled());
        QVERIFY(left()->isEnabled());
        w->close();
        QVERIFY(w->isVisible());
        QTRY_VERIFY(!w->isVisible());
        QVERIFY(!w->isBusy());
        for (int i = 0; i < 20; ++i)
            QVERIFY(QFileInfo(QFile::decodeName(fx->path("R/f" + QByteArray::number(i)))).size() ==
                    4096);
        QCOMPARE(roots.boxes->texts().size(), 1); // the question only
    }

    // A read that takes its time says what it reads while the window keeps
    // handling its events; afterwards the bottom panel is back.
    void aLongReadSaysWhatItReads_data() {
        QTest::addColumn<bool>("reload");
        QTest::newRow("opening a folder") << false;
        QTest::newRow("Neu einlesen") << true;
    }
    void aLongReadSaysWhatItReads() {
        QFETCH(bool, reload);
        fx->dir("L/big");
        fx->dir("R/big");
        for (int i = 0; i < 50; ++i)
            fx->file("L/big/f" + QByteArray::number(i), T);
        openAndActivate();
        QStringList texts;
        bool bottomHidden = false;
        EveryTurn turn([&] {
            if (busyPanel()->isVisible()) {
                texts << busyText();
                bottomHidden = !ui<QWidget>(*w, "pan_Unten")->isVisible();
                QVERIFY(!ui<QPushButton>(*w, "bbt_Abbrechen")->isVisible());
            }
        });
        if (reload)
            QTest::keyClick(left(), Qt::Key_F5);
        else
            QTest::mouseClick(left()->viewport(), Qt::LeftButton, {},
                              arrowPoint(left(), findRow(left(), "big")));
        QVERIFY(w->isBusy());
        QVERIFY(busyPanel()->isVisible());
        texts << busyText();
        bottomHidden = !ui<QWidget>(*w, "pan_Unten")->isVisible();
        settle(*w);
        turn.timer.stop();
        QVERIFY(!texts.isEmpty());
        // A folder below the root as its rows know it, with a separator at the end.
        const QString path = QFile::decodeName(reload ? fx->path("L") : fx->path("L/big") + '/');
        QCOMPARE(texts.front(), QStringLiteral("Ordner wird gelesen: ") + path);
        QVERIFY(bottomHidden);
        QVERIFY(!busyPanel()->isVisible());
        QVERIFY(ui<QWidget>(*w, "pan_Unten")->isVisible());
        if (!reload) {
            QVERIFY(left()->isExpanded(findRow(left(), "big")));
            QCOMPARE(shownRows(left()).count(), 1 + 50);
        }
        QVERIFY(roots.boxes->texts().isEmpty());
    }
};

OVN_TEST_MAIN_GUI(TestBusy)
#include "tst_busy.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWidget.h"
#include "FuseExfat.h"
#include "PosixOnly.h"
#include "TestEnv.h"
#include "TreeTestKit.h"
#include "fs/TemporaryName.h"
#include "ui/ProfileDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

#include <dirent.h>

using namespace treekit;

// The copy and delete commands, on real files.
class TestCommands : public QObject {
    Q_OBJECT

    static constexpr time_t T = DirFixture::DefaultTime;

    // The three references below name the pointers inside roots, not the objects behind them, so
    // they stay right when a test resets a pointer or a window is opened later.
    TwoRoots roots;
    std::unique_ptr<DirFixture>& fx = roots.fx;
    std::unique_ptr<RecordingPresenter>& boxes = roots.boxes;
    std::unique_ptr<MainWindow>& w = roots.w;

    // Takes a path relative to the fixture's root, such as "L/a". A file that cannot be opened
    // gives "<missing>" instead of an empty array, so a failed comparison tells an absent file
    // from an empty one.
    QByteArray read(const QByteArray& rel) const {
        QFile f(QFile::decodeName(fx->path(rel)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // QFile::exists() follows links, so a link whose target is missing counts as not there; tests
    // about links ask QFileInfo::isSymLink() as well.
    bool exists(const QByteArray& rel) const {
        return QFile::exists(QFile::decodeName(fx->path(rel)));
    }

    // The modification time as seconds and nanoseconds, so that a test can compare the seconds or
    // hand both parts back to the fixture, as deletingLooksAtEachEntryAgain() does.
    timespec mtime(const QByteArray& rel) const {
#ifdef Q_OS_WIN
        const qint64 ms = QFileInfo(QFile::decodeName(fx->path(rel)))
                              .fileTime(QFileDevice::FileModificationTime)
                              .toMSecsSinceEpoch();
        // Milliseconds are split into the two fields: 1500 ms becomes 1 second and 500,000,000
        // nanoseconds. Anything finer than a millisecond is lost on this path.
        return {time_t(ms / 1000), long(ms % 1000) * 1'000'000};
#else
        // Zeroed first, so that a stat() that fails gives time 0 and not a random value; the
        // comparison in the test then fails visibly.
        struct stat st {};
        ::stat(fx->path(rel).constData(), &st);
        return st.st_mtim;
#endif
    }

    // Tests lay out their files first and call this afterwards, so that the rows of the first
    // reading already show them; what is written later needs a reload to appear.
    void open(const QString& filter = QStringLiteral(".*")) {
        roots.openWindow(filter);
    }

    // Clicks a check box and checks where it ended. The click toggles, and "on" is merely the
    // state expected afterwards, so the box must be in the opposite state before. The point lies 5
    // pixels from the left edge at half height, on the indicator, because the widget can be wider
    // than the part that answers a click.
    static void tick(QCheckBox* box, bool on = true) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QCOMPARE(box->isChecked(), on);
    }

    // What the window looks like once a command has read both sides again: nothing counted, both
    // panels usable, the copy button off and every folder closed. A check that fails here leaves
    // this helper but not the calling test, which runs on and is reported as failed.
    void expectReloaded() {
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(), QStringLiteral("Ausgewählt: 0 Dateien"));
        QCOMPARE(ui<QLabel>(*w, "lab_AnzRght")->text(), QStringLiteral("Ausgewählt: 0 Dateien"));
        QVERIFY(ui<QWidget>(*w, "pan_Oben")->isEnabled() &&
                ui<QWidget>(*w, "pan_Unten")->isEnabled());
        QVERIFY(!ui<QPushButton>(*w, "bbt_CopyLeftToRght")->isEnabled());
        // Walks down the visible rows of the left tree. A row with a valid parent would lie inside
        // an open folder, which a fresh reading does not have. With no rows at all the first index
        // is invalid and the loop is skipped, which is fine after a copy that left both sides
        // equal.
        for (QModelIndex i = ui<PairTreeView>(*w, "trv_Links")->model()->index(0, 0); i.isValid();
             i = ui<PairTreeView>(*w, "trv_Links")->indexBelow(i))
            QVERIFY(!i.parent().isValid());
    }

    // Every file below dir whose name marks it as a temporary copy.
    static QStringList temporaries(const QString& dir) {
        QStringList out;
        // Hidden files have to be asked for, as names with a leading dot would be passed over
        // otherwise. The marker is looked for in the full path, so a folder carrying it would
        // bring in the files below it too.
        QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (f.contains(QStringLiteral(".ovn-")))
                out << f;
        }
        return out;
    }

private slots:
    // The expected texts are German and their sizes are written with a decimal comma ("2,0 kB"),
    // so the locale must not depend on the machine. numbersInOneLocale() changes it for itself and
    // puts this one back.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void init() {
        roots.setUp();
    }
    void cleanup() {
        roots.tearDown();
    }

    // A selected folder is no counted file. Both commands therefore stop with an error box before
    // any question, which is why no answer is prepared here.
    void copyWithNothingCountedAsksNothing() {
        fx->dir(L("D"));
        open();
        click(ui<PairTreeView>(*w, "trv_Links"), findRow(ui<PairTreeView>(*w, "trv_Links"), "D"));
        ui<QAction>(*w, "mpuLFCopy")->trigger();
        settle(*w);
        QCOMPARE(boxes->texts(), QStringList{"Keine Datei zu kopieren!"});
        QCOMPARE(boxes->boxes[0].kind, QStringLiteral("error"));
        ui<QAction>(*w, "mpuLFDelete")->trigger();
        settle(*w);
        QCOMPARE(boxes->texts().last(), QStringLiteral("Keine Datei zu löschen!"));
        // A command that was refused does not read the trees again and leaves the selection as the
        // user made it.
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"D"});
    }

    void answerNoChangesNothing() {
        // The left file is 100 seconds newer, so the copy is one in the permitted direction and
        // just the answer can stop it.
        fx->content(L("a"), "new", T + 100);
        fx->content(R("a"), "old", T);
        open();
        click(ui<PairTreeView>(*w, "trv_Links"), findRow(ui<PairTreeView>(*w, "trv_Links"), "a"));
        // Answers are laid ready before the command starts, because the question is asked while
        // the command runs and the test gets no turn in between.
        boxes->answers = {MessagePresenter::No};
        ui<QAction>(*w, "mpuLFCopy")->trigger();
        settle(*w);
        // The 3 bytes are the content "new" on the left, and the one file replaced is "old" on the
        // right; the size of the replaced file is not part of the sum.
        QCOMPARE(boxes->boxes.last().text,
                 QStringLiteral("Alle selektierten Dateien von\r\nlinks nach rechts kopieren?"
                                "\r\n\r\n1 Datei, 3 Bytes\r\n1 davon ersetzt eine vorhandene "
                                "Datei.\r\nDie alte Version kommt vorher in den Papierkorb."));
        QCOMPARE(read(R("a")), QByteArray("old"));
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"a"});
    }

    // Below the question of old: how much the copy takes, how much of it
    // replaces a file, and what becomes of the versions replaced.
    void theQuestionSaysWhatTheCopyTakes_data() {
        QTest::addColumn<int>("newFiles");
        QTest::addColumn<int>("newerFiles");
        QTest::addColumn<bool>("keepVersions");
        QTest::addColumn<QString>("scope");
        // The rows cover the singular and plural forms of files, bytes and versions, each with and
        // without replaced files. Where nothing is replaced, the sentence about old versions is
        // missing.
        QTest::newRow("one new") << 1 << 0 << true
                                 << "1 Datei, 1 Byte\r\nKeine davon ersetzt eine vorhandene Datei.";
        QTest::newRow("new ones") << 3 << 0 << true
                                  << "3 Dateien, 3 Bytes\r\nKeine davon ersetzt eine vorhandene "
                                     "Datei.";
        // Two new files of 1 byte and two newer ones of 1000 bytes make 2002 bytes, told as 2,0
        // kB. Two of the four have a file opposite.
        QTest::newRow("new and newer, kept")
            << 2 << 2 << true
            << "4 Dateien, 2,0 kB\r\n2 davon ersetzen eine vorhandene Datei.\r\nDie alten "
               "Versionen kommen vorher in den Papierkorb.";
        QTest::newRow("one newer, not kept")
            << 0 << 1 << false
            << "1 Datei, 1,0 kB\r\n1 davon ersetzt eine vorhandene Datei.\r\nDie alte Version "
               "wird nicht aufbewahrt.";
        // Three files of 1000 bytes make 3,0 kB; the 5 bytes of each file opposite do not enter.
        QTest::newRow("newer ones, not kept")
            << 0 << 3 << false
            << "3 Dateien, 3,0 kB\r\n3 davon ersetzen eine vorhandene Datei.\r\nDie alten "
               "Versionen werden nicht aufbewahrt.";
    }
    void theQuestionSaysWhatTheCopyTakes() {
        QFETCH(int, newFiles);
        QFETCH(int, newerFiles);
        QFETCH(bool, keepVersions);
        QFETCH(QString, scope);
        for (int i = 0; i < newFiles; ++i)
            fx->file(L("new" + QByteArray::number(i)), T, 1);
        for (int i = 0; i < newerFiles; ++i) {
            // 100 seconds is well beyond the two seconds within which times count as equal, so the
            // search picks these files as newer.
            fx->file(L("newer" + QByteArray::number(i)), T + 100, 1000);
            fx->file(R("newer" + QByteArray::number(i)), T, 5);
        }
        open();
        // The switch is on when the window opens, so a click is needed just for the rows that do
        // not keep versions.
        if (!keepVersions)
            tick(ui<QCheckBox>(*w, "cb_KeepVersions"), false);
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        boxes->answers = {MessagePresenter::No};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);
        // The whole list of boxes is compared, not its last entry: after a No, nothing may follow
        // the question.
        QCOMPARE(
            boxes->texts(),
            QStringList{"Alle selektierten Dateien von\r\nlinks nach rechts kopieren?\r\n\r\n" +
                        scope});
    }

    // After every copy the line under the trees says what it did, with no
    // box to click away when all arrived; what did not arrive is listed as
    // before.
    void theWindowSaysWhatTheCopyDid_data() {
        QTest::addColumn<bool>("oneVanishes");
        QTest::addColumn<QString>("said");
        // The sizes are 1000, 150 and 20 bytes: 1170 in all is told as 1,2 kB, and without b the
        // remaining 1020 as 1,0 kB. The texts are patterns, so their brackets are escaped and the
        // time taken is left open.
        QTest::newRow("all arrive") << false << "3 Dateien kopiert \\(1,2 kB\\) in .+ s";
        QTest::newRow("one vanished") << true << "2 von 3 Dateien kopiert \\(1,0 kB\\) in .+ s";
    }
    void theWindowSaysWhatTheCopyDid() {
        QFETCH(bool, oneVanishes);
        QFETCH(QString, said);
        fx->file(L("a"), T, 1000);
        fx->file(L("b"), T, 150);
        fx->file(L("c"), T, 20);
        open();
        QLabel* status = ui<QLabel>(*w, "lab_Status");
        QCOMPARE(status->text(), QString());
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        // Removed after the search, so the file is still selected and counted when the copy starts
        // and is found missing at its turn. Removed earlier it would not be among the three at
        // all.
        if (oneVanishes)
            QVERIFY(QFile::remove(QFile::decodeName(fx->path(L("b")))));
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);
        // The pattern is anchored at both ends, so an extra remark after the time would fail the
        // test.
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(said))
                     .match(status->text())
                     .hasMatch(),
                 qPrintable(status->text()));
        // One box is the question; the second comes when a file did not arrive and lists it.
        QCOMPARE(boxes->boxes.size(), oneVanishes ? 2 : 1);
        if (oneVanishes)
            QVERIFY(boxes->boxes.last().text.startsWith("Diese Dateien wurden nicht kopiert:"));
        expectReloaded();
        // Another profile, or a command that changes files, ends the news;
        // a move to the trash says what it did.
        fx->file(L("d"), T, 1);
        // The new file d is on the disk but not in the rows yet, so the trees are read again. That
        // reading is of the same profile and must leave the line about the copy standing.
        PairTreeView* left = ui<PairTreeView>(*w, "trv_Links");
        QTest::keyClick(left, Qt::Key_F5);
        settle(left);
        QVERIFY(!status->text().isEmpty());
        click(left, findRow(left, "d"));
        boxes->answers = {MessagePresenter::Yes};
        // The delete command puts its own result in the place of the copy's, which is checked on
        // the whole text.
        ui<QAction>(*w, "mpuLFDelete")->trigger();
        settle(*w);
        QCOMPARE(status->text(), QStringLiteral("1 Datei in den Papierkorb verschoben"));
    }

    // What a copy did is news of the profile it copied: choosing another one
    // in the profile dialog ends it, as the list does.
    void aProfileChosenInTheDialogEndsTheNews() {
        // One file is copied first so that the status line has something to lose; without that
        // check the empty text at the end would prove nothing.
        fx->file(L("a"), T, 5);
        open();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);
        QLabel* status = ui<QLabel>(*w, "lab_Status");
        QVERIFY(status->text().startsWith(QStringLiteral("1 Datei kopiert")));
        // A third folder beside the two roots becomes the right side of the new profile, so the
        // change can be seen in the title of that side.
        fx->dir("Q");
        ProfileDialog* d = ui<ProfileDialog>(*w, "dlgProfile");
        // Queued before the button is clicked: the click does not come back until the dialog is
        // closed, so the steps inside it must run from the dialog's own event loop. They make a
        // new profile, fill in name and both folders, save, and go back.
        QTimer::singleShot(0, d, [&] {
            QTest::mouseClick(ui<QPushButton>(d, "bbt_profNeu"), Qt::LeftButton);
            for (const auto& [field, text] :
                 {std::pair{"edi_profName", QStringLiteral("Q")},
                  std::pair{"edi_DirLinks", QFile::decodeName(fx->path("L"))},
                  std::pair{"edi_DirRechts", QFile::decodeName(fx->path("Q"))}})
                QTest::keyClicks(ui<QLineEdit>(d, field), text);
            QTest::mouseClick(ui<QPushButton>(d, "bbt_profSave"), Qt::LeftButton);
            QTest::mouseClick(ui<QPushButton>(d, "bbt_Back"), Qt::LeftButton);
        });
        QTimer::singleShot(5000, d, [d] { d->reject(); }); // never hang on a failed step
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_Profile"), Qt::LeftButton);
        settle(*w);
        // Shows first that the new profile is really in use; otherwise a dialog that saved nothing
        // could not be told from a status line cleared too early.
        QCOMPARE(ui<QGroupBox>(*w, "grb_RechteSeite")->title(), QFile::decodeName(fx->path("Q")));
        QCOMPARE(status->text(), QString());
    }

    // Every number of the line under the trees and of the counts in one
    // locale, here an English one, with its separators.
    void numbersInOneLocale() {
        // A default-constructed QLocale is the current default, here the German one of
        // initTestCase(). The guard below puts it back even when a check fails and leaves the
        // method early, so later tests keep their German texts.
        const QLocale german;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(german); });
        // 1001 files are enough for a thousands separator in the count. Two of 600,000 bytes and
        // 999 of 1 byte give 1,200,999 bytes, which the status line rounds to 1.2 MB.
        for (int i = 0; i < 1001; ++i)
            fx->file(L("f" + QByteArray::number(i)), T, i < 2 ? 600'000 : 1);
        open();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(),
                 QStringLiteral("Ausgewählt: 1,001 Dateien, 1,200,999 Bytes"));
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);
        const QString said = ui<QLabel>(*w, "lab_Status")->text();
        // The time taken cannot be known, so its three forms are accepted: under 0.1, one digit
        // after a point, or whole seconds. A decimal comma in any of the numbers would not match.
        static const QRegularExpression english(QStringLiteral(
            R"(^1,001 Dateien kopiert \(1\.2 MB\) in (unter 0\.1|[0-9]+\.[0-9]|[0-9]+) s$)"));
        QVERIFY2(english.match(said).hasMatch(), qPrintable(said));
    }

    // A link is copied as a link; where the target cannot hold links (exFAT
    // through FUSE) the line under the trees says so once, and no box lists
    // it as a failure.
    void aLinkIsCopiedAsALink_data() {
        // The same two entries, a file and a link to it, are copied to two kinds of target. Sizes
        // and times are left open in the patterns; the numbers of files and links are not.
        QTest::addColumn<bool>("onExfat");
        QTest::addColumn<QString>("said");
        QTest::newRow("local disk") << false << "2 Dateien kopiert \\(.+\\) in .+ s";
        QTest::newRow("exFAT through FUSE")
            << true
            << "1 Datei kopiert \\(.+\\) in .+ s — 1 Link nicht kopiert: das Ziel kann keine "
               "Links aufnehmen";
    }
    void aLinkIsCopiedAsALink() {
        OVN_POSIX_ONLY("links made by symlink(): POSIX only");
        QFETCH(bool, onExfat);
        QFETCH(QString, said);
        // Declared before closeFirst and so destroyed after it: the window is gone by the time the
        // disk is. Swapping the two would leave the window's hold on the mounted folder in place
        // at the unmount.
        FuseExfat disk;
        // The disk is mounted over the right root before the window opens, so the window never
        // sees the plain folder beneath. A machine that cannot mount it gives a reason, and the
        // row is skipped with that reason.
        if (onExfat) {
            if (const QByteArray why = disk.mount(fx->path("exfat.img"), fx->path("R"));
                !why.isEmpty())
                QSKIP(why.constData());
        }
        // Nothing of the window holds the disk when it is unmounted.
        const auto closeFirst = qScopeGuard([&] { w.reset(); });
        fx->content(L("ziel.txt"), "the file", T);
        // The link names its target relative to its own folder. Copied as it is, it therefore
        // points at the copy of ziel.txt on the right, which the last check asks for; an absolute
        // target would still lead to the left.
        QCOMPARE(::symlink("ziel.txt", fx->path(L("zeiger")).constData()), 0);
        open();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        // The link is a row of its own beside the file it points to, and the search selects both.
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"zeiger", "ziel.txt"}));
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);
        const QString status = ui<QLabel>(*w, "lab_Status")->text();
        QVERIFY2(
            QRegularExpression(QRegularExpression::anchoredPattern(said)).match(status).hasMatch(),
            qPrintable(status));
        QCOMPARE(boxes->boxes.size(), 1); // the question
        // On exFAT there must be nothing under the link's name that is a link, and on the local
        // disk there must be one, not a second copy of the text.
        QCOMPARE(QFileInfo(QFile::decodeName(fx->path(R("zeiger")))).isSymLink(), !onExfat);
        QCOMPARE(QFileInfo::exists(QFile::decodeName(fx->path(R("ziel.txt")))), true);
        if (!onExfat)
            QCOMPARE(QFile::symLinkTarget(QFile::decodeName(fx->path(R("zeiger")))),
                     QFile::decodeName(fx->path(R("ziel.txt"))));
    }

    void olderFileRefusesTheWholeCopy() {
        fx->dir(L("Sub"));
        fx->dir(R("Sub"));
        fx->content(L("blue1"), "b1", T);
        fx->content(L("blue2"), "b2", T);
        // The left file is 100 seconds older than the one opposite, so the search leaves it out
        // and it has to be added by hand.
        fx->content(L("Sub/red"), "older", T);
        fx->content(R("Sub/red"), "newer", T + 100);
        open();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        // Nothing in Sub was selected: it stays closed until opened.
        PairTreeView* left = ui<PairTreeView>(*w, "trv_Links");
        // A click on the arrow opens the folder without touching the selection, which a click on
        // the row itself would replace.
        QTest::mouseClick(left->viewport(), Qt::LeftButton, {},
                          arrowPoint(left, findRow(left, "Sub")));
        settle(*w);
        // Control adds the row to what the search selected; a plain click would drop blue1 and
        // blue2.
        click(left, findRow(left, "red"), Qt::ControlModifier);
        // Two files from the search and one by hand. The count makes sure that the copy really
        // starts with harmless files and an older one together.
        QCOMPARE(w->session().selection().count(Side::Left).files, 3);
        // A Yes is ready, and still nothing is copied: with the switch off, one older file holds
        // back the whole selection, not just itself.
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);
        // The file is named relative to its root, so the message is the same wherever the test
        // folders lie.
        QCOMPARE(boxes->boxes.last().text,
                 QStringLiteral("Neuere Dateien mit älteren zu überschreiben\r\nist momentan nicht "
                                "erlaubt:\r\nSub/red"));
        // That the two new files did not arrive either is the point: the refusal comes before the
        // first file is written.
        QVERIFY(!exists(R("blue1")) && !exists(R("blue2")));
        QCOMPARE(read(R("Sub/red")), QByteArray("newer"));
        expectReloaded();
    }

    void olderFileIsCopiedWhenAllowed() {
        fx->content(L("blue1"), "b1", T);
        fx->content(L("red"), "older", T);
        fx->content(R("red"), "newer", T + 100);
        open();
        // cb_AllowNewerFiles is off at the start, as the check after the click shows; it is the
        // one difference to the test before, where the same kind of file was refused.
        QTest::mouseClick(ui<QCheckBox>(*w, "cb_AllowNewerFiles"), Qt::LeftButton, {},
                          QPoint(5, ui<QCheckBox>(*w, "cb_AllowNewerFiles")->height() / 2));
        settle(*w);
        QVERIFY(ui<QCheckBox>(*w, "cb_AllowNewerFiles")->isChecked());
        click(ui<PairTreeView>(*w, "trv_Links"),
              findRow(ui<PairTreeView>(*w, "trv_Links"), "blue1"));
        // Control keeps blue1 selected, so a new file and one that goes backwards in time are
        // copied by the same command.
        click(ui<PairTreeView>(*w, "trv_Links"), findRow(ui<PairTreeView>(*w, "trv_Links"), "red"),
              Qt::ControlModifier);
        boxes->answers = {MessagePresenter::Yes};
        ui<QAction>(*w, "mpuLFCopy")->trigger();
        settle(*w);
        QCOMPARE(read(R("blue1")), QByteArray("b1"));
        QCOMPARE(read(R("red")), QByteArray("older"));
        // The copy carries the time of its source, T, although the file replaced was at T + 100.
        // With the time of copying instead, the two sides would not count as equal below.
        QCOMPARE(mtime(R("red")).tv_sec, T);
        // Equal now: the reload shows no rows.
        QVERIFY(!ui<PairTreeView>(*w, "trv_Links")->model()->index(0, 0).isValid());
        expectReloaded();
    }

    void copyCreatesMissingFoldersAndKeepsTimes() {
        fx->dir(L("New"));
        fx->dir(L("New/Deeper"));
        // The file lies two missing folders deep, its name is not plain ASCII, and its time
        // differs from the fixture's default by 7 seconds, so a default time taken by accident
        // would show.
        fx->content(L("New/Deeper/Größe.txt"), "umlaut", T + 7);
        open();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(read(R("New/Deeper/Größe.txt")), QByteArray("umlaut"));
        QCOMPARE(mtime(R("New/Deeper/Größe.txt")).tv_sec, T + 7);
        // Looks below the common root, so a temporary copy left on either side would be found.
        QVERIFY(temporaries(QFile::decodeName(fx->root())).isEmpty());
        expectReloaded();
    }

    void vanishedSourceIsListedAndTheRestArrives() {
        fx->content(L("gone"), "g", T);
        fx->content(L("stays"), "s", T);
        open();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        // Deleted between the search and the copy: the row is still selected, and the disk no
        // longer has the file.
        QVERIFY(QFile::remove(QFile::decodeName(fx->path(L("gone")))));
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(read(R("stays")), QByteArray("s"));
        QVERIFY(!exists(R("gone")));
        const QString last = boxes->boxes.last().text;
        // The list names the source with its full path. The reason after the dash is left open,
        // and just the beginning is compared.
        QVERIFY2(last.startsWith("Diese Dateien wurden nicht kopiert:\r\n" +
                                 QFile::decodeName(fx->path(L("gone"))) + " — "),
                 qPrintable(last));
        expectReloaded();
    }

    // Between "suchen" and "kopieren" the other side changes: the disk
    // decides, not the colours of the search.
    void targetsChangedAfterTheSearchAreKept() {
        // What the search sees: one file newer than its partner and two with none. All three are
        // selected, and the first two lose their ground before the copy.
        fx->content(L("edited"), "left", T + 100);
        fx->content(R("edited"), "right", T);
        fx->content(L("appeared"), "left", T);
        fx->content(L("plain"), "left", T);
        open();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(w->session().selection().count(Side::Left).files, 3);
        // Now 100 seconds newer than the left file, so replacing it would lose an edit.
        fx->content(R("edited"), "edited on the right", T + 200);
        // Older than the left file on purpose: a copy that looked at times alone would replace it.
        // What counts is that the search saw nothing there.
        fx->content(R("appeared"), "made on the right", T - 200);
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);

        QCOMPARE(read(R("edited")), QByteArray("edited on the right"));
        QCOMPARE(read(R("appeared")), QByteArray("made on the right"));
        // The third file had no change opposite and still arrives; two refused files do not stop
        // it.
        QCOMPARE(read(R("plain")), QByteArray("left"));
        // The two cases have different reasons: a file that was not there at the search is
        // reported as present by now, and one that was there as changed.
        QCOMPARE(boxes->boxes.last().text, "Diese Dateien wurden nicht kopiert:\r\n" +
                                               QFile::decodeName(fx->path(R("appeared"))) +
                                               " — Ziel ist inzwischen vorhanden\r\n" +
                                               QFile::decodeName(fx->path(R("edited"))) +
                                               " — Ziel wurde nach dem Suchen geändert");
        QVERIFY(temporaries(QFile::decodeName(fx->root())).isEmpty());
        expectReloaded();
    }

    // An edit of the target after "suchen" is kept whatever its time: one
    // within the tolerances of the comparison (two seconds, exactly one
    // hour) as much as a plainly newer one, and one that kept size and time.
    void targetEditedAfterTheSearchIsKept_data() {
        QTest::addColumn<qint64>("shift"); // of the edited target against the source
        QTest::addColumn<bool>("sameSize");
        // The shift is counted from the source's time T. An edit at T + 2 or T + 3600 would count
        // as equal to the source in a comparison, yet it is not the file the search saw.
        QTest::newRow("two seconds") << qint64(2) << false;
        QTest::newRow("one hour") << qint64(3600) << false;
        QTest::newRow("three hours") << qint64(3 * 3600) << false;
        // A shift of -100 gives the edit the very time the old file had, T - 100, and "OLD" has
        // the three bytes of "old". Neither size nor modification time tells the two apart; what
        // remains is the time of the last change to the file, which a rewrite moves on.
        QTest::newRow("same size, same second") << qint64(-100) << true;
    }
    void targetEditedAfterTheSearchIsKept() {
        QFETCH(qint64, shift);
        QFETCH(bool, sameSize);
#ifdef Q_OS_WIN
        if (QTest::currentDataTag() == QByteArray("same size, same second"))
            QSKIP("same size, same second: Windows' listing tells no change time");
#endif
        fx->content(L("doc.txt"), "new version", T);
        // 100 seconds older than the source, so the search selects doc.txt as a plain replacement.
        fx->content(R("doc.txt"), "old", T - 100);
        open();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(w->session().selection().count(Side::Left).files, 1);
        const QByteArray edit = sameSize ? "OLD" : "edited after the search";
        // Written after the search, when the window has already kept what it knows of the target;
        // no reload follows before the copy.
        fx->content(R("doc.txt"), edit, T + shift);
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);

        // The edit must survive in full, and the box that follows must name it as changed since
        // the search.
        QCOMPARE(read(R("doc.txt")), edit);
        QCOMPARE(boxes->boxes.last().text, "Diese Dateien wurden nicht kopiert:\r\n" +
                                               QFile::decodeName(fx->path(R("doc.txt"))) +
                                               " — Ziel wurde nach dem Suchen geändert");
    }

    // The mode bits decide, so the switch holds for root as well.
    void readOnlyTargetNeedsTheSwitch_data() {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("switch off") << false;
        QTest::newRow("switch on") << true;
    }
    void readOnlyTargetNeedsTheSwitch() {
        QFETCH(bool, allowed);
        // Newer than its partner, so the file would be copied if the target were not
        // write-protected.
        fx->content(L("ro.txt"), "new", T + 100);
        fx->content(R("ro.txt"), "old, protected", T);
        // Takes the write permission from everyone. The file's folder stays writable, so the file
        // system alone would not stop a new file from being put in its place.
        QVERIFY(::chmod(fx->path(R("ro.txt")).constData(), 0444) == 0);
        open();
        if (allowed)
            QTest::mouseClick(ui<QCheckBox>(*w, "cb_AllowOverwriteWP"), Qt::LeftButton, {},
                              QPoint(5, ui<QCheckBox>(*w, "cb_AllowOverwriteWP")->height() / 2));
        settle(*w);
        // Checked in both rows: the switch must be off until it is clicked, or the first row would
        // test nothing.
        QCOMPARE(ui<QCheckBox>(*w, "cb_AllowOverwriteWP")->isChecked(), allowed);
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);

        if (allowed) {
            QCOMPARE(read(R("ro.txt")), QByteArray("new"));
            // With the switch on the file is replaced without a further box.
            QCOMPARE(boxes->boxes.size(), 1); // the question only
        } else {
            QCOMPARE(read(R("ro.txt")), QByteArray("old, protected"));
            // Unlike an older file, a protected one does not refuse the whole copy; it appears in
            // the list of files that were not copied, with its own reason.
            QCOMPARE(boxes->boxes.last().text, "Diese Dateien wurden nicht kopiert:\r\n" +
                                                   QFile::decodeName(fx->path(R("ro.txt"))) +
                                                   " — Ziel ist schreibgeschützt");
        }
    }

    // "alte Versionen in den Papierkorb", on at the start: the version a copy
    // replaces is kept in the trash, where a file manager restores it from;
    // switched off, it is replaced without a trace.
    void replacedVersionsGoToTheTrashWithTheSwitch_data() {
        QTest::addColumn<bool>("keep");
        QTest::newRow("switch on") << true;
        QTest::newRow("switch off") << false;
    }
    void replacedVersionsGoToTheTrashWithTheSwitch() {
#ifdef Q_OS_WIN
        QSKIP("the XDG trash of old versions: POSIX only");
#else
        QFETCH(bool, keep);
        // The home trash of the XDG standard lies in the data folder the environment names; below
        // it are files/ for the contents and info/ for where they came from.
        const QByteArray trash = qgetenv("XDG_DATA_HOME") + "/Trash";
        // Must come before the removal: the trash is deleted as a whole in the next line, and a
        // variable pointing at the user's real home would cost them its contents.
        QVERIFY(trash.startsWith(QFile::encodeName(testenv::home().path())));
        // Emptied, so that report.txt gets its plain name; with an older one already there the new
        // entry would need another name and the paths below would miss it. A folder that does not
        // exist counts as removed.
        QVERIFY(QDir(QFile::decodeName(trash)).removeRecursively());
        // This local roots hides the member of the same name to the end of the method; the fixture
        // is still reached through fx, w and boxes.
        struct stat home {
        }, roots{};
        QVERIFY(::stat(QFile::encodeName(testenv::home().path()).constData(), &home) == 0 &&
                ::stat(fx->root().constData(), &roots) == 0);
        // A trash in the home folder is meant for files of the home's own file system, and those
        // of another disk may go to a trash there. The paths checked below hold just when both
        // device numbers agree.
        if (home.st_dev != roots.st_dev)
            QSKIP("the test folders and the test home lie on different file systems");
        fx->content(L("report.txt"), "new version", T + 100);
        fx->content(R("report.txt"), "last good version", T);
        open();
        QCheckBox* keepVersions = ui<QCheckBox>(*w, "cb_KeepVersions");
        // The state at the start is part of what is tested: nobody has to switch the safekeeping
        // on.
        QVERIFY(keepVersions->isChecked());
        if (!keep)
            QTest::mouseClick(keepVersions, Qt::LeftButton, {},
                              QPoint(5, keepVersions->height() / 2));
        QCOMPARE(keepVersions->isChecked(), keep);
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);

        // The new version arrives in both rows; the switch decides just about the old one.
        QCOMPARE(read(R("report.txt")), QByteArray("new version"));
        QCOMPARE(boxes->boxes.size(), 1); // the question only
        QFile kept(QFile::decodeName(trash + "/files/report.txt"));
        QFile info(QFile::decodeName(trash + "/info/report.txt.trashinfo"));
        // Content and info file belong together: both are there with the switch on, and neither
        // with it off.
        QCOMPARE(kept.exists(), keep);
        QCOMPARE(info.exists(), keep);
        if (keep) {
            QVERIFY(kept.open(QIODevice::ReadOnly) && info.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("last good version"));
            QByteArray path;
            // The info file is a list of key=value lines, and the original place stands
            // percent-encoded after "Path=", whose five characters are cut off. It must be the
            // full path on the right side, as a file manager puts the file back there.
            for (const QByteArray& line : info.readAll().split('\n'))
                if (line.startsWith("Path="))
                    path = QByteArray::fromPercentEncoding(line.mid(5));
            QCOMPARE(path, fx->path(R("report.txt")));
        }
        // Leaves no report.txt behind for later tests that look into the same trash.
        QVERIFY(QDir(QFile::decodeName(trash)).removeRecursively());
#endif
    }

    // The leftover of a killed copy is no file of the folder, even with
    // hidden files shown, so it can never be copied back; a user's file of a
    // similar name is a file like any other.
    void leftoverTemporariesAreNeverListed() {
        // Three names with a leading dot or marker: a plain hidden file, a name as the program
        // makes for its own temporary copies, and a user's file that contains the marker but not
        // the whole form. The first and third must be listed.
        fx->content(L(".hidden"), "h", T);
        fx->content(L(TemporaryName::make("data.db")), "torn", T);
        fx->content(L(".thesis.ovn-draft1"), "a user's draft", T);
        fx->dir(L("Sub"));
        fx->dir(R("Sub"));
        fx->content(R("Sub/" + TemporaryName::make("notes")), "torn", T);
        open();
        // Hidden files are switched on first, since otherwise a temporary name with a leading dot
        // could be missing from the trees for that reason alone.
        QTest::mouseClick(ui<QCheckBox>(*w, "cb_AllowHidden"), Qt::LeftButton, {},
                          QPoint(5, ui<QCheckBox>(*w, "cb_AllowHidden")->height() / 2));
        settle(*w);
        // The trees are read again so that the rows follow the switch.
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_Refresh"), Qt::LeftButton);
        settle(*w);
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")),
                 (QStringList{"Sub/", ".hidden:b", ".thesis.ovn-draft1:b"}));
        // The two ":x" rows are the empty places opposite the two left files. There is no third,
        // so the temporary copy on the left has no row on either side.
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Rchts")), (QStringList{"Sub/", ":x", ":x"}));
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{".hidden", ".thesis.ovn-draft1"}));
    }

    // On a disk that keeps case apart Notes.txt and notes.txt are two
    // files: the newer Notes.txt does not replace notes.txt but arrives
    // beside it, and a folder Docs beside docs, both directions.
    void caseDifferingNamesStayApartWhereCaseIsKept() {
        // Where case is ignored the second name would open the first file, and the layout below
        // could not be made.
        if (fx->ignoresCase())
            QSKIP("the test's file system ignores case");
        // The left file is newer, so a pairing of the two names would make it a replacement of the
        // unrelated one.
        fx->content(L("Notes.txt"), "new notes", T + 100);
        fx->content(R("notes.txt"), "unrelated notes", T);
        fx->dir(L("Docs"));
        fx->dir(R("docs"));
        fx->content(L("Docs/new.txt"), "doc", T);
        fx->content(R("docs/other.txt"), "other", T);
        open();
        // Each of the four names has a row of its own: "/" is the empty place of a folder and ":x"
        // that of a file. With paired names there would be two rows.
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")),
                 (QStringList{"Docs/", "/", "Notes.txt:b", ":x"}));
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Rchts")),
                 (QStringList{"/", "docs/", ":x", "notes.txt:b"}));
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        // The search also goes into the folder that exists on the left alone and selects the file
        // in it.
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"Notes.txt", "new.txt"}));
        QVERIFY(selectedNames(*w, Side::Right).isEmpty());
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(boxes->boxes.size(), 1); // the question only
        QCOMPARE(read(R("Notes.txt")), QByteArray("new notes"));
        QCOMPARE(read(R("notes.txt")), QByteArray("unrelated notes"));
        QCOMPARE(read(R("Docs/new.txt")), QByteArray("doc"));
        // The folder Docs was made beside docs; its file must not land in the folder that differs
        // just in case.
        QVERIFY(!exists(R("docs/new.txt")));

        // The other direction starts from what the first copy left: Notes.txt and Docs/new.txt now
        // have equal partners, so just notes.txt and docs/other.txt remain to be copied.
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindRchts"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(selectedNames(*w, Side::Right), (QStringList{"notes.txt", "other.txt"}));
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyRghtToLeft"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(read(L("notes.txt")), QByteArray("unrelated notes"));
        QCOMPARE(read(L("Notes.txt")), QByteArray("new notes"));
        QCOMPARE(read(L("docs/other.txt")), QByteArray("other"));
        // After both copies each side holds both spellings, so a last search from the left finds
        // nothing.
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(w->session().selection().count(Side::Left).files, 0);
    }

    // Entries "path=content@seconds" (a file, its folders made as needed) or
    // "path/" (a folder) below root.
    void make(const QByteArray& root, const QByteArrayList& entries) {
        // The entry is cut at its slashes, and each leading part becomes a folder: "docs/y=dy"
        // makes docs, and "docs/" does the same and then stops. Folders are asked for again by
        // every entry below them. Because the whole entry is cut, the content itself must hold no
        // slash.
        for (const QByteArray& e : entries) {
            const QByteArrayList parts = e.split('/');
            for (int k = 1; k < parts.size(); ++k)
                fx->dir(root + '/' + parts.mid(0, k).join('/'));
            if (e.endsWith('/'))
                continue;
            // For "a.txt=a@100" the "=" is at 5 and the "@" at 7, so the content is the one
            // character between them and the time is T + 100. Without "@" the length -1 takes
            // everything to the end and the time is T.
            const int eq = e.indexOf('='), at = e.indexOf('@');
            fx->content(root + '/' + e.left(eq), e.mid(eq + 1, at < 0 ? -1 : at - eq - 1),
                        T + (at < 0 ? 0 : e.mid(at + 1).toInt()));
        }
    }

    // What lies below root: "path/" per folder, "path=content" per file, sorted.
    QStringList tree(const QByteArray& root) const {
        // Read from the disk and not from the window's rows, so it also shows files the window
        // would not list, such as leftovers. Inside this class the name hides any outer function
        // called tree, which is why the tests reach the views through ui<PairTreeView>().
        QStringList out;
        const QString base = QFile::decodeName(fx->path(root)) + '/';
        QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString rel = path.mid(base.size());
            // A folder gets a line of its own, so an empty folder, or one made by mistake, shows
            // up in the comparison.
            if (it.fileInfo().isDir())
                out << rel + '/';
            else
                out << rel + '=' +
                           QString::fromUtf8(
                               read(QFile::encodeName(path).mid(fx->root().size() + 1)));
        }
        // The order of a directory listing is not fixed. This sort puts capitals before small
        // letters ("A.txt" before "a.txt"), and the expected lists of the data rows must be
        // written in that order.
        out.sort();
        return out;
    }

    // Names that differ only in case on a file system that holds both and
    // keeps them apart: each file reaches its own name with its own content,
    // none is overwritten by its twin's or by a name of another case, and a
    // second search finds nothing left to copy.
    void caseTwinsEachReachTheirOwnName_data() {
        QTest::addColumn<QByteArrayList>("source");
        QTest::addColumn<QByteArrayList>("target");
        QTest::addColumn<bool>("fromLeft");
        QTest::addColumn<QStringList>("expected"); // the target afterwards
        // On the right there is an a.txt of time T. The left a.txt is at T + 100 and replaces it;
        // A.txt, also at T, has no file of its exact name opposite and arrives as a new one.
        QTest::newRow("file twins sending")
            << QByteArrayList{"A.txt=A", "a.txt=a@100"} << QByteArrayList{"a.txt=old"} << true
            << QStringList{"A.txt=A", "a.txt=a"};
        // The same files the other way round and made in the other order, so the result cannot
        // hang on which twin was written first.
        QTest::newRow("file twins sending, right to left")
            << QByteArrayList{"a.txt=a@100", "A.txt=A"} << QByteArrayList{"a.txt=old"} << false
            << QStringList{"A.txt=A", "a.txt=a"};
        // The twins are on the receiving side here: a.txt takes the new content, and A.txt keeps
        // its own.
        QTest::newRow("file twins receiving")
            << QByteArrayList{"a.txt=new@100"} << QByteArrayList{"A.txt=keep", "a.txt=old"} << true
            << QStringList{"A.txt=keep", "a.txt=new"};
        // Neither a.txt nor A.TXT has exactly the name A.txt. Picking one of them as the partner
        // would destroy a file, so all three end up side by side.
        QTest::newRow("two candidates opposite: none is replaced")
            << QByteArrayList{"A.txt=new@100"} << QByteArrayList{"a.txt=x", "A.TXT=y"} << true
            << QStringList{"A.TXT=y", "A.txt=new", "a.txt=x"};
        // Even a single name that differs just in case is no partner: Readme.TXT arrives beside
        // readme.txt, which keeps "old" although it is older.
        QTest::newRow("one candidate each: two files")
            << QByteArrayList{"Readme.TXT=new@100", "a=a"} << QByteArrayList{"readme.txt=old"}
            << true << QStringList{"Readme.TXT=new", "a=a", "readme.txt=old"};
        // Folders follow the same rule as files: Docs is made new, while y goes into the docs that
        // is already there.
        QTest::newRow("folder twins sending")
            << QByteArrayList{"Docs/x=dx", "docs/y=dy@100"} << QByteArrayList{"docs/"} << true
            << QStringList{"Docs/", "Docs/x=dx", "docs/", "docs/y=dy"};
        // Both folders hold an f, so a mix-up of the folders would show in the content: D belongs
        // in Docs and d in docs.
        QTest::newRow("folder twins sending, same file inside")
            << QByteArrayList{"Docs/f=D", "docs/f=d@100"} << QByteArrayList{"docs/f=old"} << true
            << QStringList{"Docs/", "Docs/f=D", "docs/", "docs/f=d"};
        QTest::newRow("folder twins receiving")
            << QByteArrayList{"docs/n=new@100"} << QByteArrayList{"Docs/n=keep", "docs/n=old"}
            << true << QStringList{"Docs/", "Docs/n=keep", "docs/", "docs/n=new"};
        // Besides the replaced n, a file m that is new to docs must go there and not to its twin.
        QTest::newRow("folder twins receiving, right to left")
            << QByteArrayList{"docs/n=new@100", "docs/m=m"}
            << QByteArrayList{"Docs/n=keep", "docs/n=old"} << false
            << QStringList{"Docs/", "Docs/n=keep", "docs/", "docs/m=m", "docs/n=new"};
    }

    void caseTwinsEachReachTheirOwnName() {
        if (fx->ignoresCase())
            QSKIP("the test's file system ignores case");
        QFETCH(QByteArrayList, source);
        QFETCH(QByteArrayList, target);
        QFETCH(bool, fromLeft);
        QFETCH(QStringList, expected);
        const QByteArray from = fromLeft ? "L" : "R", to = fromLeft ? "R" : "L";
        make(from, source);
        make(to, target);
        // Kept to show at the end that copying leaves the sending side as it was.
        const QStringList sourceBefore = tree(from);
        open();
        QPushButton* find =
            fromLeft ? ui<QPushButton>(*w, "bbt_FindLinks") : ui<QPushButton>(*w, "bbt_FindRchts");
        QPushButton* copy = fromLeft ? ui<QPushButton>(*w, "bbt_CopyLeftToRght")
                                     : ui<QPushButton>(*w, "bbt_CopyRghtToLeft");
        // Asked anew at each use, as the selection changes with the search, the copy and the
        // second search.
        const auto counted = [&] {
            return fromLeft ? w->session().selection().count(Side::Left).files
                            : w->session().selection().count(Side::Right).files;
        };

        QTest::mouseClick(find, Qt::LeftButton);
        settle(find);
        // Without a first search that finds something, the zero after the second one would hold
        // for a search that never works.
        QVERIFY(counted() > 0);
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(copy, Qt::LeftButton);
        settle(copy);
        QCOMPARE(boxes->boxes.size(), 1); // the question only
        expectReloaded();

        // The window read both sides again after the copy, so this search compares the real
        // result. A twin paired with the wrong name would be offered once more here.
        QTest::mouseClick(find, Qt::LeftButton);
        settle(find);
        QCOMPARE(counted(), 0);
        // The whole target is compared, so a lost file, a wrong content or an extra name each
        // fail.
        QCOMPARE(tree(to), expected);
        QCOMPARE(tree(from), sourceBefore);
    }

    // Times are compared in UTC: across the autumn change two files two
    // hours apart (an hour apart on the wall clock) are offered, and across
    // the spring change one hour apart counts as equal.
    void daylightSavingChangeOffersWhatDiffers() {
        const QByteArray oldTz = qgetenv("TZ");
        // An unset TZ and an empty one are different settings, so the guard below unsets the
        // variable again when it was not set before.
        const bool hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Berlin");
        // The C library works with the zone it read last; tzset() makes it read the changed
        // variable, and the guard has to do the same when it puts the old one back.
        tzset();
        const auto restore = qScopeGuard([&] {
            hadTz ? qputenv("TZ", oldTz) : qunsetenv("TZ");
            tzset();
        });
        const auto utc = [](int mo, int d, int h, int mi) {
            return time_t(QDateTime(QDate(2026, mo, d), QTime(h, mi), Qt::UTC).toSecsSinceEpoch());
        };
        // 02:30 and 00:30 in UTC are two hours apart. The wall clock shows one hour, which the
        // comparison would forgive, and the newer file would then never be offered.
        fx->content(L("autumn"), "new", utc(10, 25, 2, 30)); // 03:30 winter time
        fx->content(R("autumn"), "old", utc(10, 25, 0, 30)); // 02:30 summer time
        // 01:30 and 00:30 in UTC are exactly one hour apart and so count as equal, while the wall
        // clock shows two. Compared by wall clock this pair would be offered for nothing.
        fx->content(L("spring"), "s", utc(3, 29, 1, 30));    // 03:30 summer time
        fx->content(R("spring"), "s", utc(3, 29, 0, 30));    // 01:30 winter time
        open();
        // Equal files get no row, so spring must be missing here.
        QCOMPARE(shownRows(ui<PairTreeView>(*w, "trv_Links")), QStringList{"autumn:g"});
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(selectedNames(*w, Side::Left), QStringList{"autumn"});
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(read(R("autumn")), QByteArray("new"));
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        // The copy took over the source's time, so the pair is equal even with the clock change
        // between the old times.
        QCOMPARE(w->session().selection().count(Side::Left).files, 0);
    }

    void deletingFilesSkipsPlaceholders() {
        fx->content(L("a"), "a", T);
        fx->content(R("m"), "m", T);
        fx->content(L("z"), "z", T);
        open();
        click(ui<PairTreeView>(*w, "trv_Links"), findRow(ui<PairTreeView>(*w, "trv_Links"), "a"));
        // The middle row stands for m, which exists on the right alone. It has no name on the left
        // to find it by, so it is reached by its position between a and z.
        click(ui<PairTreeView>(*w, "trv_Links"),
              ui<PairTreeView>(*w, "trv_Links")->model()->index(1, 0), Qt::ControlModifier);
        click(ui<PairTreeView>(*w, "trv_Links"), findRow(ui<PairTreeView>(*w, "trv_Links"), "z"),
              Qt::ControlModifier);
        // Three rows are selected, the empty place included; the command has to leave it out by
        // itself.
        QCOMPARE(w->session().rows().selectedCount(Side::Left), 3);
        boxes->answers = {MessagePresenter::Yes};
        ui<QAction>(*w, "mpuLFDelete")->trigger();
        settle(*w);
        QCOMPARE(boxes->boxes.last().text,
                 QStringLiteral("Alle selektierten Dateien links löschen?\r\nDie Dateien kommen in "
                                "den Papierkorb."));
        QVERIFY(!exists(L("a")) && !exists(L("z")));
        // The selection was made on the left, so the file opposite the empty place must not be
        // touched.
        QVERIFY(exists(R("m")));
        const QString trash = testenv::trashFiles();
        QVERIFY(QFile::exists(trash + "/a"));
        QVERIFY(QFile::exists(trash + "/z"));
        expectReloaded();
    }

    // What exists on one side alone, selected at one click, goes to the
    // trash by the file menu's command: folders as a whole, with the switch.
    void oneSideOnlySelectedAndTrashed() {
        fx->dir(L("Old"));
        fx->dir(L("Old/deep"));
        fx->content(L("Old/deep/x"), "x", T);
        fx->dir(L("Both"));
        fx->dir(R("Both"));
        fx->content(L("Both/mine"), "m", T);
        fx->content(L("Both/same"), "s", T);
        fx->content(R("Both/same"), "s", T);
        fx->content(L("orphan.txt"), "o", T);
        // Five of the ten entries on the left go: half, without a warning.
        for (const char* equal : {"equal.txt", "equal2.txt", "equal3.txt"}) {
            // The ten entries are Old, deep and x, Both with mine and same, orphan.txt and these
            // three. Of them Old, deep, x, mine and orphan.txt stand alone. One equal file fewer
            // would bring the warning into the question and change its text.
            fx->content(L(equal), "e", T);
            fx->content(R(equal), "e", T);
        }
        fx->content(R("theirs.txt"), "t", T);
        open();
        ui<QAction>(*w, "mpuLFNurHier")->trigger();
        settle(*w);
        // Old is selected as one row and what lies in it is not selected again; Both exists on
        // either side, so just mine is taken out of it. Together mine, orphan.txt and x are the 3
        // bytes of the label.
        QCOMPARE(selectedNames(*w, Side::Left), (QStringList{"Old", "mine", "orphan.txt"}));
        QVERIFY(selectedNames(*w, Side::Right).isEmpty());
        // The folder chosen whole is said with the files in it.
        QCOMPARE(ui<QLabel>(*w, "lab_AnzLeft")->text(),
                 QStringLiteral("Ausgewählt: 2 Dateien und 1 Ordner mit 1 Dateien, 3 Bytes"));

        // With the switch for folders still off, the one folder in the selection is enough to
        // refuse the command with an error box.
        ui<QAction>(*w, "mpuLFDelete")->trigger();
        settle(*w);
        QCOMPARE(boxes->texts().last(),
                 QStringLiteral("Das Löschen von Ordnern\r\nist momentan nicht erlaubt!"));
        QVERIFY(exists(L("Old/deep/x")));

        // The selection survives the refusal, so the command can be repeated at once after the
        // switch is set.
        tick(ui<QCheckBox>(*w, "cb_AllowDeleteDir"));
        boxes->answers = {MessagePresenter::Yes};
        ui<QAction>(*w, "mpuLFDelete")->trigger();
        settle(*w);
        QCOMPARE(boxes->boxes.last().text,
                 QStringLiteral("Alle selektierten Dateien links löschen?\r\nDazu 1 Ordner, die "
                                "nur hier stehen, mit ihrem Inhalt.\r\nDie Dateien und Ordner "
                                "kommen in den Papierkorb."));
        for (const char* gone : {"Old", "Both/mine", "orphan.txt"})
            QVERIFY2(!exists(L(gone)), gone);
        // Files with an equal partner must stay, also the one in the folder from which mine was
        // taken.
        for (const char* kept : {"Both/same", "equal.txt"})
            QVERIFY2(exists(L(kept)), kept);
        QVERIFY(exists(R("theirs.txt")));
        const QString trash = testenv::trashFiles();
        // The folder went to the trash as a whole, so its file is still at the same place inside
        // it and could be restored with it.
        QVERIFY(QFile::exists(trash + "/Old/deep/x"));
        expectReloaded();
        QCOMPARE(ui<QLabel>(*w, "lab_Status")->text(),
                 QStringLiteral("3 Einträge in den Papierkorb verschoben"));
    }

    // More than half of a side's entries selected as there alone: the
    // question warns, as a mirror would refuse it (half passes, see above).
    void oneSideOnlyWarnsAboveHalf() {
        // Two of the three left entries stand alone, which is more than half. In the test before
        // it was five of ten, exactly half, and no warning came.
        fx->content(L("a.txt"), "a", T);
        fx->content(L("b.txt"), "b", T);
        fx->content(L("equal.txt"), "e", T);
        fx->content(R("equal.txt"), "e", T);
        open();
        ui<QAction>(*w, "mpuLFNurHier")->trigger();
        settle(*w);
        // The warning is part of the question and not a refusal: the user can still decide, here
        // with a No, and both files stay.
        boxes->answers = {MessagePresenter::No};
        ui<QAction>(*w, "mpuLFDelete")->trigger();
        settle(*w);
        QCOMPARE(boxes->boxes.last().text,
                 QStringLiteral("Alle selektierten Dateien links löschen?\r\nDie Dateien kommen in "
                                "den Papierkorb.\r\n\r\nAchtung: 2 der 3 Einträge dieser Seite "
                                "kämen in den Papierkorb, mehr als die Hälfte. Fehlt ein Teil der "
                                "anderen Seite (ein Datenträger nicht eingehängt)?"));
        QVERIFY(exists(L("a.txt")) && exists(L("b.txt")));
    }

    // Opposite a root that holds nothing at all (a disk not mounted) nothing
    // is selected as standing alone.
    void oneSideOnlyNothingOppositeAnEmptyRoot() {
        // The left root is left empty. Taken literally, everything on the right would stand alone,
        // and one click and one Yes would put the whole side in the trash.
        fx->content(R("a.txt"), "a", T);
        fx->dir(R("d"));
        fx->content(R("d/b.txt"), "b", T);
        open();
        ui<QAction>(*w, "mpuRFNurHier")->trigger();
        settle(*w);
        QVERIFY(selectedNames(*w, Side::Right).isEmpty());
        // Deleting right after the selection shows the same from the other end: there is nothing
        // to delete, and so no question either.
        ui<QAction>(*w, "mpuRFDelete")->trigger();
        settle(*w);
        QCOMPARE(boxes->texts().last(), QStringLiteral("Keine Datei zu löschen!"));
        QVERIFY(exists(R("a.txt")) && exists(R("d/b.txt")));
    }

    // "Löschen" and "Ordner löschen" go the mirror's checked way: a file
    // changed since it was read, a folder put in another's place, stay
    // where they are and are reported.
    void deletingLooksAtEachEntryAgain() {
        fx->content(L("a.txt"), "a", T);
        fx->dir(L("Old"));
        fx->content(L("Old/x"), "x", T);
        open();
        PairTreeView* left = ui<PairTreeView>(*w, "trv_Links");
        click(left, findRow(left, "a.txt"));
        // The time is set to the same T, so it gives no hint; the content grows from 1 to 11 bytes
        // after the row was read and selected.
        fx->content(L("a.txt"), "saved since", T);
        boxes->answers = {MessagePresenter::Yes};
        ui<QAction>(*w, "mpuLFDelete")->trigger();
        settle(*w);
        // The Yes was given for the file the user saw, not for what was saved since, so it stays
        // and the box names it with its reason.
        QCOMPARE(read(L("a.txt")), QByteArray("saved since"));
        QVERIFY2(boxes->texts().last().contains(QFile::decodeName(fx->path(L("a.txt")))) &&
                     boxes->texts().last().contains("Ziel wurde nach dem Suchen geändert"),
                 qPrintable(boxes->texts().last()));

        // The trees were read again after the command.
        left = ui<PairTreeView>(*w, "trv_Links");
        // Taken before the swap, with its nanoseconds, so that the new folder can be given exactly
        // the time of the old one.
        const timespec was = mtime(L("Old"));
        // The folder the window knows is moved aside, and an empty one takes its name and time. By
        // name and time the two are the same; it is still another folder and must not be deleted
        // in the first one's place.
        QVERIFY(::rename(fx->path(L("Old")), fx->path(L("Was"))) == 0);
        QVERIFY(QDir().mkdir(QFile::decodeName(fx->path(L("Old")))));
        fx->setTime(L("Old"), was.tv_sec, was.tv_nsec);
        tick(ui<QCheckBox>(*w, "cb_AllowDeleteDir"));
        // The folder command works on the folder whose context menu was opened, so the menu is
        // opened on it and closed again before the action is triggered directly.
        contextMenu(left, findRow(left, "Old"));
        closeMenus();
        boxes->answers = {MessagePresenter::Yes};
        ui<QAction>(*w, "mpuLDDelete")->trigger();
        settle(*w);
        // Both stay: the new folder under the old name, and the old one with its file under the
        // new name.
        QVERIFY(exists(L("Old")) && exists(L("Was/x")));
        QCOMPARE(boxes->texts().last(), "Schreibgeschützt oder anderer Fehler:\r\n" +
                                            QFile::decodeName(fx->path(L("Old"))));
    }

    void folderDeletionNeedsTheSwitchAndAsks() {
        fx->dir(L("Old"));
        fx->content(L("Old/x"), "x", T);
        fx->dir(R("Gone"));
        fx->content(R("Gone/y"), "y", T);
        open();
        contextMenu(ui<PairTreeView>(*w, "trv_Links"),
                    findRow(ui<PairTreeView>(*w, "trv_Links"), "Old"));
        closeMenus();
        // Tried with the switch still off: an error box comes instead of the question.
        ui<QAction>(*w, "mpuLDDelete")->trigger();
        settle(*w);
        QCOMPARE(boxes->texts().last(),
                 QStringLiteral("Das Löschen von Ordnern\r\nist momentan nicht erlaubt!"));
        QCOMPARE(boxes->boxes.last().kind, QStringLiteral("error"));

        tick(ui<QCheckBox>(*w, "cb_AllowDeleteDir"));
        boxes->answers = {MessagePresenter::No};
        // No new context menu here: the folder picked by the last one still holds after the
        // refusal.
        ui<QAction>(*w, "mpuLDDelete")->trigger();
        settle(*w);
        // The question names the folder with its full path and says that its content goes along.
        QCOMPARE(boxes->boxes.last().text,
                 "Löschen des linken Ordners\r\n" + QFile::decodeName(fx->path(L("Old"))) +
                     "?\r\nDer Ordner kommt mit seinem Inhalt in den Papierkorb.");
        QVERIFY(exists(L("Old/x")));

        // The same on the right, this time with a Yes, and the left folder of the same test must
        // not be affected by it.
        contextMenu(ui<PairTreeView>(*w, "trv_Rchts"),
                    findRow(ui<PairTreeView>(*w, "trv_Rchts"), "Gone"));
        closeMenus();
        boxes->answers = {MessagePresenter::Yes};
        ui<QAction>(*w, "mpuRDDelete")->trigger();
        settle(*w);
        QCOMPARE(boxes->boxes.last().text,
                 "Löschen des rechten Ordner\r\n" + QFile::decodeName(fx->path(R("Gone"))) +
                     "?\r\nDer Ordner kommt mit seinem Inhalt in den Papierkorb.");
        QVERIFY(!exists(R("Gone")));
        QVERIFY(exists(L("Old/x")));
        expectReloaded();
        QCOMPARE(ui<QLabel>(*w, "lab_Status")->text(),
                 "Ordner in den Papierkorb verschoben: " + QFile::decodeName(fx->path(R("Gone"))));
    }

    void folderDeletionOnAPlaceholderDeletesNothing() {
        fx->dir(L("OnlyLeft"));
        fx->content(L("OnlyLeft/x"), "x", T);
        open();
        tick(ui<QCheckBox>(*w, "cb_AllowDeleteDir"));
        // On the right the first row is the empty place opposite OnlyLeft, so the command is
        // started on a folder that does not exist there.
        contextMenu(ui<PairTreeView>(*w, "trv_Rchts"),
                    ui<PairTreeView>(*w, "trv_Rchts")->model()->index(0, 0));
        closeMenus();
        // A Yes lies ready, so nothing but the command itself can prevent a deletion; the check
        // below shows that it does not even ask.
        boxes->answers = {MessagePresenter::Yes};
        ui<QAction>(*w, "mpuRDDelete")->trigger();
        settle(*w);
        QVERIFY(boxes->boxes.isEmpty());
        QVERIFY(exists(L("OnlyLeft/x")));
        // An empty place has no folder of its own. Taken as an empty path below the right side it
        // would mean the root, so the root's survival is checked too.
        QVERIFY(exists("R"));
    }

    // A generated pair: search and copy on the left leave nothing to copy.
    void searchAndCopyEndToEnd() {
        // Mix and mix, and names differing in case, pair only where case is ignored.
        const bool caseIgnored = fx->ignoresCase();
        // A fixed seed makes the same contents and times in each run, so a failure can be
        // repeated.
        QRandomGenerator rng(4711);
        QList<QByteArray> newerOnRight;
        // Two folders on both sides, the top itself, one that exists on the left alone, and one
        // whose name differs in case from the right one.
        const QList<QByteArray> folders{"", "A/", "A/B/", "OnlyL/", "Mix/"};
        fx->dir(L("A"));
        fx->dir(R("A"));
        fx->dir(L("A/B"));
        fx->dir(R("A/B"));
        fx->dir(L("OnlyL"));
        fx->dir(L("Mix"));
        fx->dir(R("mix"));
        fx->dir(R("OnlyR"));
        fx->content(R("OnlyR/r"), "r", T);
        for (int i = 0; i < 60; ++i) {
            // For i = 7 this gives the folder "A/B/" and the name "f7Ä.TXT"; every seventh name
            // has an umlaut and a suffix in capitals.
            const QByteArray dir = folders[i % folders.size()];
            const QByteArray name = "f" + QByteArray::number(i) + (i % 7 == 0 ? "Ä.TXT" : ".txt");
            const QByteArray data = QByteArray::number(rng.generate());
            // The times lie 0 to 1998 seconds after T, in steps of two.
            const time_t base = T + 2 * rng.bounded(1000);
            const QByteArray rightDir = dir == "Mix/" ? QByteArray("mix/") : dir;
            switch (i % 5) {
            case 0: // only left
                fx->content(L(dir + name), data, base);
                break;
            case 1: // newer left
                fx->content(L(dir + name), data, base + 100);
                if (dir != "OnlyL/")
                    fx->content(R(rightDir + name.toLower()), "old", base);
                break;
            case 2: // newer right: must stay untouched
                fx->content(L(dir + name), "old", base);
                if (dir != "OnlyL/") {
                    fx->content(R(rightDir + name), "keep", base + 100);
                    // Remembered with the right side's spelling of the folder, as these files are
                    // read again at the end and must still say "keep".
                    newerOnRight << rightDir + name;
                }
                break;
            case 3: // equal
                fx->content(L(dir + name), data, base);
                if (dir != "OnlyL/")
                    fx->content(R(rightDir + name), data, base);
                break;
            default: // one hour shift counts as equal
                fx->content(L(dir + name), data, base + 3600);
                if (dir != "OnlyL/")
                    fx->content(R(rightDir + name), data, base);
            }
        }
        open();
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QVERIFY(w->session().selection().count(Side::Left).files > 0);
        // Paths are noted before the copy, because the command reads both sides again and the rows
        // of now cannot be asked afterwards. The second path is empty where the row has no file on
        // the right.
        QList<QPair<QByteArray, QByteArray>> copied;
        for (RowPair* row : w->session().rows().selectedRows(Side::Left))
            if (row->entry[Side::Left].isCounted())
                copied.append({w->session().rows().allPath(row, Side::Left),
                               w->session().rows().allPath(row, Side::Right)});
        boxes->answers = {MessagePresenter::Yes};
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_CopyLeftToRght"), Qt::LeftButton);
        settle(*w);
        // Any second box would be a list of files that did not arrive, so its text is printed when
        // the check fails.
        QVERIFY2(boxes->boxes.size() == 1, qPrintable(boxes->texts().join("\n")));

        // A fresh comparison finds nothing blue or green on the left.
        QTest::mouseClick(ui<QPushButton>(*w, "bbt_FindLinks"), Qt::LeftButton);
        settle(*w);
        QCOMPARE(w->session().selection().count(Side::Left).files, 0);
        for (const auto& [source, partner] : copied) {
            // Cuts the left root and its slash off the source, which leaves the path that both
            // sides share.
            const QByteArray rel = source.mid(fx->path("L").size() + 1);
            // A row with a partner is looked up under the partner's own name, which may be spelled
            // otherwise; one without is expected under the same relative path on the right.
            QByteArray target = partner.isEmpty() ? fx->path("R/" + rel) : partner;
            if (partner.isEmpty() && rel.startsWith("Mix/") && caseIgnored)
                target = fx->path("R/mix/" + rel.mid(4));
#ifdef Q_OS_WIN
            const auto time = [](const QByteArray& p) {
                return QFileInfo(QFile::decodeName(p)).fileTime(QFileDevice::FileModificationTime);
            };
            QVERIFY2(QFileInfo::exists(QFile::decodeName(target)), target.constData());
            QCOMPARE(time(target), time(source));
#else
            struct stat s {
            }, t{};
            QVERIFY2(::stat(target.constData(), &t) == 0, target.constData());
            ::stat(source.constData(), &s);
            // Seconds and nanoseconds are compared, so a copy that rounds the time is found even
            // where the window would count the two as equal.
            QCOMPARE(t.st_mtim.tv_sec, s.st_mtim.tv_sec);
            QCOMPARE(t.st_mtim.tv_nsec, s.st_mtim.tv_nsec);
#endif
            // The content is compared with the source as it is now on the disk, which covers new
            // files and replaced ones alike.
            QFile a(QFile::decodeName(source)), b(QFile::decodeName(target));
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QCOMPARE(b.readAll(), a.readAll());
        }
        // These were newer on the right before the copy, and a copy to the right must have passed
        // them over.
        for (const QByteArray& rel : newerOnRight)
            QCOMPARE(read(R(rel)), QByteArray("keep"));
        if (!caseIgnored)
            QVERIFY(exists(R("Mix")));
        // After all the copies neither side may hold a temporary file.
        QVERIFY(temporaries(QFile::decodeName(fx->root())).isEmpty());
    }
};

OVN_TEST_MAIN_GUI(TestCommands)
#include "tst_commands.moc"
